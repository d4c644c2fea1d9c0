#pragma once
// A recorded run: which game keys are held on each logic tick, run-length
// encoded, plus the random seed. Replaying it through the real world code
// reproduces the run exactly.
//
// Text form, one run of ticks per line ("#" starts a comment):
//   seed 42
//   15 R        fifteen ticks holding Right
//   4 R J       four ticks holding Right and Space
//   30 -        thirty ticks with no key held
// Keys are the hero's actions, named by their default keys: L R U D (the
// arrows: run, and look with S), J (Space: jump), Z (strike / shoot),
// C (Left Control: gravity), S (Shift: look). A replay plays the same with
// any keys the player chose. Letters may also be written together ("RJ").
#include <string>
#include <vector>

#include "platform/TickInput.h"

// The keys are the bits of the hero's actions in a tick's input.
enum ReplayKey : unsigned {
    REPLAY_LEFT = 1u << 0,
    REPLAY_RIGHT = 1u << 1,
    REPLAY_UP = 1u << 2,
    REPLAY_DOWN = 1u << 3,
    REPLAY_JUMP = 1u << 4,
    REPLAY_ATTACK = 1u << 5,
    REPLAY_GRAVITY = 1u << 6,
    REPLAY_SHIFT = 1u << 7
};

struct ReplayRun {
    int ticks;
    unsigned keys;
};

class Replay {
public:
    unsigned seed = 0;
    std::vector<ReplayRun> runs;

    // Replaces the replay by the one in `text`. On a syntax error returns
    // false and says where in `error`.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);
    std::string format() const;

    int length() const;
    // The keys held on `tick` (0-based); none past the end.
    unsigned keysAt(int tick) const;
    // The same as the input a tick is handed.
    TickInput inputAt(int tick) const { return TickInput{keysAt(tick)}; }
    // Appends `ticks` ticks of `keys`, merging with the last run when equal,
    // as far as a run may last (1000000 ticks, a line's longest).
    void append(int ticks, unsigned keys);
};

static_assert(REPLAY_LEFT == actionBit(ACTION_LEFT) && REPLAY_RIGHT == actionBit(ACTION_RIGHT) &&
                  REPLAY_UP == actionBit(ACTION_UP) && REPLAY_DOWN == actionBit(ACTION_DOWN) &&
                  REPLAY_JUMP == actionBit(ACTION_JUMP) && REPLAY_ATTACK == actionBit(ACTION_STRIKE) &&
                  REPLAY_GRAVITY == actionBit(ACTION_GRAVITY) && REPLAY_SHIFT == actionBit(ACTION_LOOK),
              "a replay's keys are the bits of the hero's actions");
