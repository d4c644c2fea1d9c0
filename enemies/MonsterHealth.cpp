#include "enemies/MonsterHealth.h"

#include "actors/Player.h"
#include "gfx/ImagePool.h"

namespace {

const float MONSTER_CHASE_SPEED = 9.0f;
// One shot (15) leaves it alive; a second shot or one strike (30) ends it.
const float MONSTER_HEALTH = 50.0f / 3;
// Squared distances: it wakes within the first and gives up beyond the second.
const float WAKE_RANGE_SQ = 19000;
const float GIVE_UP_RANGE_SQ = 70000;
// How far it rises when it gives up against the ground.
const float HOVER_LIFT = 64.0f;

} // namespace

// playerDistSq starts at 0 (near) so that an update before the first move
// never lifts the monster on a stale reading.
MonsterHealth::MonsterHealth(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    beginSetUp(MONSTER_CHASE_SPEED, MONSTER_HEALTH, x_, y_);
    finishSetUp("monsterhealth_run0");
}

void MonsterHealth::load() { imagePool.load(GROUP_HEALTH_MONSTER); }

void MonsterHealth::move(Player& player)
{
    const int contact = checkCollision(player);
    playerDistSq = distanceSqTo(player);
    const bool asleep = state == STATE_IDLE;
    if (asleep) {
        xVel = 0;
        if (playerDistSq < WAKE_RANGE_SQ)
            state = STATE_RUN;
    } else if (playerDistSq > GIVE_UP_RANGE_SQ) {
        // It stops dead, even in mid-air, and sleeps.
        xVel = 0;
        yVel = 0;
        state = STATE_IDLE;
        stampAnimation();
    } else {
        // Level with the hero it runs left: only a hero further right draws
        // it right.
        facingRight = x < player.x;
        xVel = facingRight ? speed : -speed;
    }
    answerTouch(contact, player);
}

void MonsterHealth::update(Map& map)
{
    const bool awake = state != STATE_IDLE;
    if (state == STATE_AIRBORNE)
        applyGravity();
    applyMotion();
    // Given up against the ground, it rises and hangs there: the next move
    // finds it airborne and far, and stops it before gravity can act.
    if (tileCollision(map) != CONTACT_NONE && playerDistSq > GIVE_UP_RANGE_SQ) {
        // It rises no further than the rock above it lets it.
        y = feetAfterMoveStoppedByRock(map, *this, -HOVER_LIFT);
        yVel = 0;
        xVel = 0;
        state = STATE_IDLE;
    } else if (awake && state == STATE_IDLE) {
        // Woken on the ground, it has no speed yet in its first tick, and
        // landing without speed reads as standing still: it stays awake, so
        // the next move sets it running after the hero.
        state = STATE_RUN;
    }
}

// Asleep and still, the run cycle restarts with every frame shown.
void MonsterHealth::beginFrame()
{
    if (xVel == 0 && state == STATE_IDLE)
        stampAnimation();
}

// No blink.
void MonsterHealth::draw() const
{
    drawOriented(imagePool.getImage(frameName()), IMAGES_FACE_RIGHT);
}

// Four frames of 8 hundredths each, the 60-hundredth cycle cutting the last
// one short.
const char* MonsterHealth::frameName() const
{
    static const char* const RUN[] = {"monsterhealth_run0", "monsterhealth_run1",
                                      "monsterhealth_run2", "monsterhealth_run3"};
    if (xVel != 0 || state == STATE_RUN)
        return RUN[(cyclePosition(60) / 8) % 4];
    return "monsterhealth_run0";
}
