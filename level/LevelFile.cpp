#include "level/LevelFile.h"

#include <allegro.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "audio/sound.h"
#include "level/Map.h"
#include "platform/ConfigBytes.h"
#include "platform/ConfigText.h"
#include "platform/ScreenBitmaps.h"
#include "platform/WholeFile.h"

namespace {

const char* const LAYOUT_SECTION = "LevelLayout";
const char* const MONSTER_SECTION = "MonsterLayout";
const char* const HINTS_SECTION = "Hints";
const char* const TITLE_KEY = "TITLE";

std::string folderOf(const std::string& fileName)
{
    const size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : fileName.substr(0, slash);
}

// Saves `bytes` as the level file `fileName`, whole (see WholeFile.h): an
// editor stopped in the middle of a save leaves the old level or the new one.
// The old file's permissions are kept. A level reached through a link
// becomes a file of its own in the link's place, so a shipped level linked
// into a player's folder stays as shipped. In a read-only folder, where no
// temporary file can be made, the file is written in place as Allegro's
// writer does; like Allegro's, a write that fails leaves the file as it is.
void saveLevelBytes(const std::string& fileName, const std::string& bytes)
{
    struct stat old;
    const bool exists = stat(fileName.c_str(), &old) == 0;
    if (exists && access(fileName.c_str(), W_OK) != 0)
        return; // a level made read-only stays as it is, as Allegro's writer leaves it
    if (access(folderOf(fileName).c_str(), W_OK) == 0) {
        replaceFileWhole(fileName, bytes, exists ? (old.st_mode & 07777) : 0644, LEVEL_SAVING_SUFFIX);
        return;
    }
    FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The column a key such as "c1f" names, or -1 for any other key.
int columnOfKey(const std::string& key)
{
    if (key.size() < 2 || key.size() > 9 || (key[0] != 'c' && key[0] != 'C'))
        return -1;
    for (size_t i = 1; i < key.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(key[i])))
            return -1;
    const long column = std::strtol(key.c_str() + 1, nullptr, 16);
    return column < LEVEL_MAX_COLUMNS ? static_cast<int>(column) : -1;
}

// The "LevelLayout" keys of one level file, as Allegro's get_config_* calls
// give them. A file of plain text is read once into a table of the section,
// so a level of thousands of columns loads in one pass; anything else (a
// name Allegro reads as a datafile object, something that is not a regular
// file, characters beyond ASCII) is asked of Allegro key by key, with the
// file made the current configuration meanwhile. A file holding bytes that
// Allegro's reader misreads (see ConfigBytes.h) is given to it from memory
// instead, each such byte read as '?'; the file itself is left alone.
class LayoutKeys {
public:
    explicit LayoutKeys(const std::string& fileName)
    {
        std::string text;
        bool mended = false, refused = false;
        tabled = readPlainText(fileName, text, mended, refused);
        // Either way the configuration that was current is written out first.
        set_config_file(tabled || mended ? "" : fileName.c_str());
        if (tabled) {
            config = ConfigText::parse(text);
            table = config.sectionTable(LAYOUT_SECTION);
        } else if (mended) {
            set_config_data(text.data(), static_cast<int>(text.size()));
        }
    }
    ~LayoutKeys() { set_config_file(""); }
    LayoutKeys(const LayoutKeys&) = delete;
    LayoutKeys& operator=(const LayoutKeys&) = delete;

    // get_config_string: the first value of the key, with `fallback` for a
    // missing key or an empty value. `key` is in lower case.
    const char* string(const std::string& key, const char* fallback) const
    {
        if (!tabled)
            return get_config_string(LAYOUT_SECTION, key.c_str(), fallback);
        const auto found = table.find(key);
        return config.valueOr(found == table.end() ? -1 : found->second, fallback);
    }

    // The hints of the "Hints" section, by column: keys named as the
    // columns' keys, any other key ignored. A file only Allegro reads alike
    // is asked for the keys of the first `columns` columns.
    std::map<int, std::string> hints(long long columns) const
    {
        std::map<int, std::string> found;
        if (tabled) {
            for (const auto& entry : config.sectionTable(HINTS_SECTION)) {
                const int column = columnOfKey(entry.first);
                const char* text = config.valueOr(entry.second, nullptr);
                if (column >= 0 && text)
                    found[column] = text;
            }
            return found;
        }
        for (long long j = 0; j < columns && j < LEVEL_MAX_COLUMNS; ++j)
            if (const char* text = get_config_string(HINTS_SECTION, columnKey(static_cast<int>(j)).c_str(), nullptr))
                found[static_cast<int>(j)] = text;
        return found;
    }

    // get_config_int: the value read as a number, or `fallback`.
    int number(const std::string& key, int fallback) const
    {
        if (!tabled)
            return get_config_int(LAYOUT_SECTION, key.c_str(), fallback);
        const char* text = string(key, nullptr);
        return text ? configIntOf(text) : fallback;
    }

    // The bytes Allegro would read: nothing for a missing file, the whole of
    // a regular file. False when only Allegro itself reads the file alike;
    // `mended` when the bytes it would misread were replaced in `text`. A
    // file that is not a regular file of a level's size (a folder, a pipe, a
    // device) reads as a missing one, never handed to Allegro, with a line
    // on standard error; `refused` says so.
    static bool readPlainText(const std::string& fileName, std::string& text, bool& mended, bool& refused)
    {
        refused = false;
        if (fileName.find('#') != std::string::npos)
            return false;
        std::string why;
        switch (readRegularFile(fileName, LEVEL_MAX_FILE_BYTES, text, why)) {
        case FileRead::MISSING: return true;
        case FileRead::REFUSED:
            reportFileReadAsMissing(fileName, why);
            refused = true;
            return true;
        case FileRead::READ: break;
        }
        mended = replaceBytesAllegroMisreads(text);
        return ConfigText::isPlain(text);
    }

private:
    bool tabled = false;
    ConfigText config;
    std::unordered_map<std::string, int> table;
};

// The key's number as get_config_int reads it. A number too large for an int
// would be wrapped silently by get_config_int (4294968320 reads as 1024), so
// the text is checked too and such a number keeps its true value, which the
// bounds check then refuses.
long long readLevelInt(const LayoutKeys& keys, const char* key, int fallback)
{
    std::string lower = key;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int value = keys.number(lower, fallback);
    const char* text = keys.string(lower, nullptr);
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

LevelHeader readLevelHeader(const LayoutKeys& keys)
{
    const LevelHeader defaults = emptyLevelHeader();
    LevelHeader header;
    header.columns = readLevelInt(keys, "WIDTH", static_cast<int>(defaults.columns));
    header.width = readLevelInt(keys, "MAX_LEVEL_WIDTH", static_cast<int>(defaults.width));
    header.height = readLevelInt(keys, "MAX_LEVEL_HEIGHT", static_cast<int>(defaults.height));
    header.xStart = readLevelInt(keys, "PLAYER_XSTART", static_cast<int>(defaults.xStart));
    header.yStart = readLevelInt(keys, "PLAYER_YSTART", static_cast<int>(defaults.yStart));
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

// The level's name and hints as the writer stores them.
std::vector<std::pair<std::string, std::string>> hintValues(const Map& map)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& hint : map.hints)
        values.emplace_back(columnKey(hint.first), hint.second);
    return values;
}

// Spent monster letters (uppercase) are stored pending again (lowercase), and
// taken checkpoints untaken, so a saved level starts as new.
std::string columnText(const std::vector<char>& column)
{
    std::string text(column.begin(), column.end());
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == CELL_CHECKPOINT_TAKEN)
            c = CELL_CHECKPOINT;
    }
    return text;
}

// Writes the level key by key through Allegro's configuration routines, for
// the files that only Allegro itself reads alike.
void writeThroughAllegro(const Map& map, const std::string& fileName, const std::string& spawnPoints)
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
    if (!map.title.empty())
        set_config_string(LAYOUT_SECTION, TITLE_KEY, map.title.c_str());
    for (const auto& hint : hintValues(map))
        set_config_string(HINTS_SECTION, hint.first.c_str(), hint.second.c_str());
    set_config_string(MONSTER_SECTION, "Spawn_Points", spawnPoints.c_str());
    set_config_file(""); // writes the file
}

} // namespace

// The game's screen size, not SCREEN_W / SCREEN_H: the reader also runs
// without a screen (the level tools), where those read 0 x 0.
LevelHeader emptyLevelHeader() { return {1, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH / 2, SCREEN_HEIGHT - 16}; }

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
    const LayoutKeys keys(fileName);
    const int columns = static_cast<int>(map.layout.size());
    bool same = keys.number("width", -1) == columns && keys.number("max_level_width", -1) == MAX_LEVEL_WIDTH &&
                keys.number("max_level_height", -1) == MAX_LEVEL_HEIGHT &&
                keys.number("player_xstart", INT_MIN) == PLAYER_XSTART &&
                keys.number("player_ystart", INT_MIN) == PLAYER_YSTART;
    // Allegro reads an empty value as missing, so an empty column compares
    // equal to an absent key: both read back as the same default column.
    for (int i = 0; same && i < columns; ++i) {
        const char* text = keys.string(columnKey(i), nullptr);
        same = columnText(map.layout[i]) == (text ? text : "");
    }
    return same;
}

// What Allegro's set_config_file, set_config_int / set_config_string for
// each key and set_config_file("") write, in one pass over the file when it
// is plain text (the keys of a level of thousands of columns would each be
// looked up through the whole file otherwise).
void writeLevelFile(const Map& map, const std::string& fileName, const std::string& spawnPoints)
{
    const int columns = static_cast<int>(map.layout.size());
    std::string text;
    bool mended = false, refused = false;
    const bool plain = LayoutKeys::readPlainText(fileName, text, mended, refused);
    if (refused)
        return; // what stands under the name is not a level file: it is left as it is
    if (!plain) {
        // Allegro reads the file before it writes: the bytes it would misread
        // are mended on disk first.
        if (mended)
            saveLevelBytes(fileName, text);
        writeThroughAllegro(map, fileName, spawnPoints);
        return;
    }
    set_config_file(""); // writes out the configuration that was current
    std::vector<std::pair<std::string, std::string>> values = {
        {"WIDTH", std::to_string(columns)},
        {"MAX_LEVEL_WIDTH", std::to_string(MAX_LEVEL_WIDTH)},
        {"MAX_LEVEL_HEIGHT", std::to_string(MAX_LEVEL_HEIGHT)},
        {"PLAYER_XSTART", std::to_string(PLAYER_XSTART)},
        {"PLAYER_YSTART", std::to_string(PLAYER_YSTART)},
    };
    for (int i = 0; i < columns; ++i)
        values.emplace_back(columnKey(i), columnText(map.layout[i]));
    if (!map.title.empty())
        values.emplace_back(TITLE_KEY, map.title);
    ConfigText config = ConfigText::parse(text);
    config.setAll(LAYOUT_SECTION, values);
    const auto hints = hintValues(map);
    if (!hints.empty())
        config.setAll(HINTS_SECTION, hints);
    config.set(MONSTER_SECTION, "Spawn_Points", spawnPoints);
    saveLevelBytes(fileName, config.text());
}

void readLevelFile(const std::string& fileName, Map& map, BackBufferMaker makeBackBuffer)
{
    const LayoutKeys keys(fileName);
    LevelHeader header = readLevelHeader(keys);
    bool readColumns = true;
    const std::string problem = levelBoundsProblem(header);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s; read as an empty level\n", fileName.c_str(), problem.c_str());
        header = emptyLevelHeader();
        readColumns = false;
    }
    applyLevelHeader(header);

    map.layout.clear();
    map.title.clear();
    map.hints.clear();
    if (!makeBackBuffer(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT)) {
        std::fprintf(stderr, "%s: not enough memory for a %d x %d level; read as an empty level\n",
                     fileName.c_str(), MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
        header = emptyLevelHeader();
        applyLevelHeader(header);
        readColumns = false;
    }

    for (long long j = 0; j < header.columns; ++j) {
        sound.playQueuedSounds(); // keeps the music streaming while a large level loads
        map.layout.emplace_back();
        // kept: one trace line per column read, on standard output.
        std::fputs(LOAD_TRACE_LINE "\n", stdout);
        const char* text =
            readColumns ? keys.string(columnKey(static_cast<int>(j)), DEFAULT_COLUMN_TEXT) : DEFAULT_COLUMN_TEXT;
        map.layout.back().assign(text, text + std::strlen(text));
    }
    if (readColumns) {
        const char* title = keys.string("title", nullptr);
        map.title = title ? title : "";
        map.hints = keys.hints(header.columns);
    }
}

void removeUnfinishedLevelSaves(const std::string& folder)
{
    removeAbandonedTemporaryFiles(folder, std::string(".lvl") + LEVEL_SAVING_SUFFIX);
}
