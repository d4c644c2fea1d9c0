#include "enemies/DiscoBall.h"

#include <cmath>

#include "actors/Player.h"
#include "gfx/ImagePool.h"

namespace {

const float DISCOBALL_SPEED = 8.0f; // never used: it only falls
const float DISCOBALL_HEALTH = 25.0f;
// It drops once the hero's left edge comes this close sideways.
const int DROP_REACH = 99;
// Squared distance at which it goes off.
const float FUSE_RANGE_SQ = 30000;
const int PHASE_LENGTH = 12; // hundredths
const int PHASE_COUNT = 7;

// Damage to the hero on each tick of a phase, and the squared distance
// within which it lands. The last phase acts on one tick only.
struct ExplosionPhase {
    float damage;
    float rangeSq;
};
const ExplosionPhase PHASES[PHASE_COUNT] = {
    {2.0f, 20000}, {3.0f, 25000}, {4.0f, 25000}, {5.0f, 30000},
    {6.0f, 35000}, {7.0f, 35000}, {8.0f, 45000},
};

const char* const EXPLOSION_FRAMES[PHASE_COUNT] = {
    "discoball_attack0", "discoball_attack1", "discoball_attack2", "discoball_attack3",
    "discoball_attack4", "discoball_attack5", "discoball_attack6",
};

} // namespace

DiscoBall::DiscoBall(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    beginSetUp(DISCOBALL_SPEED, DISCOBALL_HEALTH, x_, y_);
    // The box is the ball itself, a quarter of the first explosion frame.
    finishSetUp("discoball_attack0", 2);
    state = STATE_IDLE;
}

void DiscoBall::load() { imagePool.load(GROUP_DISCO_BALL); }

// No contact test: the hero passes through the ball unharmed.
void DiscoBall::move(Player& player)
{
    if ((int)std::fabs(player.x - x) <= DROP_REACH && state == STATE_IDLE)
        state = STATE_AIRBORNE;
    const float distanceSq = distanceSqTo(player);
    if (state != STATE_ATTACK1) {
        if (distanceSq < FUSE_RANGE_SQ)
            state = STATE_ATTACK1;
        return;
    }
    explode(player, distanceSq);
}

// The blast goes straight to the hero's health: it ignores invulnerability
// and makes no sound of its own.
void DiscoBall::explode(Player& player, float distanceSq)
{
    const int phase = explosionPhase();
    if (phase < 0 || phase >= PHASE_COUNT) {
        state = STATE_REMOVE;
        return;
    }
    if (distanceSq < PHASES[phase].rangeSq)
        player.health -= PHASES[phase].damage;
    if (phase == PHASE_COUNT - 1) {
        state = STATE_REMOVE;
        health = -1.0f;
    }
}

// Hanging or lying still it neither moves nor runs the tile collision, so its
// invulnerability does not count down until it falls.
void DiscoBall::update(Map& map)
{
    if (state != STATE_AIRBORNE) {
        xVel = 0;
        yVel = 0;
        return;
    }
    applyGravity();
    applyMotion();
    tileCollision(map);
}

// kept: the explosion is timed from the last frame shown before it began:
// hanging and falling restamp the clock on every frame.
void DiscoBall::beginFrame()
{
    if (state == STATE_IDLE || state == STATE_AIRBORNE)
        stampAnimation();
}

// No blink.
void DiscoBall::draw() const
{
    drawOriented(imagePool.getImage(frameName()), IMAGES_FACE_RIGHT);
}

int DiscoBall::explosionPhase() const { return animElapsed() / PHASE_LENGTH; }

const char* DiscoBall::frameName() const
{
    if (state != STATE_ATTACK1)
        return "discoball";
    const int phase = explosionPhase();
    if (phase < 0 || phase >= PHASE_COUNT)
        return "discoball";
    return EXPLOSION_FRAMES[phase];
}
