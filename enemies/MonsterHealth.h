#pragma once
#include "enemies/BasicEnemy.h"

class MonsterHealth : public BasicEnemy {
public:
    // Squared distance to the hero, measured in each move and read by the
    // following update.
    float playerDistSq;

    MonsterHealth(float x, float y);
    void draw() override;
    void update(Map& map) override;
    void load() override;
    void move(Player& player) override;
};
