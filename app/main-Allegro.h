#pragma once
// Start-up, the menu screens, the level play loop and the usage counters.
#include <functional>
#include <string>
#include <vector>

struct BITMAP;
class GameState;
class Map;
class MapMaker;

extern BITMAP* db;          // level-sized back buffer
extern BITMAP* MISSING_BMP; // yellow square drawn for any missing picture
extern int g_levType;       // theme of the chosen level: 0 rock, 1 trance, 2 classical

int game_init();

// The two bitmaps that live for the whole run: MISSING_BMP, filled with
// yellow, and the back buffer db at the start-up level size. False when
// either cannot be made.
bool createRunBitmaps();
void destroyRunBitmaps();

// Allegro as a level is played without a player (the playtest runner, the
// fuzz target, the tests and the benchmarks): 16-bit colour, the keyboard,
// the 1024 x 768 window, JPEG reading and the run's two bitmaps. False when
// any of it cannot be had; allegro_error says why when Allegro does.
bool startWindowedAllegro();
std::string introLevelSelect();
std::string LevelSelect();
int game_playLevel(std::string levelName);

// One level's play in the steps that game_playLevel runs, shared with any
// program that plays a level without the real clock.
// Reads the level, hides the pointer, starts the theme's song, places the hero.
void startLevel(GameState& state, Map& map, MapMaker& maker, const std::string& levelName);
// True until Escape is held or the hero's health is gone.
bool levelGoesOn(GameState& state);
// One frame: the level and its actors into db, then the camera's window to `target`.
// The first frame of a level (`firstFrame`) also counts its five usage points.
void drawLevelFrame(GameState& state, Map& map, BITMAP* target, bool firstFrame = false);
// One logic tick: the music pump, the world's update, the editor's update.
void runLevelTick(GameState& state, Map& map, MapMaker& maker);
// Every tick the frame timer owes, one after another.
void runOwedTicks(GameState& state, Map& map, MapMaker& maker);
// Waits for Escape's release, brings back the title song, empties the world.
void endLevel(GameState& state);

// Adds one to a usage counter: the key's entry in section "Counters" of
// "log.txt" in the working directory. A "log.txt" that is not a small
// configuration text (a folder, a pipe, a large or binary file, another
// program's log) is left alone and the count is not kept.
void countUsage(const char* key);
#define USAGE_LOG "log.txt"
#define USAGE_SECTION "Counters"

// Full-screen pictures of the menus, relative to the working directory.
#define TITLE_PICTURE "data/titlescreen.jpg"
#define CREDITS_PICTURE "data/creds.jpg"
#define LEVEL_SELECT_PICTURE "data/level-select.jpg"

// A 1024 x 768 menu picture, or, when it cannot be read, a screen-sized bitmap
// drawn by `drawFallback`. Null only when no bitmap can be created at all.
BITMAP* loadScreenPicture(const char* path, const std::function<void(BITMAP*)>& drawFallback);
// Fills `bmp` with a plain screen: the lines centred in the library's font.
void drawFallbackScreen(BITMAP* bmp, const std::vector<std::string>& lines);
void drawFallbackLevelSelect(BITMAP* bmp);
void showFullScreen(BITMAP* picture);

// The title screen ends on Escape, Enter, Space or any mouse button; the
// credits inside it on Enter, Space or a mouse button only.
bool titleLeaveKeyDown();
bool creditsLeaveKeyDown();

// The six rows of the level-select screen, top to bottom.
const int LEVEL_ROWS = 6;
const int LEVEL_ROW_HEIGHT = 128;
struct LevelEntry {
    const char* file;
    int levType;
    const char* title;
};
extern const LevelEntry LEVEL_TABLE[LEVEL_ROWS];

int hoveredRow(int mouseY);
// The level a left click at `mouseY` chooses, or null below the last row.
const LevelEntry* levelForClick(int mouseY);

// The level-select loop, one pass at a time, reading key[], mouse_y and mouse_b.
class LevelSelectScreen {
public:
    int previousRow;
    int currentRow;
    bool escapeSeen;

    LevelSelectScreen();
    // One pass of the loop. Returns true when the screen is done: `chosen` is
    // then the level file, or empty after Escape.
    bool pass(std::string& chosen);
};
