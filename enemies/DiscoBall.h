#pragma once
// A trap: it hangs where it was placed, drops when the hero passes near,
// and explodes in seven growing phases when the hero comes close.
#include "enemies/BasicEnemy.h"

class DiscoBall : public BasicEnemy {
public:
    DiscoBall(float x, float y);
    void beginFrame() override;
    void draw() const override;
    void update(Map& map) override;
    void load() override;
    void move(Player& player) override;

    // The explosion phase the clock stands in (0 .. 6 while exploding).
    int explosionPhase() const;
    // The picture for the current state and clock.
    const char* frameName() const;

private:
    void explode(Player& player, float distanceSq);
};
