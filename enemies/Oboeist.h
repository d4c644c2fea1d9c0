#pragma once
// A walker on the valkyrie's patrol clock that, while the hero is near, keeps
// firing straight shots the way it faces and now and then plays its oboe.
#include "enemies/BasicEnemy.h"

class Oboeist : public BasicEnemy {
public:
    Oboeist(float x, float y);
    void beginFrame() override;
    void draw() const override;
    void update(Map& map) override;
    void load() override;
    void move(Player& player) override;

    // The picture for the current state and clock.
    const char* frameName() const;

private:
    void fireStraightShot();
};
