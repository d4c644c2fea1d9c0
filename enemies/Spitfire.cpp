#include "enemies/Spitfire.h"

// Placeholder until the enemies land.
Spitfire::Spitfire(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    x = x_;
    y = y_;
}
void Spitfire::draw() {}
void Spitfire::update(Map&) {}
void Spitfire::load() {}
void Spitfire::move(Player&) {}
