#pragma once
// Plays a level from a replay without a person: the real level reader,
// frame step, level drawing, world update and editor tick, one frame per
// logic tick, the hundredths clock advanced 3, 3, 4 as at 30 ticks a second.
// Each tick is handed the replay's keys, or the first-time player's, as its
// input.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include "app/Replay.h"

struct PlaytestResult {
    std::string outcome; // "won", "died" or "ended" (the replay ran out)
    int tick = 0;        // ticks run
    float health = 0;
    float x = 0;
    float y = 0;
    float furthestX = 0; // the hero's furthest x on the way
};

class GameState;
class Map;

class Playtest {
public:
    // Print the hero's position every this many ticks (0: never).
    int traceEvery = 0;
    // Ticks at which to save the camera window, and the file names (".pcx"
    // or ".bmp").
    std::map<int, std::string> screenshots;
    // Let the level reader's per-column trace lines through to standard output.
    bool showReaderTrace = false;
    // Draw every frame, as the game does, not only the frames saved as
    // screenshots (the world is the same either way; the drawing's costs
    // are not).
    bool drawEveryFrame = false;

    PlaytestResult run(const std::string& levelFile, const Replay& replay, std::ostream& out);
    // Plays the level as a first-time player would (FirstTimePlayer), with
    // the enemies' choices from `seed`, until it wins, dies, has made no
    // headway for `giveUpTicks` or has played `maxTicks`. The keys it held
    // are added to `record` when one is given, as a replay with its seed.
    PlaytestResult runFirstTimePlayer(const std::string& levelFile, unsigned seed, int maxTicks, int giveUpTicks,
                                      std::ostream& out, Replay* record = nullptr);

private:
    // Chooses the keys of a tick; returns false to stop the run ("ended").
    using KeyChooser = std::function<bool(int tick, const GameState& state, const Map& map, unsigned& keys)>;
    PlaytestResult play(const std::string& levelFile, unsigned seed, const KeyChooser& chooseKeys,
                        std::ostream& out);
};

// The theme the level-select screen gives a level file (0 rock, 1 trance,
// 2 classical), found by the file's name ("Levels/trance_2.lvl", or any
// "trance..." file elsewhere); rock for a name it does not know.
int themeForLevel(const std::string& levelFile);

std::string describe(const PlaytestResult& result);
