#pragma once
// A jumper: whenever it stands on the ground it leaps straight up, high and
// fast, and turns round.
#include "enemies/BasicEnemy.h"

class Spitfire : public BasicEnemy {
public:
    Spitfire(float x, float y);
    void draw() const override;
    void update(Map& map) override;
    void load() override;
    void move(Player& player) override;
};
