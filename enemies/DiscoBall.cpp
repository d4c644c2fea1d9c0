#include "enemies/DiscoBall.h"

// Placeholder until the enemies land.
DiscoBall::DiscoBall(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    x = x_;
    y = y_;
}
void DiscoBall::draw() {}
void DiscoBall::update(Map&) {}
void DiscoBall::load() {}
void DiscoBall::move(Player&) {}
