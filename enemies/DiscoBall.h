#pragma once
#include "enemies/BasicEnemy.h"

class DiscoBall : public BasicEnemy {
public:
    DiscoBall(float x, float y);
    void draw() override;
    void update(Map& map) override;
    void load() override;
    void move(Player& player) override;
};
