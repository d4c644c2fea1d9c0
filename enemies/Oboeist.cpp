#include "enemies/Oboeist.h"

// Placeholder until the enemies land.
Oboeist::Oboeist(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    x = x_;
    y = y_;
}
void Oboeist::draw() {}
void Oboeist::update(Map&) {}
void Oboeist::load() {}
void Oboeist::move(Player&) {}
