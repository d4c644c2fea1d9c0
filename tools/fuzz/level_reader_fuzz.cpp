// libFuzzer target for the level reader: any bytes, written as a level file,
// are read by MapMaker::loadMap and then played for a moment the way the level
// play loop does it: a frame drawn, a few logic ticks with the hero running
// and jumping, and a second frame that draws whatever those ticks moved.
//
// Built by scripts/fuzz with clang's -fsanitize=fuzzer,address,undefined; it
// needs an X display, since Allegro does, and reads the pictures under data/
// of the repository root (BRASSELWICK_REPO, or the working directory).
#include <allegro.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "actors/Player.h"
#include "audio/sound.h"
#include "level/LevelFile.h"
#include "level/Map.h"
#include "platform/timer.h"
#include "stage/MapMaker.h"
#include "tools/fuzz/FuzzInputs.h"
#include "world/GameState.h"


namespace {

const int TICKS_PER_INPUT = 6;
const unsigned RANDOM_SEED = 1234;

const char* const LEVEL_FILE = "level.lvl";

// The level globals as the game has them before its first level is read.
void restoreStartUpLevelGlobals()
{
    MAX_LEVEL_WIDTH = 3072;
    MAX_LEVEL_HEIGHT = 1536;
    PLAYER_XSTART = 512;
    PLAYER_YSTART = 752;
}

// The hero's actions of a tick: Right, and Space now and then.
TickInput heldActions(bool right, bool jump)
{
    TickInput input;
    if (right)
        input.bits |= actionBit(ACTION_RIGHT);
    if (jump)
        input.bits |= actionBit(ACTION_JUMP);
    return input;
}

// The frame step and the drawing, as the level play runs them.
void frame(GameState& state, Map& map)
{
    map.bringOnView(state);
    state.beginFrame();
    map.draw(state);
    state.draw();
}

// Ticks happen every 3 1/3 hundredths of a second: the clock reads 0, 3, 6, 10, ...
int hundredthsAtTick(int tick) { return tick * 10 / 3; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    makeInputPathsAbsolute(*argc, *argv);
    startWindowedAllegroOrExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The runs play in a scratch directory that sees the repository's
    // pictures, so the usage counters the game writes stay out of the
    // repository.
    enterScratchDir("brasselwick-fuzz", true);
    if (!writeInputFile(LEVEL_FILE, data, size))
        return 0;
    srand(RANDOM_SEED);
    restoreStartUpLevelGlobals();
    // All three themes' pictures and tiles get their turn, chosen by the
    // input itself so that a run can be repeated.
    g_levType = static_cast<int>(size % 3);
    g_counter = 0;
    g_hSecCounter = 0;
    g_levelEdit = 0;
    commaHeldDown = false;

    // The order of game_playLevel: world, map and editor, then the level file.
    GameState state;
    Map map;
    MapMaker maker;
    maker.loadMap(LEVEL_FILE, map);
    state.player.x = static_cast<float>(PLAYER_XSTART);
    state.player.y = static_cast<float>(PLAYER_YSTART);

    frame(state, map);
    for (int tick = 0; tick < TICKS_PER_INPUT; ++tick) {
        g_hSecCounter = hundredthsAtTick(tick);
        sound.playQueuedSounds();
        state.update(map, heldActions(true, tick % 3 == 0));
        maker.update(state, map);
    }
    frame(state, map);

    state.unloadAll();
    return 0;
}
