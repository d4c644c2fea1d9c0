#include <allegro.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/ImagePool.h"
#include "level/LevelFile.h"
#include "level/Map.h"
#include "platform/ConfigBytes.h"
#include "platform/ConfigText.h"
#include "platform/ScreenBitmaps.h"
#include "stage/MapMaker.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/FileText.h"
#include "tests/support/SmallDisk.h"

namespace {

// The reader prints this line once for each column it reads, so tests count columns by comparing
// the output with this text repeated. It must match the reader's text to the letter.
const std::string LOAD_TRACE = "pushed back, about to get column to look for\n";

// Turns each column's cells into a string, so that a failed comparison prints readable text and
// columns of different lengths compare directly.
std::vector<std::string> columnsOf(const Map& map)
{
    std::vector<std::string> columns;
    for (const auto& column : map.layout)
        columns.emplace_back(column.begin(), column.end());
    return columns;
}

// Replaces the whole layout. Only the columns change: the size and start globals that a save also
// writes must be set apart from this.
void setColumns(Map& map, const std::vector<std::string>& columns)
{
    map.layout.clear();
    for (const std::string& text : columns)
        map.layout.emplace_back(text.begin(), text.end());
}

std::string repeated(const std::string& line, size_t times)
{
    std::string all;
    for (size_t i = 0; i < times; ++i)
        all += line;
    return all;
}

// Value of a key in a written level file, read the way the game reads it;
// "<none>" when the key is absent or empty.
std::string keyInFile(const std::string& file, const char* section, const std::string& key)
{
    // Allegro has one current config file for the process. The value is copied into a std::string
    // before the file is switched again, because the pointer Allegro returns belongs to the config
    // data that the switch discards.
    set_config_file(file.c_str());
    std::string value = get_config_string(section, key.c_str(), "<none>");
    set_config_file("");
    return value;
}

class LevelFileTest : public ::testing::Test {
protected:
    // Also called by hand inside tests, between cases or between a save and a load, to wipe values
    // that an earlier step left behind and that would otherwise hide a missed write.
    void SetUp() override
    {
        // Values no level file in these tests holds, so every read is seen.
        MAX_LEVEL_WIDTH = 77;
        MAX_LEVEL_HEIGHT = 55;
        PLAYER_XSTART = 33;
        PLAYER_YSTART = 22;
    }
    // The pool outlives a single test, so without this release a later test would find pictures
    // already loaded; MakerLoadsTheLevelPicturesOnce starts by expecting its group to be unloaded.
    void TearDown() override { imagePool.release(); }

    // Reads `file` into `map`, returning what went to standard output and error.
    void load(MapMaker& maker, const std::string& file, Map& map, std::string& out, std::string& err)
    {
        // Both captures are ended before the caller checks anything, since googletest allows only
        // one open capture per stream at a time.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        maker.loadMap(file, map);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
    }
    // Returns what saveMap prints, which the tests expect to be the file name and a newline
    // whether or not the file could be written. Standard error is not captured here.
    std::string save(MapMaker& maker, Map& map, const std::string& file)
    {
        testing::internal::CaptureStdout();
        maker.saveMap(map, file);
        return testing::internal::GetCapturedStdout();
    }
};

// One row of the fixture table: a file and all that loading it must leave behind. Defaults apply
// key by key, not file by file: no_height.lvl keeps its own width 2048 and start 100, 200 while
// only the height falls back to the screen's 768.
struct LoadCase {
    const char* fixture; // under tests/fixtures/levels; null: no such file
    // Expected layout after loading. A column whose key is absent reads as "fts", so a file with
    // WIDTH 3 and no c1 gives three columns with "fts" in the middle. A WIDTH of zero or less
    // gives no columns and is not refused.
    std::vector<std::string> columns;
    // Expected globals, with db the same size as the level. The limits act on the product as well
    // as on each side: 65536 x 4096 is accepted, being 2^28 pixels, but 65536 x 16384 is refused
    // although neither side alone is too long.
    int width, height, xStart, yStart;
    // A refused file must read exactly like a missing one: one "fts" column at the default size
    // and start, with none of its own values kept.
    const char* refusal; // part of the one line on standard error; null: nothing written there
};

// The screen is 1024 x 768 in the tests, so the defaults of a missing file
// are a 1024 x 768 level with the hero at 512, 752.
const LoadCase LOAD_CASES[] = {
    {nullptr, {"fts"}, 1024, 768, 512, 752, nullptr},
    {"not_a_level.lvl", {"fts"}, 1024, 768, 512, 752, nullptr},
    {"no_keys.lvl", {"_e"}, 1024, 768, 512, 752, nullptr},
    {"no_height.lvl", {"__", "_m"}, 2048, 768, 100, 200, nullptr},
    {"width3_gap.lvl", {"_..", "fts", "_m"}, 3072, 1536, 512, 752, nullptr},
    // Bytes Allegro's reader hangs on, in a comment: read around them.
    {"hang_bytes.lvl", {"_..", "fts", "_m"}, 3072, 1536, 512, 752, nullptr},
    {"empty_column.lvl", {"fts", "_", "fts"}, 3072, 1536, 512, 752, nullptr},
    {"uppercase.lvl", {"_ZxAe", "MNo"}, 3072, 1536, 512, 752, nullptr},
    {"width_zero.lvl", {}, 2000, 1000, 30, 40, nullptr},
    {"width_negative.lvl", {}, 2000, 1000, -30, -40, nullptr},
    // Allegro reads a value that is not a number as 0.
    {"non_numeric_width.lvl", {}, 2000, 1000, 0, 40, nullptr},
    {"smallest_accepted.lvl", {"a", "b", "c"}, 1, 1, 0, 0, nullptr},
    {"largest_accepted.lvl", {"_", "__", "___"}, 65536, 4096, -65536, 16384, nullptr},
    // Outside the limits: read as the empty file.
    {"non_numeric_size.lvl", {"fts"}, 1024, 768, 512, 752, "level size 0 x 1000 pixels"},
    {"zero_size.lvl", {"fts"}, 1024, 768, 512, 752, "level size 0 x 1536 pixels"},
    {"negative_size.lvl", {"fts"}, 1024, 768, 512, 752, "level size 3072 x -1536 pixels"},
    {"too_wide.lvl", {"fts"}, 1024, 768, 512, 752, "level size 65537 x 1536 pixels"},
    {"too_tall.lvl", {"fts"}, 1024, 768, 512, 752, "level size 3072 x 16385 pixels"},
    {"too_large_area.lvl", {"fts"}, 1024, 768, 512, 752, "level size 65536 x 16384 pixels"},
    {"wrapping_size.lvl", {"fts"}, 1024, 768, 512, 752, "level size 4294968320 x 1536 pixels"},
    {"too_many_columns.lvl", {"fts"}, 1024, 768, 512, 752, "WIDTH 65537 is more than 65536 columns"},
    {"overflowing_width.lvl", {"fts"}, 1024, 768, 512, 752, "WIDTH 9223372036854775807"},
    {"far_start.lvl", {"fts"}, 1024, 768, 512, 752, "player start 2000000000, 752"},
};

// Runs every row of the table through MapMaker in one test body, so anything the fixture normally
// resets between tests has to be reset inside the loop.
TEST_F(LevelFileTest, ReadsEachFixtureAsTheGameDoes)
{
    for (const LoadCase& c : LOAD_CASES) {
        SCOPED_TRACE(c.fixture ? c.fixture : "missing file");
        ScopedTempCwd cwd;
        std::string file = "Levels/none.lvl";
        std::string before;
        if (c.fixture) {
            file = "level.lvl";
            // The bytes are kept so that the end of the loop can show that loading left the file
            // as it was. The check for emptiness stops a misnamed fixture from passing as a file
            // without keys.
            before = readFile(repoPath(std::string("tests/fixtures/levels/") + c.fixture));
            ASSERT_FALSE(before.empty());
            writeFile(file, before);
        }
        // Without this, a case expecting 1024 x 768 could pass on values left by the case before
        // it, even if the reader had set nothing.
        SetUp();
        Map map; // 4 columns of tiles at the test's 77-pixel width
        // The map starts with seven columns of 'x', so a reader that appended to the layout, or
        // left old columns in it, would fail the comparison below.
        map.layout.assign(7, std::vector<char>(3, 'x'));
        MapMaker maker;
        std::string out, err;
        load(maker, file, map, out, err);

        EXPECT_EQ(columnsOf(map), c.columns);
        EXPECT_EQ(MAX_LEVEL_WIDTH, c.width);
        EXPECT_EQ(MAX_LEVEL_HEIGHT, c.height);
        EXPECT_EQ(PLAYER_XSTART, c.xStart);
        EXPECT_EQ(PLAYER_YSTART, c.yStart);
        // A fatal check, because the next two lines follow the pointer.
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->w, c.width);
        EXPECT_EQ(db->h, c.height);
        EXPECT_EQ(out, repeated(LOAD_TRACE, c.columns.size()));
        if (c.refusal) {
            EXPECT_NE(err.find(c.refusal), std::string::npos) << err;
            // rfind with position 0 can match only at the start, so this asks that the message
            // begin with the file name and a colon. The count after it asks for exactly one line.
            EXPECT_EQ(err.rfind(file + ": ", 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else {
            EXPECT_EQ(err, "");
        }
        if (c.fixture)
            EXPECT_EQ(readFile(file), before) << "reading must not change the file";
        else
            EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// What the level reader gave when it asked Allegro for every key, one
// get_config_* call each: the header, checked against the limits, then the
// columns.
struct AllegroReading {
    std::vector<std::string> columns;
    int width, height, xStart, yStart;
};

// Returns the value Allegro gives, except where the text does not fit an int: then the exact
// number is returned so that the limits check can refuse it. For 4294968320, which is 2^32 + 1024,
// a cut to 32 bits would leave 1024, a size that looks acceptable. Base 0 makes strtoll take 0x4
// as 4 and 0640 as octal 416.
long long allegroLevelInt(const char* key, int fallback)
{
    const int value = get_config_int("LevelLayout", key, fallback);
    const char* text = get_config_string("LevelLayout", key, nullptr);
    if (text && *text) {
        errno = 0;
        const long long exact = std::strtoll(text, nullptr, 0);
        // strtoll reports a number beyond long long only through errno, which is why errno is
        // cleared first. The result is pinned to the end of the range on the side of its sign, so
        // it still fails the limits.
        if (errno == ERANGE)
            return exact < 0 ? LLONG_MIN : LLONG_MAX;
        if (exact < INT_MIN || exact > INT_MAX)
            return exact;
    }
    return value;
}

// The expected reading for a file, built without touching the level globals, so it can be taken
// before readLevelFile runs and compared afterwards. It relies on a screen being set, as the
// defaults come from SCREEN_W and SCREEN_H.
AllegroReading readWithAllegro(const std::string& file)
{
    set_config_file(file.c_str());
    LevelHeader header = {allegroLevelInt("WIDTH", 1), allegroLevelInt("MAX_LEVEL_WIDTH", SCREEN_W),
              allegroLevelInt("MAX_LEVEL_HEIGHT", SCREEN_H), allegroLevelInt("PLAYER_XSTART", SCREEN_W / 2),
              allegroLevelInt("PLAYER_YSTART", SCREEN_H - 16)};
    // levelBoundsProblem returns an empty text when the header is acceptable. The check comes
    // while the numbers are still long long; after the casts to int below, an oversized value
    // could pass as a small one.
    const bool refused = !levelBoundsProblem(header).empty();
    if (refused)
        header = emptyLevelHeader();
    AllegroReading reading{{},
                           static_cast<int>(header.width),
                           static_cast<int>(header.height),
                           static_cast<int>(header.xStart),
                           static_cast<int>(header.yStart)};
    // The loop runs over the header's column count, which is that of the empty level after a
    // refusal. A refused file may still hold a c0 key, so "fts" is used outright then instead of
    // asking Allegro for it.
    for (long long j = 0; j < header.columns; ++j)
        reading.columns.push_back(refused ? "fts"
                                          : get_config_string("LevelLayout", columnKey(static_cast<int>(j)).c_str(),
                                                              "fts"));
    set_config_file("");
    return reading;
}

// A file holding bytes Allegro's reader misreads is compared with what Allegro
// reads from a copy with each such byte made '?', as the game reads it.
void expectReadAsAllegroReadsIt(const std::string& file)
{
    // Only this copy in memory is mended. The file itself keeps its odd bytes, and readLevelFile
    // is given that original further down.
    std::string text = readFile(file);
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's copy.
    const std::string mendedCopy =
        (std::filesystem::temp_directory_path() / ("brasselwick-mended-" + std::to_string(getpid()) + ".lvl")).string();
    const bool mended = replaceBytesAllegroMisreads(text);
    if (mended)
        writeFile(mendedCopy, text);
    const AllegroReading expected = readWithAllegro(mended ? mendedCopy : file);
    if (mended)
        std::remove(mendedCopy.c_str());
    Map map;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    readLevelFile(file, map);
    const std::string out = testing::internal::GetCapturedStdout();
    // Ends the capture and drops the text. Refusal messages are checked against the fixture table;
    // here only the resulting level matters.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(columnsOf(map), expected.columns);
    EXPECT_EQ(MAX_LEVEL_WIDTH, expected.width);
    EXPECT_EQ(MAX_LEVEL_HEIGHT, expected.height);
    EXPECT_EQ(PLAYER_XSTART, expected.xStart);
    EXPECT_EQ(PLAYER_YSTART, expected.yStart);
    EXPECT_EQ(out, repeated(LOAD_TRACE, expected.columns.size()));
}

// A small level file as a person might edit one: keys in any case, repeated
// and misspelt, sections repeated, comments, odd spacing and line ends, and
// now and then a character beyond ASCII (which Allegro decodes as UTF-8).
std::string generatedLevel(std::mt19937& random)
{
    // The lines aim at the parser's choices: the same key in two spellings, hexadecimal and octal
    // numbers, a key with no value, a commented-out key, names that are nearly column keys (c0x,
    // "c 2"), a two-byte UTF-8 letter, and a lone 0x80 byte that is not valid UTF-8.
    const char* const lines[] = {"[LevelLayout]", "[levellayout]", "[MonsterLayout]", "[Other]", "WIDTH = 5",
                                 "width=3", "WIDTH = 0x4", "MAX_LEVEL_WIDTH = 800", "max_level_width = 0640",
                                 "MAX_LEVEL_HEIGHT = 480", "PLAYER_XSTART = -20", "PLAYER_YSTART=  300  ",
                                 "c0 = __e", "C0 = mm", "c1 =", "c2 = ..#..", "C3 = >%", "c4 = \xc3\xa4_",
                                 "# c1 = no", "c0x = 1", "c 2 = split", "\tc3\t=\t_.m\t", "c4=o\x80o",
                                 "Spawn_Points ="};
    // Line ends are mixed within one file, so the reader must agree with Allegro on where a line
    // stops, including at a bare carriage return.
    const char* const ends[] = {"\n", "\r\n", "\r", "\n\r"};
    std::string text;
    // Draws 0 to 13 lines, so an empty file turns up too.
    for (int n = static_cast<int>(random() % 14); n > 0; --n)
        text += std::string(lines[random() % (sizeof lines / sizeof *lines)]) + ends[random() % 4];
    return text;
}

// The one pass over the file gives what Allegro's get_config_* calls gave,
// for the game's levels, the reader's fixtures and generated files.
TEST_F(LevelFileTest, ReadsEveryFileAsAllegrosCallsDo)
{
    std::vector<std::string> files;
    for (const char* folder : {"Levels", "tests/fixtures/levels"})
        for (const auto& entry : std::filesystem::directory_iterator(repoPath(folder)))
            if (entry.path().extension() == ".lvl")
                files.push_back(entry.path().string());
    // Guards against passing with nothing tested if a folder is emptied or the extension changes.
    ASSERT_GE(files.size(), 20u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        expectReadAsAllegroReadsIt(file);
    }
    ScopedTempCwd cwd;
    // A fixed seed repeats the same sequence on each run, so a failing file comes back when the
    // test is run again. The trace below prints its text.
    std::mt19937 random(99);
    for (int i = 0; i < 500; ++i) {
        const std::string text = generatedLevel(random);
        writeFile("level.lvl", text);
        SCOPED_TRACE(text);
        expectReadAsAllegroReadsIt("level.lvl");
        // One differing file is enough to work from; going on could print hundreds of similar
        // failures.
        if (HasFailure())
            return;
    }
}

// What the writer wrote when it set every key through Allegro's routines.
void writeWithAllegro(const Map& map, const std::string& file, const std::string& spawnPoints)
{
    set_config_file(file.c_str());
    set_config_int("LevelLayout", "WIDTH", static_cast<int>(map.layout.size()));
    set_config_int("LevelLayout", "MAX_LEVEL_WIDTH", MAX_LEVEL_WIDTH);
    set_config_int("LevelLayout", "MAX_LEVEL_HEIGHT", MAX_LEVEL_HEIGHT);
    set_config_int("LevelLayout", "PLAYER_XSTART", PLAYER_XSTART);
    set_config_int("LevelLayout", "PLAYER_YSTART", PLAYER_YSTART);
    // Letters A to Z are stored in lower case and other characters pass unchanged. An empty column
    // becomes an empty value, for which Allegro removes the key instead of storing it.
    for (size_t i = 0; i < map.layout.size(); ++i) {
        std::string text(map.layout[i].begin(), map.layout[i].end());
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        set_config_string("LevelLayout", columnKey(static_cast<int>(i)).c_str(), text.c_str());
    }
    set_config_string("MonsterLayout", "Spawn_Points", spawnPoints.c_str());
    // Allegro keeps changes in memory until they are flushed. Switching to another config file
    // writes them out, and without it the caller would compare a file that was never updated.
    set_config_file("");
}

// The one pass of the writer leaves what Allegro's routines left, over any
// file: keys replaced where they stand, empty columns taken out, new keys
// after the section's first run, sections added at the end.
TEST_F(LevelFileTest, WritesWhatAllegrosRoutinesWrote)
{
    ScopedTempCwd cwd;
    std::mt19937 random(31);
    // Placed between two generated halves, these make sections reappear or end midway, which tests
    // where new keys go when a section occurs more than once.
    const char* const extra[] = {"", "\n", "[LevelLayout]\n", "[MonsterLayout]\nSpawn_Points = old\n",
                                 "\n[Other]\nkept = yes\n"};
    for (int i = 0; i < 2000; ++i) {
        // One run in twenty, 100 of the 2000, starts with no file at all, so creating a file is
        // compared as well as changing one.
        const bool noFile = i % 20 == 0;
        const std::string before = generatedLevel(random) + extra[random() % 5] + generatedLevel(random);
        Map map;
        for (int c = static_cast<int>(random() % 14); c > 0; --c) {
            std::string column;
            // Gives 0 to 4 cells, so empty columns are common. The literal has 11 characters and
            // the index stays within 0 to 10, which keeps its closing null out of the column.
            for (int r = static_cast<int>(random() % 5); r > 0; --r)
                column += "_.>%emAaZzt"[random() % 11];
            map.layout.emplace_back(column.begin(), column.end());
        }
        // Ranges from -100 to 4899. The writer is expected to store a negative width as it stands;
        // limits are the reader's concern.
        MAX_LEVEL_WIDTH = static_cast<int>(random() % 5000) - 100;
        PLAYER_XSTART = static_cast<int>(random() % 100);
        const std::string spawn = random() % 4 == 0 ? "x1" : "";
        // Removes the results of the previous run, without which the runs meant to start with no
        // file would start from old ones.
        std::remove("ours.lvl");
        std::remove("allegro.lvl");
        if (!noFile) {
            writeFile("ours.lvl", before);
            writeFile("allegro.lvl", before);
        }
        // Both writers get the same map, globals and starting bytes, and the files are then
        // compared whole, so spacing, line ends and key order count too.
        writeLevelFile(map, "ours.lvl", spawn);
        writeWithAllegro(map, "allegro.lvl", spawn);
        ASSERT_EQ(readFile("ours.lvl"), readFile("allegro.lvl")) << "over:\n" << (noFile ? "(no file)" : before);
    }
}

TEST_F(LevelFileTest, DirectoryNamedAsLevelReadsAsEmptyFile)
{
    ScopedTempCwd cwd;
    // The path exists but cannot be read as a file, a different failure from a missing name. It
    // must still end in the same default level.
    std::filesystem::create_directories("Levels/folder.lvl");
    Map map;
    MapMaker maker;
    std::string out, err;
    load(maker, "Levels/folder.lvl", map, out, err);
    EXPECT_EQ(columnsOf(map), std::vector<std::string>{"fts"});
    EXPECT_EQ(MAX_LEVEL_WIDTH, 1024);
    EXPECT_EQ(MAX_LEVEL_HEIGHT, 768);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->w, 1024);
}

// A pipe, a device or a folder under a level's name is no level: it reads
// at once as the empty level (a pipe used to be waited on for ever, a link
// to /dev/zero read until memory ran out), one line on standard error says
// so, and a save leaves it as it is.
TEST_F(LevelFileTest, ALevelThatIsNoFileReadsAsEmptyAndASaveLeavesIt)
{
    const struct {
        const char* what;
        void (*make)();
        const char* said;
    } cases[] = {
        {"a folder", [] { ASSERT_EQ(mkdir("odd.lvl", 0755), 0); }, "odd.lvl: a folder, not a file; read as missing\n"},
        {"a pipe", [] { ASSERT_EQ(mkfifo("odd.lvl", 0644), 0); }, "odd.lvl: a pipe, not a file; read as missing\n"},
        {"a link to /dev/zero", [] { ASSERT_EQ(symlink("/dev/zero", "odd.lvl"), 0); },
         "odd.lvl: a device, not a file; read as missing\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempCwd cwd;
        c.make();
        struct stat before;
        ASSERT_EQ(lstat("odd.lvl", &before), 0);
        Map map;
        MapMaker maker;
        std::string out, err;
        load(maker, "odd.lvl", map, out, err);
        EXPECT_EQ(columnsOf(map), std::vector<std::string>{"fts"});
        EXPECT_EQ(MAX_LEVEL_WIDTH, 1024);
        EXPECT_EQ(err, c.said);
        setColumns(map, {"_", "__"});
        testing::internal::CaptureStderr();
        writeLevelFile(map, "odd.lvl", "");
        testing::internal::GetCapturedStderr();
        struct stat after;
        ASSERT_EQ(lstat("odd.lvl", &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

// What a killed save left (NAME.lvl.saving) goes at the next start; a save
// that another copy of the editor is making now, and files of other names,
// stay.
TEST_F(LevelFileTest, TheStartRemovesWhatKilledSavesLeft)
{
    ScopedTempCwd cwd;
    const struct {
        const char* name;
        bool old;
        bool stays;
    } files[] = {
        {"rock_9.lvl.saving", true, false},
        {"mine.lvl.saving", true, false},
        {"now.lvl.saving", false, true}, // being written by another copy
        {"notes.saving", true, true},
        {"rock_9.lvl", true, true},
    };
    for (const auto& f : files) {
        writeFile(f.name, "[LevelLayout]\nWIDTH = 1\n");
        if (f.old) {
            struct timeval times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
            ASSERT_EQ(utimes(f.name, times), 0);
        }
    }
    removeUnfinishedLevelSaves(".");
    for (const auto& f : files)
        EXPECT_EQ(std::filesystem::exists(f.name), f.stays) << f.name;
}

// A full disk: the save cannot be written whole, so the old level stays
// byte for byte and no temporary file is left.
TEST_F(LevelFileTest, AFullDiskLeavesTheOldLevel)
{
    ScopedTempCwd cwd;
    std::string failure;
    const SmallDiskRun run = runOnSmallDisk(64 * 1024, [] () -> std::string {
        Map map;
        setColumns(map, {"_", "__"});
        writeLevelFile(map, "level.lvl", "");
        const std::string old = readFile("level.lvl");
        if (!fillTheDisk())
            return "the disk could not be filled";
        setColumns(map, std::vector<std::string>(512, std::string(40, '_')));
        writeLevelFile(map, "level.lvl", "");
        if (readFile("level.lvl") != old)
            return "the old level was changed: " + std::to_string(readFile("level.lvl").size()) + " bytes";
        if (std::filesystem::exists("level.lvl.saving"))
            return "the temporary file was left";
        return "";
    }, failure);
    if (run == SmallDiskRun::CANNOT_MOUNT)
        GTEST_SKIP() << "no small tmpfs can be mounted here (needs root)";
    EXPECT_EQ(run, SmallDiskRun::PASSED) << failure;
}

TEST_F(LevelFileTest, LoadReplacesTheBackBufferAtTheNewSize)
{
    ScopedTempCwd cwd;
    writeFile("a.lvl", "[LevelLayout]\nWIDTH = 1\nMAX_LEVEL_WIDTH = 320\nMAX_LEVEL_HEIGHT = 200\n");
    writeFile("b.lvl", "[LevelLayout]\nWIDTH = 1\nMAX_LEVEL_WIDTH = 4000\nMAX_LEVEL_HEIGHT = 1200\n");
    Map map;
    MapMaker maker;
    std::string out, err;
    load(maker, "a.lvl", map, out, err);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->w, 320);
    EXPECT_EQ(db->h, 200);
    // The buffer keeps a depth of 16 bits at any size; the memory test further down counts on two
    // bytes per pixel.
    EXPECT_EQ(bitmap_color_depth(db), 16);
    load(maker, "b.lvl", map, out, err);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->w, 4000);
    EXPECT_EQ(db->h, 1200);
    // Usable: drawing into the far corner lands there.
    putpixel(db, 3999, 1199, makecol(1, 2, 3));
    // Both sides go through makecol, so the colours are compared in the packed 16-bit form, where
    // the rounding is the same. The far corner is width - 1, height - 1.
    EXPECT_EQ(getpixel(db, 3999, 1199), makecol(1, 2, 3));
}

// The level tools read levels without a screen, where Allegro's SCREEN_W and
// SCREEN_H read 0: a file without keys must still read as the game's
// screen-sized empty level there, not as a 0 x 0 level outside the limits.
TEST_F(LevelFileTest, FileWithoutKeysReadsAsTheScreenSizedLevelWithoutAScreen)
{
    ScopedTempCwd cwd;
    writeFile("no_keys.lvl", "");
    GFX_DRIVER* const screenDriver = gfx_driver;
    gfx_driver = nullptr; // as before set_gfx_mode: no screen
    Map map;
    readLevelFile("no_keys.lvl", map, [](int, int) { return true; });
    // Put back before the checks, because SCREEN_W and SCREEN_H read through this pointer and
    // later tests need the screen.
    gfx_driver = screenDriver;
    EXPECT_EQ(MAX_LEVEL_WIDTH, 1024);
    EXPECT_EQ(MAX_LEVEL_HEIGHT, 768);
    EXPECT_EQ(PLAYER_XSTART, 512);
    EXPECT_EQ(PLAYER_YSTART, 752);
    EXPECT_EQ(map.layout.size(), 1u);
}

// A size within the limits that memory cannot hold: the level is played as
// the empty level, with a screen-sized back buffer. Run in a child process
// whose address space is capped, so the 512 MiB buffer cannot be had.
TEST_F(LevelFileTest, LevelTooLargeForMemoryReadsAsEmptyLevel)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the cap allows";
#else
    ScopedTempCwd cwd;
    writeFile("huge.lvl", "[LevelLayout]\nWIDTH = 2\nMAX_LEVEL_WIDTH = 16384\nMAX_LEVEL_HEIGHT = 16384\n"
                          "PLAYER_XSTART = 10\nPLAYER_YSTART = 20\nc0 = __\nc1 = __\n");
    Map map;
    MapMaker maker;
    auto loadUnderCap = [&] {
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm || std::fscanf(statm, "%ld", &pages) != 1)
            std::_Exit(2);
        std::fclose(statm);
        // The first number in statm is the address space already in use, in pages. The cap allows
        // 128 MiB more: too little for 16384 x 16384 x 2 bytes, which is 512 MiB, but plenty for
        // the 1024 x 768 fallback of about 1.5 MiB.
        const rlim_t cap = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (128u << 20);
        rlimit limit{cap, cap};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            std::_Exit(3);
        maker.loadMap("huge.lvl", map);
        const bool emptyLevel = map.layout.size() == 1 && std::string(map.layout[0].begin(), map.layout[0].end()) == "fts";
        const bool screenSized = db && db->w == 1024 && db->h == 768 && MAX_LEVEL_WIDTH == 1024 &&
                                 MAX_LEVEL_HEIGHT == 768 && PLAYER_XSTART == 512 && PLAYER_YSTART == 752;
        std::fprintf(stderr, "emptyLevel=%d screenSized=%d\n", emptyLevel, screenSized);
        // _Exit skips exit handlers and static destructors, which have no business running in the
        // capped child. The code tells failures apart: 1 is a wrong level, 2 is unreadable statm
        // and 3 is a cap that could not be set.
        std::_Exit(emptyLevel && screenSized ? 0 : 1);
    };
    // The statement runs in a child process, so neither the cap nor the changed globals reach the
    // other tests. The pattern is matched against the child's standard error, and its middle part
    // lets other lines stand between the two messages.
    EXPECT_EXIT(loadUnderCap(), ::testing::ExitedWithCode(0),
                "huge.lvl: not enough memory for a 16384 x 16384 level; read as an empty level\n"
                "(.|\n)*emptyLevel=1 screenSized=1");
#endif
}

// 192 columns of every kind of cell, a column of 3000 cells and an empty one.
std::vector<std::string> sampleColumns(int count)
{
    const std::string kinds = "_o>%em.zZxXaAsSrRtTnNfq";
    std::vector<std::string> columns;
    for (int i = 0; i < count; ++i) {
        std::string column;
        for (int row = 0; row < 1 + i % 17; ++row)
            column += kinds[(i + row * 5) % kinds.size()];
        columns.push_back(column);
    }
    columns[7] = "";
    columns[8] = std::string(3000, '_');
    return columns;
}

// Changes only A to Z, the same rule writeWithAllegro applies, so expected texts match what a save
// stores.
std::string lowercased(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

TEST_F(LevelFileTest, Level192ColumnsRoundTripsWithLowercaseLetters)
{
    ScopedTempCwd cwd;
    Map map;
    MapMaker maker;
    const std::vector<std::string> columns = sampleColumns(192);
    setColumns(map, columns);
    MAX_LEVEL_WIDTH = 3072;
    MAX_LEVEL_HEIGHT = 1536;
    PLAYER_XSTART = 64;
    PLAYER_YSTART = 1504;
    EXPECT_EQ(save(maker, map, "round.lvl"), "round.lvl\n");

    EXPECT_EQ(keyInFile("round.lvl", "LevelLayout", "WIDTH"), "192");
    EXPECT_EQ(keyInFile("round.lvl", "LevelLayout", "c0"), lowercased(columns[0]));
    EXPECT_EQ(keyInFile("round.lvl", "LevelLayout", "ca"), lowercased(columns[10]));
    EXPECT_EQ(keyInFile("round.lvl", "LevelLayout", "c10"), lowercased(columns[16]));
    // Column 191 is the last of 192, and 191 = 11 * 16 + 15 gives the hexadecimal digits b and f.
    // The next key, cc0, would be column 192 and must not exist.
    EXPECT_EQ(keyInFile("round.lvl", "LevelLayout", "cbf"), lowercased(columns[191]));
    EXPECT_EQ(keyInFile("round.lvl", "LevelLayout", "cc0"), "<none>");
    EXPECT_EQ(keyInFile("round.lvl", "LevelLayout", "c00"), "<none>");
    // Allegro matches keys without regard to case, so the spelling is checked in the text.
    const std::string text = readFile("round.lvl");
    EXPECT_NE(text.find("\ncbf = " + lowercased(columns[191]) + "\n"), std::string::npos);
    EXPECT_NE(text.find("\nca = "), std::string::npos);
    EXPECT_EQ(text.find("\nc0a = "), std::string::npos);
    EXPECT_EQ(text.find("\ncA = "), std::string::npos);

    // Overwrites the saved numbers with the presets, so the values checked after the load can only
    // have come from the file.
    SetUp();
    map.layout.clear();
    std::string out, err;
    load(maker, "round.lvl", map, out, err);
    // The trip is not exact: letters come back in lower case, and the empty column 7 comes back as
    // "fts" because a save stores no key for it.
    std::vector<std::string> expected;
    for (const std::string& column : columns)
        expected.push_back(column.empty() ? "fts" : lowercased(column));
    EXPECT_EQ(columnsOf(map), expected);
    EXPECT_EQ(MAX_LEVEL_WIDTH, 3072);
    EXPECT_EQ(MAX_LEVEL_HEIGHT, 1536);
    EXPECT_EQ(PLAYER_XSTART, 64);
    EXPECT_EQ(PLAYER_YSTART, 1504);
    EXPECT_EQ(out, repeated(LOAD_TRACE, 192));
    EXPECT_EQ(err, "");
}

TEST_F(LevelFileTest, NewFileHoldsTheFiveNumbersThenTheColumnsInOrder)
{
    ScopedTempCwd cwd;
    Map map;
    MapMaker maker;
    // Seventeen columns reach index 16, the first with a two-digit key, c10. The capital T there
    // shows the change to lower case.
    setColumns(map, {"_", "._", "e", "m", "z", "_", "_", "_", "_", "_", "_", "_", "_", "_", "_", "_", "T"});
    MAX_LEVEL_WIDTH = 2048;
    MAX_LEVEL_HEIGHT = 1024;
    PLAYER_XSTART = 16;
    PLAYER_YSTART = 1008;
    save(maker, map, "new.lvl");
    std::vector<std::string> lines;
    std::istringstream text(readFile("new.lvl"));
    for (std::string line; std::getline(text, line);) {
        // Blank lines are skipped, so the test fixes the order of the keys but not the spacing. A
        // [MonsterLayout] section would still show up as an extra line and fail the comparison.
        if (!line.empty())
            lines.push_back(line);
    }
    std::vector<std::string> expected = {"[LevelLayout]",          "WIDTH = 17",         "MAX_LEVEL_WIDTH = 2048",
                                         "MAX_LEVEL_HEIGHT = 1024", "PLAYER_XSTART = 16", "PLAYER_YSTART = 1008"};
    for (int i = 0; i < 17; ++i)
        expected.push_back(columnKey(i) + " = " + lowercased(std::string(map.layout[i].begin(), map.layout[i].end())));
    EXPECT_EQ(lines, expected);
}

TEST_F(LevelFileTest, SavingFewerColumnsKeepsTheOldKeysBeyondWidth)
{
    ScopedTempCwd cwd;
    Map map;
    MapMaker maker;
    const std::vector<std::string> old = sampleColumns(192);
    setColumns(map, old);
    save(maker, map, "level.lvl");

    // A hundred columns end at index 99, key c63. Keys c64 to cbf remain from the first save, yet
    // the load must ignore them because WIDTH says 100.
    std::vector<std::string> fewer(100, "_.");
    setColumns(map, fewer);
    save(maker, map, "level.lvl");
    EXPECT_EQ(keyInFile("level.lvl", "LevelLayout", "WIDTH"), "100");
    EXPECT_EQ(keyInFile("level.lvl", "LevelLayout", "c63"), "_.");
    for (int i = 100; i < 192; ++i) {
        if (!old[i].empty()) {
            EXPECT_EQ(keyInFile("level.lvl", "LevelLayout", columnKey(i)), lowercased(old[i])) << i;
        }
    }

    std::string out, err;
    load(maker, "level.lvl", map, out, err);
    EXPECT_EQ(columnsOf(map), fewer);
    EXPECT_EQ(out, repeated(LOAD_TRACE, 100));
}

TEST_F(LevelFileTest, SaveKeepsOtherSectionsAndStoresNoSpawnText)
{
    ScopedTempCwd cwd;
    writeFile("level.lvl", "[Notes]\nauthor = someone\n[MonsterLayout]\nSpawn_Points = z10x20\n");
    Map map;
    MapMaker maker;
    setColumns(map, {"_"});
    save(maker, map, "level.lvl");
    EXPECT_EQ(keyInFile("level.lvl", "Notes", "author"), "someone");
    // saveMap takes out a spawn text already in the file, while the unrelated Notes section
    // survives.
    EXPECT_EQ(keyInFile("level.lvl", "MonsterLayout", "Spawn_Points"), "<none>");
    EXPECT_EQ(keyInFile("level.lvl", "LevelLayout", "c0"), "_");
}

TEST_F(LevelFileTest, UnwritableFileIsSkippedSilently)
{
    ScopedTempCwd cwd;
    Map map;
    MapMaker maker;
    setColumns(map, {"_", "__"});
    // The name is printed even though nothing is written, and the missing folders are not created.
    // The map must also be unchanged afterwards, as the last check shows.
    EXPECT_EQ(save(maker, map, "no/such/dir/level.lvl"), "no/such/dir/level.lvl\n");
    EXPECT_FALSE(std::filesystem::exists("no/such/dir/level.lvl"));
    EXPECT_EQ(save(maker, map, ""), "\n"); // Enter alone at the save prompt
    EXPECT_EQ(columnsOf(map), (std::vector<std::string>{"_", "__"}));
}

TEST_F(LevelFileTest, MakerLoadsTheLevelPicturesOnce)
{
    ScopedTempCwd cwd;
    std::filesystem::create_directories("data");
    BITMAP* spikes = create_bitmap(16, 16);
    clear_to_color(spikes, makecol(200, 0, 0));
    // The picture has to be on disk before a MapMaker exists, because its constructor does the
    // loading.
    ASSERT_EQ(save_bmp("data/spikes.bmp", spikes, nullptr), 0);
    destroy_bitmap(spikes);

    EXPECT_EQ(imagePool.groupLoaded[6], 0);
    MapMaker maker;
    EXPECT_EQ(imagePool.groupLoaded[6], 1);
    ASSERT_NE(imagePool.getImage("spikes"), MISSING_BMP);
    EXPECT_EQ(getpixel(imagePool.getImage("spikes"), 3, 3), makecol(200, 0, 0));
    EXPECT_NE(mouse_driver, nullptr);
    // Comparing the pointers shows that the second maker kept the loaded picture; a reload would
    // put another bitmap in its place or leave this pointer dangling.
    BITMAP* first = imagePool.getImage("spikes");
    MapMaker second; // a second level start without a release in between
    EXPECT_EQ(imagePool.getImage("spikes"), first);
}

// The game's six levels lie well inside the reader's limits.
TEST_F(LevelFileTest, GameLevelsReadWithinTheLimits)
{
    for (const char* name : {"rock_1", "rock_2", "classical_1", "classical_2", "trance_1", "trance_2"}) {
        const std::string file = repoPath(std::string("Levels/") + name + ".lvl");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        set_config_file(file.c_str());
        // Read through Allegro as an independent value to compare with. The default of -1 makes a
        // missing WIDTH fail the check for a positive width below.
        const int width = get_config_int("LevelLayout", "WIDTH", -1);
        const int pixels = get_config_int("LevelLayout", "MAX_LEVEL_WIDTH", -1);
        set_config_file("");
        Map map;
        MapMaker maker;
        std::string out, err;
        load(maker, file, map, out, err);
        EXPECT_EQ(err, "") << name;
        EXPECT_GT(width, 0) << name;
        EXPECT_EQ(static_cast<int>(map.layout.size()), width) << name;
        EXPECT_EQ(MAX_LEVEL_WIDTH, pixels) << name;
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->w, MAX_LEVEL_WIDTH) << name;
        EXPECT_EQ(db->h, MAX_LEVEL_HEIGHT) << name;
    }
}

// Needs neither the fixture nor a file, as columnKey depends only on its argument. The last case,
// 65535, is the highest index in a level of 65536 columns, the most the reader accepts.
TEST(LevelFileKeys, ColumnKeysAreLowercaseHexWithoutLeadingZeros)
{
    const struct {
        int column;
        const char* key;
    } cases[] = {{0, "c0"}, {9, "c9"}, {10, "ca"}, {15, "cf"}, {16, "c10"}, {191, "cbf"}, {4095, "cfff"},
                 {65535, "cffff"}};
    for (const auto& c : cases)
        EXPECT_EQ(columnKey(c.column), c.key);
}

} // namespace

namespace {

// A save killed (SIGKILL) at twenty moments of writing a level of 4096
// columns: the file holds the old level or the new one, byte for byte, each
// time. Where each kill lands is up to the machine; the check holds wherever.
TEST_F(LevelFileTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewLevel)
{
    ScopedTempCwd cwd;
    Map map;
    MapMaker maker;
    std::vector<std::string> columns(4096, std::string(48, '_'));
    setColumns(map, columns);
    save(maker, map, "level.lvl");
    const std::string old = readFile("level.lvl");
    // Changes the first three of the 48 cells in each column. The length stays the same while the
    // differences spread through the whole file, so a half-finished mixture would match neither
    // version.
    for (std::string& column : columns)
        column.replace(0, 3, "fts");
    setColumns(map, columns);
    // The new level is saved over a copy of the old one, just as the child does it, which gives
    // the exact bytes a completed save must leave.
    writeFile("new.lvl", old);
    save(maker, map, "new.lvl");
    const std::string written = readFile("new.lvl");
    ASSERT_NE(written, old);

    srand(11);
    // The counter hides the system call of the same name inside the loop, hence the leading colons
    // on the call below.
    for (int kill = 0; kill < 20; ++kill) {
        writeFile("level.lvl", old);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child sends one byte just before it starts saving, and leaves through _exit so that
        // it runs no exit handlers and does not carry on with the parent's tests.
        if (child == 0) {
            if (write(ready[1], "s", 1) != 1)
                _exit(1);
            writeLevelFile(map, "level.lvl", "");
            _exit(0);
        }
        // With the parent's write end closed, a child that dies early makes the read return 0 and
        // the check fail, instead of leaving the parent waiting.
        close(ready[1]);
        char started = 0;
        ASSERT_EQ(read(ready[0], &started, 1), 1);
        close(ready[0]);
        // Waits up to 19999 microseconds, counted from the child's signal, so the time taken by
        // fork does not use up the delay.
        usleep(static_cast<useconds_t>(rand() % 20000));
        ::kill(child, SIGKILL);
        // Waits until the child is gone, so the file is read only when nothing can still be
        // writing to it.
        waitpid(child, nullptr, 0);
        const std::string after = readFile("level.lvl");
        EXPECT_TRUE(after == old || after == written)
            << "kill " << kill << " left " << after.size() << " bytes, neither the old level (" << old.size()
            << ") nor the new (" << written.size() << ")";
    }
}

} // namespace
