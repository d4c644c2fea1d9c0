#pragma once
// A standing hazard: it never moves and hurts only by touch.
#include "enemies/BasicEnemy.h"

class Sparkler : public BasicEnemy {
public:
    Sparkler(float x, float y);
    void draw() const override;
    void update(Map& map) override;
    void load() override;
    void move(Player& player) override;
};
