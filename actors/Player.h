#pragma once
// The hero: keyboard movement, the three-hit combo and air shots, drawing and
// the health and groove bars.
#include "actors/Character.h"

// Latch of the attack key: a held Z strikes or fires once.
extern bool commaHeldDown;

class Player : public Character {
public:
    int actionStart = 0;
    int groove = 0;

    Player();
    void load();
    void update(Map& map) override;
    void draw() override;
    void drawUI(int left, int top);
    int checkCollision(Character& other);
};
