#pragma once
// The invisible rectangle that carries the hero's melee strike.
#include "actors/Character.h"

class HitBox : public Character {
public:
    HitBox(float x, float y, int width, int height);
    void draw() const override;
    void update(Map& map) override;
};
