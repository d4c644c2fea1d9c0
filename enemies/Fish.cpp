#include "enemies/Fish.h"

#include <cstdlib>

#include "actors/Player.h"
#include "audio/sound.h"
#include "gfx/ImagePool.h"

namespace {

// Also the limit of each velocity component, pixels per tick.
const float FISH_SPEED = 4.0f;
const float FISH_HEALTH = 50.0f;
// Within this squared distance the fish homes in on the hero.
const float HOMING_RANGE_SQ = 80000;

float randomSign() { return rand() % 2 != 0 ? 1.0f : -1.0f; }

} // namespace

Fish::Fish(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    beginSetUp(FISH_SPEED, FISH_HEALTH, x_, y_);
    // It sets off diagonally in one of four random directions.
    xVel = randomSign() * speed / 2.0f;
    yVel = randomSign() * speed / 2.0f;
    finishSetUp("fish_run0");
}

void Fish::load() { imagePool.load(GROUP_FISH); }

void Fish::move(Player& player)
{
    touchResponse(player);
    if (distanceSqTo(player) < HOMING_RANGE_SQ) {
        if (rand() % 50 == 0)
            playEffect(SFX_FISH);
        steerToward(player);
    } else {
        drift();
    }
    // The clamp comes before the next motion step, so a push from a shot
    // never carries the fish faster than its own speed.
    clampVelocity();
}

// Accelerates toward the hero on each axis separately; an axis on which the
// two are level keeps its velocity.
void Fish::steerToward(const Player& player)
{
    if (x < player.x)
        xVel += 1;
    else if (x > player.x)
        xVel -= 1;
    if (y < player.y)
        yVel += 1;
    else if (y > player.y)
        yVel -= 1;
}

void Fish::drift()
{
    xVel += randomSign();
    yVel += randomSign();
}

void Fish::clampVelocity()
{
    if (xVel < -speed)
        xVel = -speed;
    if (xVel > speed)
        xVel = speed;
    if (yVel < -speed)
        yVel = -speed;
    if (yVel > speed)
        yVel = speed;
}

// No friction and no gravity: it floats.
void Fish::update(Map& map)
{
    applyMotion();
    tileCollision(map);
}

void Fish::beginFrame() { stampWhileStandingShown(); }

void Fish::draw() const
{
    if (blinkedOut())
        return;
    drawOriented(imagePool.getImage(frameName()), IMAGES_FACE_RIGHT);
}

// Two frames of 8 hundredths each, the 60-hundredth cycle cutting the last
// one short.
const char* Fish::frameName() const
{
    if (state == STATE_RUN && (cyclePosition(60) / 8) % 2 != 0)
        return "fish_run1";
    return "fish_run0";
}
