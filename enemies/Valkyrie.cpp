#include "enemies/Valkyrie.h"

#include <allegro.h>

#include <cmath>
#include <cstdlib>

#include "actors/Projectile.h"
#include "gfx/ImagePool.h"

namespace {

const float VALKYRIE_SPEED = 4.0f;
const float VALKYRIE_HEALTH = 100.0f;

} // namespace

Valkyrie::Valkyrie(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    beginSetUp(VALKYRIE_SPEED, VALKYRIE_HEALTH, x_, y_);
    finishSetUp("valkyrie_run0");
}

void Valkyrie::load() { imagePool.load(GROUP_VALKYRIE); }

void Valkyrie::move(Player& player)
{
    touchResponse(player);
    // The clock runs even during a burst, so she keeps turning while firing.
    followWalkClock();
    if (rand() % 80 <= 2)
        state = STATE_ATTACK1;
    if (state == STATE_ATTACK1)
        fireBurstShot();
    // Off the ground she drops straight down.
    if (state == STATE_AIRBORNE)
        xVel = 0;
}

// One shot of a burst from her middle: one of 256 scattered directions plus a
// sideways drift of 2 to 4 pixels per tick to a random side.
void Valkyrie::fireBurstShot()
{
    xVel = 0;
    const float startX = x + width / 2;
    const float startY = y - height / 2;
    // The direction is the burst's raw 16.16 value read as radians, which
    // scatters the 256 choices all round the circle.
    const double direction = ftofix(rand() % 256);
    float shotXVel = std::cos(direction) * 15 / 5;
    const float shotYVel = std::sin(direction) * 15 / 6;
    if (rand() % 2 != 0)
        shotXVel += rand() % 3 + 2;
    else
        shotXVel -= rand() % 3 + 2;
    fireShot(startX, startY, shotXVel)->yVel = shotYVel;
    if (rand() % 24 == 0)
        state = STATE_RUN;
}

void Valkyrie::update(Map& map)
{
    // No friction and no gravity during a burst: she stands where she fires.
    if (state == STATE_RUN || state == STATE_IDLE)
        applyFriction();
    fallWhenAirborne();
    applyMotion();
    tileCollision(map);
}

void Valkyrie::beginFrame() { stampWhileStandingShown(); }

void Valkyrie::draw() const
{
    if (blinkedOut())
        return;
    drawOriented(imagePool.getImage(frameName()), IMAGES_FACE_LEFT);
}

const char* Valkyrie::frameName() const
{
    static const char* const WALK[] = {"valkyrie_run0", "valkyrie_run1", "valkyrie_run2"};
    switch (state) {
    case STATE_RUN:
        return WALK[cyclePosition(30) / 10];
    case STATE_ATTACK1:
        return animElapsed() % 2 == 0 ? "valkyrie_attack1" : "valkyrie_attack2";
    default:
        return "valkyrie_run0";
    }
}
