#pragma once
// A walker on a fixed patrol clock that stops at random to fire a burst of
// shots in scattered directions, one per tick.
#include "enemies/BasicEnemy.h"

class Valkyrie : public BasicEnemy {
public:
    Valkyrie(float x, float y);
    void beginFrame() override;
    void draw() const override;
    void update(Map& map) override;
    void load() override;
    void move(Player& player) override;

    // The picture for the current state and clock.
    const char* frameName() const;

private:
    void fireBurstShot();
};
