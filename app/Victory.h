#pragma once
// The victory picture: shown by the level play once the world has marked the
// level won, with its own song, until the player goes on.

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

// The victory song, the picture (a plain "LEVEL COMPLETE" screen without
// it), the wait; the ticks owed meanwhile are dropped, not caught up.
void showVictory();
