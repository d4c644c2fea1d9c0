#include "enemies/MonsterHealth.h"

// Placeholder until the enemies land.
MonsterHealth::MonsterHealth(float x_, float y_) : BasicEnemy(x_, y_, 0)
{
    x = x_;
    y = y_;
}
void MonsterHealth::draw() {}
void MonsterHealth::update(Map&) {}
void MonsterHealth::load() {}
void MonsterHealth::move(Player&) {}
