#pragma once
// The base of the seven enemy kinds: the enemy interface, the contact test
// shared with the hero, and the drawing and update steps every kind builds on.
// Each kind's own file holds only its rules; the steps they share live here
// and are called by name.
#include <string>

#include "actors/Character.h"

struct BITMAP;
class Projectile;

// Which way a kind's pictures face as drawn on disk.
enum ImageFacing { IMAGES_FACE_LEFT, IMAGES_FACE_RIGHT };

// How a sprite is put on the back buffer.
enum SpriteFlip { FLIP_NONE, FLIP_H, FLIP_V, FLIP_VH };

// The orientation table: an enemy's pictures are mirrored sideways to face
// its way and upside down while gravity is reversed.
SpriteFlip orientationFor(ImageFacing images, bool facingRight, int gravity);

class BasicEnemy : public Character {
public:
    // Hundredths-clock time the walking cycle counts from; restarted when the
    // enemy touches the hero.
    int cycleStart = 0;

    BasicEnemy(float x, float y, int unused);

    void draw() const override;
    void update(Map& map) override;
    virtual void load();
    virtual void move(Player& player);
    virtual int checkCollision(Character& other);
    virtual std::string calcTimeOffset();

    // Squared distance between the two actors' anchor points (left edge,
    // feet), in squared pixels.
    float distanceSqTo(const Character& other) const;

protected:
    // The enemy constructor pattern, in two halves so that a kind can draw
    // its own starting velocity between them: first speed, health, position
    // and a standstill ...
    void beginSetUp(float speed, float health, float x, float y);
    // ... then the timers, the facing, the kind's pictures, the cycle clock
    // and the box taken from the sizing picture (divided by `sizeDivisor`).
    void finishSetUp(const char* sizingImage, int sizeDivisor = 1);

    // Touch response: the contact test against the hero and, on contact, the
    // hurt and the restart of the walking cycle. Returns the contact code.
    int touchResponse(Player& player);
    // The second half of the touch response, for kinds that run the contact
    // test early in their move and answer it later.
    void answerTouch(int contact, Player& player);

    // Patrol clock of the walkers: two seconds right, two seconds left,
    // counted from `cycleStart`.
    void followWalkClock();

    // Appends a shot to the enemies' shot list and returns it.
    Projectile* fireShot(float x, float y, float xVel);

    // Update steps.
    void applyFriction();
    void applyGravity();
    void applyHalfGravity();
    void applyMotion();
    int tileCollision(Map& map);
    // Gravity for a walker that is off the ground and past any jump boost.
    void fallWhenAirborne();

    // Drawing steps. The animation clock is restamped by a kind's beginFrame,
    // once a frame, never by its drawing.
    bool blinkedOut() const;
    void stampAnimation();
    // The walkers' beginFrame: standing, the walk cycle restarts with every
    // frame that shows the enemy.
    void stampWhileStandingShown();
    int animElapsed() const;
    // Where the current animation stands within a cycle of `period`
    // hundredths: 0 .. period - 1.
    int cyclePosition(int period) const;
    void drawOriented(BITMAP* image, ImageFacing images) const;
    void drawPlain(BITMAP* image) const;
};
