/*
 * Runs a level tick by tick without waiting for real time and reports how it ended. The two public
 * runs each hand play() a callback that fills in a tick's keys and says whether to go on. play()
 * resets the globals, seeds rand() and starts the level before its loop, and derives the
 * hundredths clock from the tick number, so game time does not depend on how fast the machine is.
 */
#include "app/Playtest.h"

#include <allegro.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "actors/Player.h"
#include "app/FirstTimePlayer.h"
#include "app/LevelPlay.h"
#include "app/LevelSelectScreen.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"
#include "stage/MapMaker.h"
#include "world/GameState.h"

namespace {

// Ticks happen every 3 1/3 hundredths: the clock reads 0, 3, 6, 10, 13, ...
int hundredthsAtTick(int tick) { return tick * 10 / 3; }

// A picture that cannot be written is reported, and the run goes on.
void saveCameraWindow(BITMAP* window, const std::string& file, std::ostream& out)
{
    if (save_bitmap(file.c_str(), window, nullptr) != 0)
        out << "screenshot " << file << ": cannot write\n";
}

void trace(int tick, const Player& hero, std::ostream& out)
{
    char line[160];
    std::snprintf(line, sizeof line, "tick %d x %.2f y %.2f xVel %.2f yVel %.2f health %.2f groove %d state %d\n",
                  tick, hero.x, hero.y, hero.xVel, hero.yVel, hero.health, hero.groove, hero.state);
    out << line;
}

// Starts the level as the game does; the level reader's per-column trace
// lines are sent to /dev/null unless asked for, so the runner's own output
// stays readable.
void startQuietly(GameState& state, Map& map, MapMaker& maker, const std::string& levelFile,
                  bool showReaderTrace)
{
    if (showReaderTrace) {
        startLevel(state, map, maker, levelFile);
        return;
    }
    // Text already waiting in the buffer belongs to the real output; unflushed, it would follow
    // the redirection and be lost.
    std::fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    // Redirects only when the way back is saved as well. If either call failed, the level still
    // starts, with its trace lines showing.
    if (savedStdout >= 0 && devNull >= 0)
        dup2(devNull, STDOUT_FILENO);
    startLevel(state, map, maker, levelFile);
    // The reader's lines may still be in the buffer, so they are flushed while the output points
    // at /dev/null; after the switch back they would appear.
    std::fflush(stdout);
    if (savedStdout >= 0 && devNull >= 0)
        dup2(savedStdout, STDOUT_FILENO);
    if (devNull >= 0)
        close(devNull);
    if (savedStdout >= 0)
        close(savedStdout);
}

} // namespace

PlaytestResult Playtest::run(const std::string& levelFile, const Replay& replay, std::ostream& out)
{
    const int length = replay.length();
    return play(
        levelFile, replay.seed,
        [&replay, length](int tick, const GameState&, const Map&, unsigned& keys) {
            keys = replay.keysAt(tick);
            // A replay of length 3 plays ticks 0, 1 and 2, and the call for tick 3 ends the run.
            return tick < length;
        },
        out);
}

PlaytestResult Playtest::runFirstTimePlayer(const std::string& levelFile, unsigned seed, int maxTicks,
                                            int giveUpTicks, std::ostream& out, Replay* record)
{
    FirstTimePlayer player;
    if (record)
        record->seed = seed;
    return play(
        levelFile, seed,
        [&player, maxTicks, giveUpTicks, record](int tick, const GameState& state, const Map& map, unsigned& keys) {
            keys = player.keys(state, map);
            const bool goOn = tick < maxTicks && player.ticksSinceHeadway < giveUpTicks;
            // Keys are recorded only for a tick that will be played, so the ones chosen on the
            // stopping call are dropped and the recording gains exactly one entry for each tick
            // run.
            if (goOn && record)
                record->append(1, keys);
            return goOn;
        },
        out);
}

PlaytestResult Playtest::play(const std::string& levelFile, unsigned seed, const KeyChooser& chooseKeys,
                              std::ostream& out)
{
    // Seeded before the level starts, so that random choices made while it is being set up repeat
    // with the seed too.
    srand(seed);
    g_counter = 0;
    g_hSecCounter = 0;
    g_levelEdit = 0;
    commaHeldDown = false;
    g_levType = themeForLevel(levelFile);

    PlaytestResult result;
    BITMAP* window = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    {
        GameState state;
        Map map;
        MapMaker maker;
        startQuietly(state, map, maker, levelFile, showReaderTrace);

        result.outcome = "ended";
        result.furthestX = state.player.x;
        int tick = 0;
        // Reaching the end overwrites the hero's health with the won mark;
        // a win reports the health the hero still had.
        float healthBeforeTick = state.player.health;
        unsigned keys = 0;
        while (chooseKeys(tick, state, map, keys)) {
            // Set before the frame step and the tick, so both read the same time.
            g_hSecCounter = hundredthsAtTick(tick);

            // The world needs its frame step every tick; the drawing only
            // where somebody looks.
            beginLevelFrame(state, map);
            // A screenshot is taken before its tick runs: number 0 shows the level as it starts,
            // number 30 the world after 30 ticks.
            auto shot = screenshots.find(tick);
            if (drawEveryFrame || shot != screenshots.end())
                drawLevelFrame(state, map, window);
            if (shot != screenshots.end())
                saveCameraWindow(window, shot->second, out);

            healthBeforeTick = state.player.health;
            runLevelTick(state, map, maker, TickInput{keys});
            ++tick;
            if (state.player.x > result.furthestX)
                result.furthestX = state.player.x;

            // `tick` has been raised by now, so the trace counts ticks completed. The test for a
            // positive interval comes first because a remainder by zero is undefined.
            if (traceEvery > 0 && tick % traceEvery == 0)
                trace(tick, state.player, out);
            if (state.player.health == WON_HEALTH) {
                result.outcome = "won";
                break;
            }
            // Health at zero does not end the run while dying() holds; the ticks go on until it no
            // longer does.
            if (state.player.health <= 0 && !state.dying()) {
                result.outcome = "died";
                break;
            }
        }
        result.tick = tick;
        result.health = result.outcome == "won" ? healthBeforeTick : state.player.health;
        result.x = state.player.x;
        result.y = state.player.y;
        // The level is unloaded while its state still exists; the block then ends the state, map
        // and maker before the window is freed.
        state.unloadAll();
    }
    destroy_bitmap(window);
    return result;
}

// Compares names without their folders; where there is no slash, npos + 1 wraps to 0 and the whole
// name is kept. The first table entry that fits wins, either by its full name or by the word
// before its underscore: "trance_9.lvl" gets the theme of "trance_2.lvl" because it starts with
// "trance".
int themeForLevel(const std::string& levelFile)
{
    const std::string name = levelFile.substr(levelFile.find_last_of('/') + 1);
    for (const LevelEntry& level : LEVEL_TABLE) {
        const std::string known = std::string(level.file).substr(std::string(level.file).find_last_of('/') + 1);
        const std::string themeWord = known.substr(0, known.find('_'));
        if (name == known || name.compare(0, themeWord.size(), themeWord) == 0)
            return level.levType;
    }
    return 0;
}

std::string describe(const PlaytestResult& result)
{
    char line[160];
    std::snprintf(line, sizeof line, "%s tick %d health %.2f x %.2f y %.2f furthest %.2f", result.outcome.c_str(),
                  result.tick, result.health, result.x, result.y, result.furthestX);
    return line;
}
