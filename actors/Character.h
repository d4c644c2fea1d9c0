#pragma once
// The base of every actor in a level (hero, enemies, shots, hit boxes): its
// box, velocity, health, timers and state, and the tile collision that all
// actors share.

class Map;
class Player;

// Actor states.
enum {
    STATE_IDLE = 0,
    STATE_AIRBORNE = 1,
    STATE_RUN = 2,
    STATE_ATTACK1 = 3,
    STATE_ATTACK2 = 4,
    STATE_ATTACK3 = 5,
    STATE_COMBO1 = 6,
    STATE_COMBO2 = 7,
    STATE_REMOVE = 11
};

// What a tile collision or a contact test found.
enum {
    CONTACT_LEFT = 0,
    CONTACT_RIGHT = 1,
    CONTACT_HEAD = 2,
    CONTACT_FEET = 3,
    CONTACT_NONE = 4,
    CONTACT_KILL = 5,
    CONTACT_END = 6
};

// 2 in normal gravity, -2 while reversed: the side toward which actors fall.
extern int GRAVITY;
// The hero's position at the start of the current tick.
extern float g_player_xPos;
extern float g_player_yPos;

class Character {
public:
    float x = 0;
    float y = 0;
    float xVel = 0;
    float yVel = 0;
    float speed = 0;
    float health = 0;
    int width = 0;
    int height = 0;
    int jumpTicks = 0;
    int hurtTicks = 0;
    bool facingRight = false;
    int animStart = 0;
    int state = 0;
    int attack1Time = 0;
    int attack2Time = 0;
    int attack3Time = 0;

    virtual ~Character() = default;
    // Draws the actor into the back buffer; the world stays as it is.
    virtual void draw() const = 0;
    // Once a frame, before the drawing: restarts the clocks of the actor's
    // pictures that count from the frame that shows them (see the kinds).
    virtual void beginFrame() {}
    virtual void update(Map& map) = 0;
    virtual int collisionCheck(Map& map);

    bool isAttacking();
};

bool map_is_solid(Map& map, int col, int row);
// Whether a box `width` wide and `height` tall standing with its left edge at
// x and its feet at y covers any pixel of a solid cell.
bool boxInRock(Map& map, float x, float y, float width, float height);
// The cells such a box covers, as boxInRock reads them: columns firstCol ..
// lastCol, rows lowRow .. highRow (rows count up from the level's bottom).
struct BoxCells {
    int firstCol, lastCol, lowRow, highRow;
};
BoxCells boxCells(float x, float y, float width, float height);
// The feet line of `a` moved up or down by dy, stopped at the surface of the
// first solid row it would meet.
float feetAfterMoveStoppedByRock(Map& map, const Character& a, float dy);
void hurtPlayer(Character* c);
void hurtPlayerP(Player* p);

// The rectangle contact test between two actors, shared by the hero and every
// enemy: `self` is the actor the test is called on, `other` the one passed in.
// Pushes both apart on contact and returns a contact code.
int contactTest(Character& self, Character& other);
