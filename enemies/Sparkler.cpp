#include "enemies/Sparkler.h"

// Placeholder until the enemies land.
Sparkler::Sparkler(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    x = x_;
    y = y_;
}
void Sparkler::draw() {}
void Sparkler::update(Map&) {}
void Sparkler::load() {}
void Sparkler::move(Player&) {}
