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

// Waits on the victory picture until Space, Escape or a mouse button, or
// VICTORY_WAIT_RESTS rests; keeps the music fed. Returns the rests made.
int waitForVictoryPicture();
// How the level-won sequence waits on its picture: waitForVictoryPicture in
// the game; a headless run puts a wait that returns at once here.
extern int (*g_victoryWait)();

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
