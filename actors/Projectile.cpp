#include "actors/Projectile.h"

// Placeholder until shots and hit boxes land.
Projectile::Projectile(float x_, float y_, float speed_)
{
    x = x_;
    y = y_;
    xVel = speed_;
}
void Projectile::load() {}
void Projectile::draw() {}
void Projectile::update(Map&) {}
