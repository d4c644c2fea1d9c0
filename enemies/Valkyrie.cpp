#include "enemies/Valkyrie.h"

// Placeholder until the enemies land.
Valkyrie::Valkyrie(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    x = x_;
    y = y_;
}
void Valkyrie::draw() {}
void Valkyrie::update(Map&) {}
void Valkyrie::load() {}
void Valkyrie::move(Player&) {}
