#pragma once
// The base of the seven enemy kinds: the enemy interface, the contact test
// shared with the hero, and the drawing and update steps every kind builds on.
#include <string>

#include "actors/Character.h"

struct BITMAP;

class BasicEnemy : public Character {
public:
    // Hundredths-clock time the walking cycle counts from; restarted when the
    // enemy touches the hero.
    int cycleStart = 0;

    BasicEnemy(float x, float y, int unused);

    void draw() override;
    void update(Map& map) override;
    virtual void load();
    virtual void move(Player& player);
    virtual int checkCollision(Character& other);
    virtual std::string calcTimeOffset();
};
