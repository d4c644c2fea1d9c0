#pragma once
// The hero: movement by the actions handed to each tick, the three-hit combo
// and air shots, drawing and the health and groove bars.
#include <string>

#include "actors/Character.h"
#include "platform/TickInput.h"

// Latch of the attack key: a held Z strikes or fires once.
extern bool commaHeldDown;

// Reaching the level's end leaves this mark in the hero's health: the level
// play sees the level is won (and shows the victory picture), a replay that
// it was won. kept: the mark is the game's own way of saying "won"; a shot
// landing in the same tick can still take it away.
const float WON_HEALTH = -666.0f;

// Where the two bars lie, from the camera window's top left corner: the
// outer frames span x 4 .. 306, health y 9 .. 31, groove y 39 .. 61; each fills
// from x 5, health 3 pixels a point (300 for 100), groove 3 pixels a point.
const int HUD_BAR_RIGHT = 306;
const int HUD_HEALTH_TOP = 9;
const int HUD_GROOVE_TOP = 39;
const int HUD_BAR_HEIGHT = 22;
// Where the groove bar's fill ends for `groove` points.
inline int grooveFillRight(int left, int groove) { return left + 3 * groove + 5; }

class Player : public Character {
public:
    int actionStart = 0;
    int groove = 0;

    Player();
    void load();
    // One tick of the hero with the player's actions of this tick.
    void update(Map& map, const TickInput& input);
    // A tick with no action held.
    void update(Map& map) override;
    void beginFrame() override;
    void draw() const override;
    void drawUI(int left, int top) const;
    int checkCollision(Character& other);

    // The frame to draw at `now` (hundredths), counted from actionStart.
    std::string frameName(int now) const;

private:
    void brake();
    void steer(const TickInput& input);
    void jump(const TickInput& input);
    void levelWon();
    bool attackInput(const TickInput& input);
    void startStrike(int phase, int sfx);
    void fire();
    void runPhaseTimers(int now);
    void endPhase(int next);
};
