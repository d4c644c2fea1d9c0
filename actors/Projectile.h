#pragma once
// A shot in flight, fired by the hero or by an enemy.
#include "actors/Character.h"

class Projectile : public Character {
public:
    Projectile(float x, float y, float speed);
    void load();
    void draw() override;
    void update(Map& map) override;
};
