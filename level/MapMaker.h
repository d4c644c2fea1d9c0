#pragma once
// Reads and writes level files, and is the in-game level editor.
//
// A level file is an Allegro configuration file: section "LevelLayout" holds
// "WIDTH" (the number of columns), "MAX_LEVEL_WIDTH", "MAX_LEVEL_HEIGHT",
// "PLAYER_XSTART", "PLAYER_YSTART" and one key per column, "c" and the column
// number in lowercase hex ("c0" ... "cbf"), whose value lists the column's
// cells from the bottom row up. Section "MonsterLayout" holds "Spawn_Points",
// written empty and never read.
#include <string>
#include <vector>

class Map;
class GameState;
class BasicEnemy;

// The largest level the reader accepts. Real levels are a few thousand pixels
// wide and about 1500 high; a file beyond these limits is damaged or
// hand-edited, and the back buffer it asks for would not fit in memory.
const int LEVEL_MAX_PIXEL_WIDTH = 65536;            // 4096 columns of cells
const int LEVEL_MAX_PIXEL_HEIGHT = 16384;           // 1024 rows of cells
const long long LEVEL_MAX_PIXEL_AREA = 1LL << 28;   // a 512 MiB back buffer at 16 bits
const int LEVEL_MAX_COLUMNS = 65536;                // "WIDTH"
// The hero's start may lie outside the level, but not farther away than one
// level size: actors pad the grid up to where they stand.
const int LEVEL_MAX_START_X = LEVEL_MAX_PIXEL_WIDTH;   // |PLAYER_XSTART|
const int LEVEL_MAX_START_Y = LEVEL_MAX_PIXEL_HEIGHT;  // |PLAYER_YSTART|

// The column a level file gives for a missing or empty column key: nothing at
// the bottom, a disco ball start above it and a sparkler start above that.
#define DEFAULT_COLUMN_TEXT "fts"
#define LOAD_TRACE_LINE "pushed back, about to get column to look for"

// The five numbers at the head of a level file, as written in the file (a
// number too large for an int keeps its true value here).
struct LevelHeader {
    long long columns;
    long long width;
    long long height;
    long long xStart;
    long long yStart;
};

// What a missing or unreadable level file gives: one column, a level the size
// of the screen, the hero at the middle of its width, 16 pixels above its bottom.
LevelHeader emptyLevelHeader();
// Why a header is outside the reader's limits, or empty when it is within them.
std::string levelBoundsProblem(const LevelHeader& header);
// The key of column `column`: "c" and the number in lowercase hex.
std::string columnKey(int column);

// Replaces db by a new back buffer of width x height pixels. When memory
// cannot hold it, db becomes a screen-sized bitmap instead and the result is
// false; db is never left null while a screen-sized bitmap can be had.
bool recreateLevelBitmap(int width, int height);

// How the editor's prompts wait for one key: Allegro's readkey in the game
// (scan code in the high byte, character in the low byte). Tests put a reader
// of scripted keys here.
extern int (*g_editorReadKey)();

// Does the level file `fileName` hold exactly what saveMap writes for `map`
// and the level globals? This is how the editor knows that a save reached
// the disk: Allegro's writer does not say when it fails.
bool levelFileHolds(Map& map, const std::string& fileName);

// A level size typed at the editor's width or height prompt, in pixels, or -1
// when the text is not a whole positive number (a trailing Enter is allowed).
long long typedLevelSize(const std::string& typed);

// The cell of the level under a point of the screen, and whether it is a cell
// the grid can hold (rows and columns below 0 cannot be stored).
struct EditorCell {
    int col;
    int row;
    bool storable() const { return col >= 0 && row >= 0; }
};
EditorCell cellUnderMouse(const GameState& state);

class MapMaker {
public:
    int anchorCol = 5;
    int anchorRow = 5;
    std::string fileName;
    char insertChar = '_';
    bool showStart = false;
    bool editorPaused = false;
    std::vector<BasicEnemy*> spawnList;

    MapMaker();
    ~MapMaker();
    void update(GameState& state, Map& map);
    void saveMap(Map& map, std::string fileName);
    void loadMap(std::string fileName, Map& map);

private:
    void drawAnchor(const GameState& state);
    void drawCursor(const GameState& state, EditorCell cell);
    void paintCell(Map& map, EditorCell cell);
    void paintRectangle(Map& map, EditorCell cell, char c);
    void saveFromPrompt(Map& map);
    void openFromPrompt(GameState& state, Map& map);
    void chooseInsertMode();
    void drawStartMarker(const GameState& state);
    void resizeFromPrompt(GameState& state, bool height);
    void toggleEditorPause(Map& map);
    std::string readPromptText(const char* label, bool showClock, size_t maxKeys);
};

// Writes a message on the bottom line of the screen: pink on black.
void showEditorMessage(const std::string& text);
