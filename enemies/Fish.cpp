#include "enemies/Fish.h"

// Placeholder until the enemies land.
Fish::Fish(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    x = x_;
    y = y_;
}
void Fish::draw() {}
void Fish::update(Map&) {}
void Fish::load() {}
void Fish::move(Player&) {}
