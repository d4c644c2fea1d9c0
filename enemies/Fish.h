#pragma once
// A floater that ignores gravity: it drifts at random far from the hero and
// steers toward the hero when near.
#include "enemies/BasicEnemy.h"

class Fish : public BasicEnemy {
public:
    Fish(float x, float y);
    void beginFrame() override;
    void draw() const override;
    void update(Map& map) override;
    void load() override;
    void move(Player& player) override;

    // The picture for the current state and clock.
    const char* frameName() const;

private:
    void steerToward(const Player& player);
    void drift();
    void clampVelocity();
};
