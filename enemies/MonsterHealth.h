#pragma once
// A chaser with little health: it sleeps until the hero comes close, runs
// after the hero fast, and goes back to sleep when the hero gets away.
#include "enemies/BasicEnemy.h"

class MonsterHealth : public BasicEnemy {
public:
    // Squared distance to the hero, measured in each move and read by the
    // following update.
    float playerDistSq = 0;

    MonsterHealth(float x, float y);
    void beginFrame() override;
    void draw() const override;
    void update(Map& map) override;
    void load() override;
    void move(Player& player) override;

    // The picture for the current state and clock.
    const char* frameName() const;
};
