#pragma once
// The victory picture: shown by the level play once the world has marked the
// level won, with its own song and the run's time, until the player goes on.

struct BITMAP;

// The victory picture stays up for at most this many one-millisecond rests.
const int VICTORY_WAIT_RESTS = 1500;
#define VICTORY_PICTURE "data/victory.jpg"

// Waits on the victory picture until the jump key, Escape, a mouse button or
// the window's close button, or VICTORY_WAIT_RESTS rests; keeps the music fed.
// Returns the rests made.
int waitForVictoryPicture();

// How the victory picture waits (a seam: see platform/Seam.h):
// waitForVictoryPicture in the game; a program that plays without a person
// puts a wait that returns at once here.
class VictoryWait {
public:
    virtual ~VictoryWait() = default;
    // Returns the rests made.
    virtual int wait() = 0;
};
extern VictoryWait& gameVictoryWait;
extern VictoryWait* g_victoryWait;

// What the victory picture says of the run: its time, the best time before
// it (NO_BEST_TIME: the first win) and the deaths on the way.
const int NO_BEST_TIME = -1;
struct VictoryFacts {
    int ticks;
    int bestTicks;
    int deaths;
};

// The panel of the facts, drawn along the bottom of the victory picture.
void drawVictoryFacts(BITMAP* picture, const VictoryFacts& facts);

// The victory song, the picture (a plain "LEVEL COMPLETE" screen without
// it) with the facts of the run, the wait; the ticks owed meanwhile are
// dropped, not caught up.
void showVictory(const VictoryFacts& facts);
