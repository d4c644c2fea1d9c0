#pragma once
#include "enemies/BasicEnemy.h"

class Fish : public BasicEnemy {
public:
    Fish(float x, float y);
    void draw() override;
    void update(Map& map) override;
    void load() override;
    void move(Player& player) override;
};
