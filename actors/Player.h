#pragma once
// The hero: keyboard movement, the three-hit combo and air shots, drawing and
// the health and groove bars.
#include <string>

#include "actors/Character.h"

// Latch of the attack key: a held Z strikes or fires once.
extern bool commaHeldDown;

// The victory picture stays up for at most this many one-millisecond rests.
const int VICTORY_WAIT_RESTS = 1500;
#define VICTORY_PICTURE "data/victory.jpg"

// The level-won sequence leaves this mark in the hero's health: the level
// play sees the level is over, and a replay that it was won.
const float WON_HEALTH = -666.0f;

// Waits on the victory picture until the jump key, Escape, a mouse button or
// the window's close button, or VICTORY_WAIT_RESTS rests; keeps the music fed.
// Returns the rests made.
int waitForVictoryPicture();

// How the level-won sequence waits on its picture (a seam: see
// platform/Seam.h): waitForVictoryPicture in the game; a program that plays
// without a person puts a wait that returns at once here.
class VictoryWait {
public:
    virtual ~VictoryWait() = default;
    // Returns the rests made.
    virtual int wait() = 0;
};
extern VictoryWait& gameVictoryWait;
extern VictoryWait* g_victoryWait;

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

    // The frame to draw now (`now` in hundredths); standing and in the air
    // it also restarts actionStart, as drawing does.
    std::string frameName(int now);

private:
    void brake();
    void steer();
    void jump();
    void levelWon();
    bool attackInput();
    void startStrike(int phase, int sfx);
    void fire();
    void runPhaseTimers(int now);
    void endPhase(int next);
};
