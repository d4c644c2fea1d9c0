#include "enemies/Oboeist.h"

#include <cstdlib>

#include "actors/Player.h"
#include "audio/sound.h"
#include "gfx/ImagePool.h"

namespace {

const float OBOEIST_SPEED = 4.0f;
const float OBOEIST_HEALTH = 100.0f;
// Squared distances: the oboe is heard within the first, shots fly within
// the second.
const float OBOE_RANGE_SQ = 80000;
const float SHOT_RANGE_SQ = 100000;
const float SHOT_SPEED = 9.375f;

} // namespace

Oboeist::Oboeist(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    beginSetUp(OBOEIST_SPEED, OBOEIST_HEALTH, x_, y_);
    finishSetUp("oboeist_run0");
}

void Oboeist::load() { imagePool.load(GROUP_OBOEIST); }

void Oboeist::move(Player& player)
{
    const int contact = checkCollision(player);
    const float distanceSq = distanceSqTo(player);
    if (distanceSq < OBOE_RANGE_SQ && rand() % 32 <= 1)
        playEffect(SFX_OBOE);
    // The shot leaves before the walk clock runs, so on the tick it turns
    // round the shot still flies the old way.
    if (distanceSq < SHOT_RANGE_SQ && rand() % 32 <= 9)
        fireStraightShot();
    if (state == STATE_IDLE)
        state = STATE_RUN;
    answerTouch(contact, player);
    followWalkClock();
    if (state == STATE_AIRBORNE)
        xVel = 0;
}

// The oboe's bell sits further forward when it faces right.
void Oboeist::fireStraightShot()
{
    const float startX = x + (facingRight ? width / 2 : width / 4);
    const float startY = y - height / 2;
    fireShot(startX, startY, facingRight ? SHOT_SPEED : -SHOT_SPEED);
}

void Oboeist::update(Map& map)
{
    if (state == STATE_RUN || state == STATE_IDLE) {
        state = STATE_RUN;
        applyFriction();
        if (xVel == 0)
            state = STATE_IDLE;
    }
    fallWhenAirborne();
    applyMotion();
    tileCollision(map);
}

void Oboeist::beginFrame() { stampWhileStandingShown(); }

void Oboeist::draw() const
{
    if (blinkedOut())
        return;
    drawOriented(imagePool.getImage(frameName()), IMAGES_FACE_LEFT);
}

// Three walking frames, then the first one held for the rest of the 0.6 s
// cycle.
const char* Oboeist::frameName() const
{
    static const char* const WALK[] = {"oboeist_run0", "oboeist_run1", "oboeist_run2",
                                       "oboeist_run0", "oboeist_run0", "oboeist_run0"};
    if (state == STATE_RUN)
        return WALK[cyclePosition(60) / 10];
    return "oboeist_run0";
}
