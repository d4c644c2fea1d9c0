#pragma once
// The level file: an Allegro configuration file. Section "LevelLayout" holds
// "WIDTH" (the number of columns), "MAX_LEVEL_WIDTH", "MAX_LEVEL_HEIGHT",
// "PLAYER_XSTART", "PLAYER_YSTART" and one key per column, "c" and the column
// number in lowercase hex ("c0" ... "cbf"), whose value lists the column's
// cells from the bottom row up, and "TITLE", the level's name, where it has
// one. Section "Hints" holds the hints shown near their columns, keyed as the
// columns are; section "MonsterLayout" holds "Spawn_Points", written empty
// and never read. A level without a name or hints is written as before.
#include <cstddef>
#include <string>

#include "platform/ScreenBitmaps.h"

class Map;

// The largest level the reader accepts. Real levels are a few thousand pixels
// wide and about 1500 high; a file beyond these limits is damaged or
// hand-edited, and the back buffer it asks for would not fit in memory.
const int LEVEL_MAX_PIXEL_WIDTH = 65536;            // 4096 columns of cells
const int LEVEL_MAX_PIXEL_HEIGHT = 16384;           // 1024 rows of cells
const long long LEVEL_MAX_PIXEL_AREA = 1LL << 28;   // a 512 MiB back buffer at 16 bits
const int LEVEL_MAX_COLUMNS = 65536;                // "WIDTH"
// The largest level file read: the most columns, each of the most rows and
// its key, with room to spare. Anything larger reads as a missing file.
const std::size_t LEVEL_MAX_FILE_BYTES = std::size_t(96) << 20;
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

// Does the level file `fileName` hold exactly what saveMap writes for `map`
// and the level globals? This is how the editor knows that a save reached
// the disk: Allegro's writer does not say when it fails.
bool levelFileHolds(const Map& map, const std::string& fileName);

// Makes the level-sized back buffer; false when memory is short.
using BackBufferMaker = bool (*)(int width, int height);

// Reads the level file `fileName` into `map` and the level globals, and
// makes the back buffer the level's size with `makeBackBuffer` (the reader's
// own tools pass one that makes none). A missing file or key gives the
// reader's defaults; a header outside the limits, or a level too large for
// memory, reads as the empty level. One trace line per column read goes to
// standard output.
void readLevelFile(const std::string& fileName, Map& map, BackBufferMaker makeBackBuffer = recreateLevelBitmap);
// Writes `map` and the level globals to `fileName`, with `spawnPoints` as
// the "Spawn_Points" value; keys of the file that this write does not set stay.
void writeLevelFile(const Map& map, const std::string& fileName, const std::string& spawnPoints);

// The temporary file of a level save ("NAME.lvl" + this), which a killed
// save leaves behind.
#define LEVEL_SAVING_SUFFIX ".saving"
// At start-up: removes the temporary files that killed level saves left in
// `folder` (see removeAbandonedTemporaryFiles).
void removeUnfinishedLevelSaves(const std::string& folder);
