#include "enemies/Sparkler.h"

#include "gfx/ImagePool.h"

namespace {

const float SPARKLER_SPEED = 4.0f; // never used: it stands still
const float SPARKLER_HEALTH = 100.0f;

} // namespace

Sparkler::Sparkler(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    beginSetUp(SPARKLER_SPEED, SPARKLER_HEALTH, x_, y_);
    finishSetUp("sparkler");
}

void Sparkler::load() { imagePool.load(GROUP_SPARKLER); }

// Any push from a shot or a touch is dropped before it can move it.
void Sparkler::move(Player& player)
{
    touchResponse(player);
    xVel = 0;
    yVel = 0;
}

// Nothing moves; the tile collision still counts down its invulnerability.
void Sparkler::update(Map& map)
{
    applyMotion();
    tileCollision(map);
}

// A sparkle looks the same either way up: never flipped.
void Sparkler::draw() const
{
    if (blinkedOut())
        return;
    drawPlain(imagePool.getImage("sparkler"));
}
