// libFuzzer target for the level reader alone: any bytes, written as a level
// file, are read into the cell grid and the level globals the way a level
// starts, but without the level-sized back buffer or any drawing, so the
// target runs thousands of inputs a second. What reads must be something the
// game can use, and the editor must be able to save it:
//   - the column count, the level size and the hero's start lie within the
//     reader's limits, and every column holds at least one cell;
//   - saved with the editor's writer into a new file, the level is what
//     levelFileHolds accepts (the editor's proof that a save reached the
//     disk), and reads back as the same grid and globals (with spent enemy
//     letters stored pending again, as every save stores them). Only levels
//     of up to 256 columns are saved: a short file that asks for thousands
//     of default columns would make every input a large save, and the
//     writer treats every column alike.
// Allegro starts without a display (its configuration routines need none).
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "level/LevelFile.h"
#include "level/Map.h"
#include "tools/fuzz/FuzzInputs.h"

namespace {

const char* const LEVEL_FILE = "level.lvl";
const char* const SAVED_FILE = "saved.lvl";
const size_t SAVED_COLUMNS_AT_MOST = 256;

void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "level reader: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// The reader's budget for the back buffer, as if memory were plentiful: the
// bounds check before it already refuses what could never fit.
bool noBackBuffer(int, int) { return true; }

struct ReadLevel {
    std::vector<std::vector<char>> layout;
    int width, height, xStart, yStart;
};

ReadLevel readLevel(const char* fileName)
{
    Map map;
    readLevelFile(fileName, map, noBackBuffer);
    return {map.layout, MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT, PLAYER_XSTART, PLAYER_YSTART};
}

// A spent enemy letter is saved as its pending one, a taken checkpoint as
// one not taken.
std::vector<std::vector<char>> asSaved(std::vector<std::vector<char>> layout)
{
    for (auto& column : layout)
        for (char& cell : column) {
            if (cell >= 'A' && cell <= 'Z')
                cell = static_cast<char>(cell - 'A' + 'a');
            else if (cell == CELL_CHECKPOINT_TAKEN)
                cell = CELL_CHECKPOINT;
        }
    return layout;
}

std::string describe(const ReadLevel& level)
{
    return std::to_string(level.layout.size()) + " columns, " + std::to_string(level.width) + " x " +
           std::to_string(level.height) + " pixels, start " + std::to_string(level.xStart) + ", " +
           std::to_string(level.yStart);
}

void checkUsable(const ReadLevel& level)
{
    const LevelHeader header = {static_cast<long long>(level.layout.size()), level.width, level.height,
                                level.xStart, level.yStart};
    const std::string problem = levelBoundsProblem(header);
    if (!problem.empty())
        fail("a level outside the reader's limits", problem);
    for (const auto& column : level.layout)
        if (column.empty())
            fail("an empty column", describe(level));
}

void checkSavesAndReadsBack(const ReadLevel& level)
{
    Map map;
    map.layout = level.layout;
    std::remove(SAVED_FILE);
    writeLevelFile(map, SAVED_FILE, "");
    if (!levelFileHolds(map, SAVED_FILE))
        fail("the editor's check refuses a level the writer just saved", describe(level));
    const ReadLevel again = readLevel(SAVED_FILE);
    if (again.layout != asSaved(level.layout) || again.width != level.width || again.height != level.height ||
        again.xStart != level.xStart || again.yStart != level.yStart)
        fail("a saved level reads back as another", describe(level) + " -> " + describe(again));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    makeInputPathsAbsolute(*argc, *argv);
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterScratchDir("brasselwick-layout-fuzz");
    if (!writeInputFile(LEVEL_FILE, data, size))
        std::abort();
    const ReadLevel level = readLevel(LEVEL_FILE);
    checkUsable(level);
    if (level.layout.size() <= SAVED_COLUMNS_AT_MOST)
        checkSavesAndReadsBack(level);
    return 0;
}
