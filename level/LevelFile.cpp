#include "level/LevelFile.h"

#include <allegro.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/sound.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"

namespace {

const char* const LAYOUT_SECTION = "LevelLayout";
const char* const MONSTER_SECTION = "MonsterLayout";

// get_config_int's value of `key`. A number too large for an int would be
// wrapped silently by get_config_int (4294968320 reads as 1024), so the text
// is checked too and such a number keeps its true value, which the bounds
// check then refuses.
long long readLevelInt(const char* key, int fallback)
{
    const int value = get_config_int(LAYOUT_SECTION, key, fallback);
    const char* text = get_config_string(LAYOUT_SECTION, key, nullptr);
    if (text && *text) {
        errno = 0;
        const long long exact = std::strtoll(text, nullptr, 0);
        if (errno == ERANGE)
            return exact < 0 ? LLONG_MIN : LLONG_MAX;
        if (exact < INT_MIN || exact > INT_MAX)
            return exact;
    }
    return value;
}

LevelHeader readLevelHeader()
{
    const LevelHeader defaults = emptyLevelHeader();
    LevelHeader header;
    header.columns = readLevelInt("WIDTH", static_cast<int>(defaults.columns));
    header.width = readLevelInt("MAX_LEVEL_WIDTH", static_cast<int>(defaults.width));
    header.height = readLevelInt("MAX_LEVEL_HEIGHT", static_cast<int>(defaults.height));
    header.xStart = readLevelInt("PLAYER_XSTART", static_cast<int>(defaults.xStart));
    header.yStart = readLevelInt("PLAYER_YSTART", static_cast<int>(defaults.yStart));
    return header;
}

void applyLevelHeader(const LevelHeader& header)
{
    MAX_LEVEL_WIDTH = static_cast<int>(header.width);
    MAX_LEVEL_HEIGHT = static_cast<int>(header.height);
    PLAYER_XSTART = static_cast<int>(header.xStart);
    PLAYER_YSTART = static_cast<int>(header.yStart);
}

bool outside(long long value, long long low, long long high) { return value < low || value > high; }

// Spent monster letters (uppercase) are stored pending again (lowercase), so a
// saved level starts with all its start positions.
std::string columnText(const std::vector<char>& column)
{
    std::string text(column.begin(), column.end());
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace

LevelHeader emptyLevelHeader() { return {1, SCREEN_W, SCREEN_H, SCREEN_W / 2, SCREEN_H - 16}; }

std::string levelBoundsProblem(const LevelHeader& h)
{
    if (h.columns > LEVEL_MAX_COLUMNS)
        return "WIDTH " + std::to_string(h.columns) + " is more than " + std::to_string(LEVEL_MAX_COLUMNS) +
               " columns";
    if (h.columns < INT_MIN)
        return "WIDTH " + std::to_string(h.columns) + " is not a column count";
    if (outside(h.width, 1, LEVEL_MAX_PIXEL_WIDTH) || outside(h.height, 1, LEVEL_MAX_PIXEL_HEIGHT) ||
        h.width * h.height > LEVEL_MAX_PIXEL_AREA)
        return "level size " + std::to_string(h.width) + " x " + std::to_string(h.height) +
               " pixels is outside 1.." + std::to_string(LEVEL_MAX_PIXEL_WIDTH) + " x 1.." +
               std::to_string(LEVEL_MAX_PIXEL_HEIGHT) + " (at most " + std::to_string(LEVEL_MAX_PIXEL_AREA) +
               " pixels)";
    if (outside(h.xStart, -LEVEL_MAX_START_X, LEVEL_MAX_START_X) ||
        outside(h.yStart, -LEVEL_MAX_START_Y, LEVEL_MAX_START_Y))
        return "player start " + std::to_string(h.xStart) + ", " + std::to_string(h.yStart) +
               " is outside -" + std::to_string(LEVEL_MAX_START_X) + ".." + std::to_string(LEVEL_MAX_START_X) +
               ", -" + std::to_string(LEVEL_MAX_START_Y) + ".." + std::to_string(LEVEL_MAX_START_Y);
    return "";
}

std::string columnKey(int column)
{
    char key[16];
    std::snprintf(key, sizeof key, "c%x", static_cast<unsigned>(column));
    return key;
}

bool levelFileHolds(const Map& map, const std::string& fileName)
{
    if (fileName.empty())
        return false;
    set_config_file(fileName.c_str());
    const int columns = static_cast<int>(map.layout.size());
    bool same = get_config_int(LAYOUT_SECTION, "WIDTH", -1) == columns &&
                get_config_int(LAYOUT_SECTION, "MAX_LEVEL_WIDTH", -1) == MAX_LEVEL_WIDTH &&
                get_config_int(LAYOUT_SECTION, "MAX_LEVEL_HEIGHT", -1) == MAX_LEVEL_HEIGHT &&
                get_config_int(LAYOUT_SECTION, "PLAYER_XSTART", INT_MIN) == PLAYER_XSTART &&
                get_config_int(LAYOUT_SECTION, "PLAYER_YSTART", INT_MIN) == PLAYER_YSTART;
    // Allegro reads an empty value as missing, so an empty column compares
    // equal to an absent key: both read back as the same default column.
    for (int i = 0; same && i < columns; ++i) {
        const char* text = get_config_string(LAYOUT_SECTION, columnKey(i).c_str(), nullptr);
        same = columnText(map.layout[i]) == (text ? text : "");
    }
    set_config_file("");
    return same;
}

void writeLevelFile(const Map& map, const std::string& fileName, const std::string& spawnPoints)
{
    // Allegro loads what the file holds now: keys this save does not set, such
    // as columns beyond a shrunken WIDTH, stay in the file.
    set_config_file(fileName.c_str());
    const int columns = static_cast<int>(map.layout.size());
    set_config_int(LAYOUT_SECTION, "WIDTH", columns);
    set_config_int(LAYOUT_SECTION, "MAX_LEVEL_WIDTH", MAX_LEVEL_WIDTH);
    set_config_int(LAYOUT_SECTION, "MAX_LEVEL_HEIGHT", MAX_LEVEL_HEIGHT);
    set_config_int(LAYOUT_SECTION, "PLAYER_XSTART", PLAYER_XSTART);
    set_config_int(LAYOUT_SECTION, "PLAYER_YSTART", PLAYER_YSTART);
    for (int i = 0; i < columns; ++i)
        set_config_string(LAYOUT_SECTION, columnKey(i).c_str(), columnText(map.layout[i]).c_str());
    set_config_string(MONSTER_SECTION, "Spawn_Points", spawnPoints.c_str());
    set_config_file(""); // writes the file
}

void readLevelFile(const std::string& fileName, Map& map)
{
    set_config_file(fileName.c_str());
    LevelHeader header = readLevelHeader();
    bool readColumns = true;
    const std::string problem = levelBoundsProblem(header);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s; read as an empty level\n", fileName.c_str(), problem.c_str());
        header = emptyLevelHeader();
        readColumns = false;
    }
    applyLevelHeader(header);

    map.layout.clear();
    if (!recreateLevelBitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT)) {
        std::fprintf(stderr, "%s: not enough memory for a %d x %d level; read as an empty level\n",
                     fileName.c_str(), MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
        header = emptyLevelHeader();
        applyLevelHeader(header);
        readColumns = false;
    }

    for (long long j = 0; j < header.columns; ++j) {
        sound.playQueuedSounds(); // keeps the music streaming while a large level loads
        map.layout.emplace_back();
        std::fputs(LOAD_TRACE_LINE "\n", stdout);
        const char* text = readColumns
            ? get_config_string(LAYOUT_SECTION, columnKey(static_cast<int>(j)).c_str(), DEFAULT_COLUMN_TEXT)
            : DEFAULT_COLUMN_TEXT;
        map.layout.back().assign(text, text + std::strlen(text));
    }
    set_config_file("");
}
