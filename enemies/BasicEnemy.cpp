#include "enemies/BasicEnemy.h"

#include <allegro.h>

#include <cmath>

#include "actors/Player.h"
#include "actors/Projectile.h"
#include "gfx/ImagePool.h"
#include "gfx/SpriteDrawing.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"

namespace {

// A walker's patrol: this many hundredths to the right, as many to the left.
const int WALK_HALF_CYCLE = 200;

int now() { return g_hSecCounter.load(); }

} // namespace

SpriteFlip orientationFor(ImageFacing images, bool facingRight, int gravity)
{
    // Pictures drawn facing left must be mirrored to face right, and the
    // other way round.
    const bool mirror = (images == IMAGES_FACE_LEFT) == facingRight;
    const bool upsideDown = gravity < 0;
    if (upsideDown)
        return mirror ? FLIP_VH : FLIP_V;
    return mirror ? FLIP_H : FLIP_NONE;
}

BasicEnemy::BasicEnemy(float, float, int) { state = STATE_IDLE; }

void BasicEnemy::draw() const
{
    BITMAP* image = imagePool.getImage("basic enemy");
    if (!image || !db)
        return;
    blit(image, db, 0, 0, (int)x, (int)y - image->h, image->w, image->h);
}

void BasicEnemy::update(Map& map) { tileCollision(map); }

void BasicEnemy::load() { imagePool.load(GROUP_BASIC_ENEMY); }

// The platform rule: a hero overlapping the enemy sideways and standing
// inside its box is put on its top, so the enemy can be ridden.
void BasicEnemy::move(Player& player)
{
    const bool overlapsFromRight = player.x < (int)(x + width) && x < player.x;
    const bool overlapsFromLeft = x < (int)(player.x + player.width) && x > player.x;
    if (overlapsFromRight || overlapsFromLeft) {
        if (y == player.y)
            player.health -= 1;
        const int top = (int)(y - height);
        if (player.y > top && player.y < y) {
            player.y = top;
            player.jumpTicks = 0;
        }
    }
    applyMotion();
}

int BasicEnemy::checkCollision(Character& other) { return contactTest(*this, other); }

// Enemies start from the letters of the layout, so a level file stores no
// spawn times: the contribution is always empty.
std::string BasicEnemy::calcTimeOffset() { return ""; }

float BasicEnemy::distanceSqTo(const Character& other) const
{
    const float dx = x - other.x;
    const float dy = y - other.y;
    return dx * dx + dy * dy;
}

void BasicEnemy::beginSetUp(float speed_, float health_, float x_, float y_)
{
    speed = speed_;
    health = health_;
    x = x_;
    y = y_;
    xVel = 0;
    yVel = 0;
}

void BasicEnemy::finishSetUp(const char* sizingImage, int sizeDivisor)
{
    jumpTicks = 0;
    hurtTicks = 0;
    animStart = 0;
    facingRight = true;
    load();
    cycleStart = now();
    BITMAP* image = imagePool.getImage(sizingImage);
    width = image ? image->w / sizeDivisor : 0;
    height = image ? image->h / sizeDivisor : 0;
}

int BasicEnemy::touchResponse(Player& player)
{
    const int contact = checkCollision(player);
    answerTouch(contact, player);
    return contact;
}

void BasicEnemy::answerTouch(int contact, Player& player)
{
    if (contact == CONTACT_NONE)
        return;
    cycleStart = now();
    hurtPlayerP(&player);
}

void BasicEnemy::followWalkClock()
{
    const int t = (now() - cycleStart) % (2 * WALK_HALF_CYCLE);
    facingRight = t < WALK_HALF_CYCLE;
    xVel = facingRight ? speed : -speed;
}

Projectile* BasicEnemy::fireShot(float x_, float y_, float xVel_)
{
    Projectile* shot = new Projectile(x_, y_, xVel_);
    enem_projectiles.push_back(shot);
    return shot;
}

void BasicEnemy::applyFriction()
{
    xVel = xVel * 0.6;
    if (std::fabs(xVel) < 0.01)
        xVel = 0;
}

void BasicEnemy::applyGravity() { yVel += GRAVITY; }

void BasicEnemy::applyHalfGravity() { yVel += GRAVITY / 2.0; }

void BasicEnemy::applyMotion()
{
    x += xVel;
    y += yVel;
}

int BasicEnemy::tileCollision(Map& map) { return collisionCheck(map); }

// An enemy's jumpTicks is only ever 0 or 5, so both mean the jump boost is
// over and gravity acts.
void BasicEnemy::fallWhenAirborne()
{
    if (state == STATE_AIRBORNE && (jumpTicks == 0 || jumpTicks == 5))
        applyGravity();
}

bool BasicEnemy::blinkedOut() const { return hurtTicks % 2 != 0; }

void BasicEnemy::stampAnimation() { animStart = now(); }

// kept: a walk counts from the last frame shown standing before it; a frame
// the enemy blinks out of starts nothing.
void BasicEnemy::stampWhileStandingShown()
{
    if (!blinkedOut() && state == STATE_IDLE)
        stampAnimation();
}

int BasicEnemy::animElapsed() const { return now() - animStart; }

// A clock that stands before the animation's stamp (the hundredths clock
// restarted under a live enemy) would give a negative remainder and pick a
// frame outside the kind's table; such a time counts from the cycle's end.
int BasicEnemy::cyclePosition(int period) const
{
    const int r = animElapsed() % period;
    return r < 0 ? r + period : r;
}

void BasicEnemy::drawOriented(BITMAP* image, ImageFacing images) const
{
    if (!image || !db)
        return;
    const int left = (int)x;
    const int top = (int)y - image->h;
    const SpriteFlip flip = orientationFor(images, facingRight, GRAVITY);
    drawSprite(db, image, left, top, flip == FLIP_H || flip == FLIP_VH, flip == FLIP_V || flip == FLIP_VH);
}

void BasicEnemy::drawPlain(BITMAP* image) const
{
    if (!image || !db)
        return;
    drawSprite(db, image, (int)x, (int)y - image->h);
}
