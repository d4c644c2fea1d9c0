/*
 * Keeps an enemy bouncing in place: move turns a standing state into a leap, and update then
 * applies gravity, motion and tile collision to it.
 */
#include "enemies/Spitfire.h"

#include "gfx/ImagePool.h"

namespace {

const float SPITFIRE_JUMP_SPEED = 26.0f;
const float SPITFIRE_HEALTH = 140.0f;

} // namespace

Spitfire::Spitfire(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    beginSetUp(SPITFIRE_JUMP_SPEED, SPITFIRE_HEALTH, x_, y_);
    finishSetUp("spitfire_run0");
}

void Spitfire::load() { imagePool.load(GROUP_SPITFIRE); }

void Spitfire::move(Player& player)
{
    touchResponse(player);
    xVel = 0;
    const bool onGround = state == STATE_IDLE || state == STATE_RUN;
    if (onGround) {
        // Away from whatever it stands on: up, or down while gravity is reversed.
        yVel = GRAVITY > 0 ? -speed : speed;
        jumpTicks = 5;
        state = STATE_AIRBORNE;
        facingRight = !facingRight;
    }
}

void Spitfire::update(Map& map)
{
    // Set on every tick, so move can leap again only after a later step restores a standing state.
    state = STATE_AIRBORNE;
    // While the counter is 1 to 4 this gravity step is skipped, so it does not slow the leap.
    if (jumpTicks == 0 || jumpTicks == 5)
        applyHalfGravity();
    applyMotion();
    tileCollision(map);
}

void Spitfire::draw() const
{
    if (blinkedOut())
        return;
    drawOriented(imagePool.getImage("spitfire_run0"), IMAGES_FACE_RIGHT);
}
