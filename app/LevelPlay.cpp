#include "app/LevelPlay.h"

#include <allegro.h>

#include <cstdlib>

#include "actors/Player.h"
#include "app/LevelSelectScreen.h"
#include "app/PauseScreen.h"
#include "app/PlayerInput.h"
#include "app/Progress.h"
#include "app/Victory.h"
#include "audio/sound.h"
#include "gfx/Theme.h"
#include "level/Map.h"
#include "platform/CloseRequest.h"
#include "platform/Display.h"
#include "platform/FrameLimit.h"
#include "platform/ScreenBitmaps.h"
#include "platform/UsageLog.h"
#include "platform/timer.h"
#include "stage/MapMaker.h"
#include "world/GameState.h"
#include "world/Hud.h"

namespace {

bool escapeHeld() { return key[KEY_ESC]; }

// The pointer stays hidden for the whole level unless the editor is on.
void showPointerForEditMode() { display.showPointer(g_levelEdit != 0); }

} // namespace

void startLevel(GameState& state, Map& map, MapMaker& maker, const std::string& levelName)
{
    countUsage("20playLevel");
    maker.loadMap(levelName, map);
    showPointerForEditMode();
    sound.loadSong(themeSong(g_levType));
    state.player.x = static_cast<float>(PLAYER_XSTART);
    state.player.y = static_cast<float>(PLAYER_YSTART);
    const int endColumn = map.firstColumnHolding(CELL_END);
    state.levelEndX = endColumn < 0 ? 0.0f : static_cast<float>(CELL_SIZE * endColumn);
    countUsage("21playLevelLoaded");
    // The ticks owed while the menus waited and the level loaded are dropped,
    // as the victory picture drops its own: run at the first frame, they
    // would play the level on for that long before the player sees it.
    g_counter = 0;
}

// Closing the window ends the level as Escape does, on the way out of the game.
bool levelGoesOn(GameState& state)
{
    return !key[KEY_ESC] && !g_closeRequested && (0 < state.player.health || state.dying());
}

void beginLevelFrame(GameState& state, Map& map)
{
    map.bringOnView(state);
    state.beginFrame();
}

void drawLevelFrame(const GameState& state, const Map& map, BITMAP* target, bool firstFrame)
{
    if (firstFrame)
        countUsage("210playLevelClick");
    // Without a level bitmap (none could be made at the level's size) there
    // is nothing to draw into; the logic still runs and Escape still leaves.
    if (!db || !target)
        return;
    scare_mouse();
    if (firstFrame)
        countUsage("211playLevelClick");
    map.draw(state);
    if (firstFrame)
        countUsage("212playLevelClick");
    state.draw();
    drawHud(state, map);
    // The level reaches the frame only through this one copy of the camera's window.
    blit(db, target, state.cameraX, state.cameraY, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (firstFrame)
        countUsage("213playLevelClick");
    unscare_mouse();
    if (firstFrame)
        countUsage("214playLevelClick");
}

void showLevelFrame(GameState& state, Map& map, MapMaker& maker, bool firstFrame)
{
    beginLevelFrame(state, map);
    drawLevelFrame(state, map, display.frame(), firstFrame);
    maker.drawOverlay(state);
    maker.drawMessage();
    display.present();
}

void runLevelTick(GameState& state, Map& map, MapMaker& maker, const TickInput& input)
{
    const int editMode = g_levelEdit;
    sound.playQueuedSounds();
    state.update(map, input);
    maker.update(state, map);
    if (g_levelEdit != editMode)
        showPointerForEditMode();
}

int runOwedTicks(GameState& state, Map& map, MapMaker& maker)
{
    int ran = 0;
    while (timer.NotRenderingNow()) {
        runLevelTick(state, map, maker, sampleTickInput());
        timer.NoteFrameTime();
        ++ran;
        if (levelWon(state))
            break;
    }
    return ran;
}

bool levelWon(const GameState& state) { return state.player.health == WON_HEALTH; }

int bestTimeBefore(const std::string& levelName)
{
    Progress progress;
    progress.load(PROGRESS_FILE);
    const LevelRecord* record = progress.find(levelName);
    return record ? record->bestTicks : NO_BEST_TIME;
}

void endLevel(GameState& state)
{
    // The menus must not take the Escape that ended the level for a new press.
    while (escapeHeld())
        pumpAndIdle();
    countUsage("30exitingPlayLevel");
    sound.loadSong(SONG_TITLE);
    state.unloadAll();
}

namespace {

// One play of the level, from its file to its end. True when the player asked
// to start it again from the pause.
bool playLevelOnce(const std::string& levelName)
{
    GameState state;
    Map map;
    MapMaker maker;
    startLevel(state, map, maker, levelName);
    // Frames are drawn as fast as the machine allows (unless the player set a
    // frame limit); the logic catches up with the clock in whole ticks, 30 a
    // second, whatever the frame rate.
    // The first frame of a level counts five points of its own (see the usage
    // counters), so a run that stopped inside it shows where.
    bool firstFrame = true;
    PauseScreen pause;
    // The level's time is its logic ticks: a pause owes none, and the victory
    // picture drops those owed while it was up.
    int ticksPlayed = 0;
    // A level changed in the editor is no longer the level its name says.
    bool edited = g_levelEdit != 0;
    bool again = false;
    // With a frame limit ("framelimit" in "settings.ini") the loop rests
    // until the next frame is due; the ticks keep their own clock.
    FrameLimit frameLimit(display.wanted.frameLimit);
    while (levelGoesOn(state)) {
        showLevelFrame(state, map, maker, firstFrame);
        firstFrame = false;
        frameLimit.waitForNextFrame(pumpAndRest);
        if (pause.pauseKeyPressed()) {
            const PauseChoice choice = pause.run(state, !maker.editorPaused);
            if (choice == PAUSE_BACK_TO_CHECKPOINT)
                state.sendPlayerToStart();
            again = choice == PAUSE_RESTART_LEVEL;
            if (again || choice == PAUSE_LEAVE)
                break;
            continue; // Escape, held to leave the pause, is seen before any tick
        }
        ticksPlayed += runOwedTicks(state, map, maker);
        edited = edited || g_levelEdit;
        if (levelWon(state))
            showVictory({ticksPlayed, bestTimeBefore(levelName), state.deaths});
    }
    if (levelWon(state) && !edited)
        recordLevelWon(levelName, ticksPlayed);
    noteLevelEnded(levelWon(state));
    endLevel(state);
    return again;
}

} // namespace

int game_playLevel(std::string levelName)
{
    // The menus ask to quit with an empty level name.
    if (levelName.empty()) {
        GameState state;
        countUsage("205playLevelHasNoName");
        sound.unloadSfxAndMusic();
        state.unloadAll();
        exit(0);
    }
    while (playLevelOnce(levelName)) {
    }
    return 0;
}
