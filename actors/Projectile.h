#pragma once
// A shot in flight, fired by the hero or by an enemy.
#include <vector>

#include "actors/Character.h"

class Projectile : public Character {
public:
    Projectile(float x, float y, float speed);
    void load();
    void draw() const override;
    void update(Map& map) override;
};

// The shots in flight; each list owns its shots.
extern std::vector<Projectile*> projectiles;      // the hero's shots
extern std::vector<Projectile*> enem_projectiles; // the enemies' shots
