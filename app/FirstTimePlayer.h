#pragma once
// A player who has never seen the level: runs right, jumps at walls, gaps
// and spikes, strikes (or shoots, in the air) whatever stands in front, and
// tries Left Control when it has made no headway for a while. It measures how
// far a newcomer gets, level by level.
#include "app/Replay.h"

class GameState;
class Map;

class FirstTimePlayer {
public:
    // Ticks without a new furthest point before the player tries something
    // else: a gravity reversal, then a run-up from further back.
    static constexpr int STUCK_TICKS = 60;
    // How long it keeps the jump key down: a full, held jump.
    static constexpr int JUMP_HOLD_TICKS = 16;
    // How long it stays upside down before flipping back.
    static constexpr int REVERSED_TICKS = 40;

    float furthestX = 0;
    int ticksSinceHeadway = 0;
    int jumpTicks = 0;
    int reversedTicks = 0;
    int backOffTicks = 0;
    int stuckTries = 0;
    bool strikeDownLastTick = false;
    bool gravityDownLastTick = false;

    // The keys it holds on this tick, seeing the world as it is now.
    unsigned keys(const GameState& state, const Map& map);

private:
    void noteHeadway(float x);
    unsigned gravityKey(bool wanted);
    unsigned strikeKey(bool wanted);
};

// Pixel tests on the level's cells, as the bot reads the screen.
bool cellIsSolidAt(const Map& map, float x, float y);
bool cellHurtsAt(const Map& map, float x, float y);
