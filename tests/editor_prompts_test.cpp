// The editor's prompts: Ctrl+S save, Ctrl+O open, Ctrl+R width and Ctrl+T
// height, fed with keys through Allegro's key buffer, with real files.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Projectile.h"
#include "app/LevelPlay.h"
#include "app/PlayerInput.h"
#include "enemies/Valkyrie.h"
#include "platform/CloseRequest.h"
#include "tests/editor_support.h"
#include "tests/support/FileText.h"

namespace {

using editor_test::EditorTest;
using editor_test::bottomLineShows;
using editor_test::keysRead;
using editor_test::typeText;
using editor_test::typedKeys;

bool fileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::vector<std::string> columnsOf(const Map& map)
{
    std::vector<std::string> columns;
    for (const auto& column : map.layout)
        columns.emplace_back(column.begin(), column.end());
    return columns;
}

class PromptTest : public EditorTest {
protected:
    ScopedTempCwd cwd;

    void SetUp() override
    {
        EditorTest::SetUp();
        map.layout = {{'_', 'z', '.'}, {'_', 'Z', 'm'}, {'_'}, {}, {'_', '_', '>', 'e'}};
        PLAYER_XSTART = 48;
        PLAYER_YSTART = 1520;
    }
    void save(const std::string& typed, bool holdEnter = true)
    {
        typeText(typed, holdEnter);
        testing::internal::CaptureStdout();
        controlCommand(KEY_S);
        traceLines = testing::internal::GetCapturedStdout();
    }
    void open(const std::string& typed)
    {
        typeText(typed);
        testing::internal::CaptureStdout();
        controlCommand(KEY_O);
        traceLines = testing::internal::GetCapturedStdout();
    }
    std::string traceLines;
};

// ---------------------------------------------------------------------------
// Save

TEST_F(PromptTest, SaveWritesTheTypedNameAndSaysSo)
{
    for (bool holdEnter : {true, false}) {
        SCOPED_TRACE(holdEnter ? "Enter held as the prompt tests it" : "Enter tapped and released");
        const std::string name = holdEnter ? "held.lvl" : "tapped.lvl";
        save(name + "\r", holdEnter);
        EXPECT_EQ(keysRead(), static_cast<int>(name.size()) + 1);
        EXPECT_TRUE(typedKeys().empty());
        EXPECT_EQ(maker.fileName, name);
        EXPECT_EQ(traceLines, name + "\n");
        ASSERT_TRUE(fileExists(name));
        EXPECT_TRUE(bottomLineShows("Saved " + name));
        keysRead() = 0;

        Map reread;
        MAX_LEVEL_WIDTH = PLAYER_XSTART = 1;
        testing::internal::CaptureStdout();
        maker.loadMap(name, reread);
        testing::internal::GetCapturedStdout();
        // Spent letters are saved pending; an empty column reads back as the
        // reader's default column.
        EXPECT_EQ(columnsOf(reread), (std::vector<std::string>{"_z.", "_zm", "_", "fts", "__>e"}));
        EXPECT_EQ(MAX_LEVEL_WIDTH, 3072);
        EXPECT_EQ(MAX_LEVEL_HEIGHT, 1536);
        EXPECT_EQ(PLAYER_XSTART, 48);
        EXPECT_EQ(PLAYER_YSTART, 1520);
    }
}

// The world stands still and the hundredths clock stops while the name is
// typed; both run again afterwards, even with the editor's pause on.
TEST_F(PromptTest, SaveHoldsTheWorldAndClockWhileTyping)
{
    static Map* watched;
    static std::vector<int> clockAtKey;
    static std::vector<bool> pausedAtKey;
    watched = &map;
    clockAtKey.clear();
    pausedAtKey.clear();
    editor_test::beforeEachKey() = [] {
        clockAtKey.push_back(g_hSecCounter.load());
        pausedAtKey.push_back(watched->paused);
        rest(30);
    };
    timer.RestartTimer();
    tap(KEY_CAPSLOCK);
    ASSERT_TRUE(maker.editorPaused);
    timer.RestartTimer(); // running again before the save
    save("still.lvl\r");
    ASSERT_EQ(clockAtKey.size(), 10u);
    EXPECT_EQ(clockAtKey.front(), clockAtKey.back()) << "the clock stood still for the whole prompt";
    for (bool paused : pausedAtKey)
        EXPECT_TRUE(paused);
    EXPECT_FALSE(map.paused);
    EXPECT_TRUE(maker.editorPaused) << "saving leaves the editor's pause flag alone";
    const int after = g_hSecCounter.load();
    for (int i = 0; i < 200 && g_hSecCounter.load() == after; ++i)
        rest(5);
    EXPECT_GT(g_hSecCounter.load(), after) << "the clock runs again";
}

// "Saved " and "Opened " outlive the frames drawn after the prompt: two
// seconds of the hundredths clock from the moment they were given.
TEST_F(PromptTest, SavedAndOpenedStayOnScreenForTwoSeconds)
{
    const struct {
        bool saving;
        const char* shown;
    } cases[] = {{true, "Saved kept.lvl"}, {false, "Opened kept.lvl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        g_hSecCounter = 3000;
        if (c.saving)
            save("kept.lvl\r");
        else
            open("kept.lvl\r");
        remove_int(HSecCounterUpdate); // the save prompt starts the clock again
        for (int clock : {3000, 3100, 3199}) {
            g_hSecCounter = clock;
            showLevelFrame(state, map, maker);
            EXPECT_TRUE(bottomLineShows(c.shown)) << "clock " << clock;
        }
        g_hSecCounter = 3200;
        showLevelFrame(state, map, maker);
        EXPECT_FALSE(bottomLineShows(c.shown)) << "clock 3200";
    }
}

TEST_F(PromptTest, PromptShowsTheClockAndTheNameSoFar)
{
    g_hSecCounter = 4321;
    static int step;
    step = 0;
    editor_test::beforeEachKey() = [] {
        // Before the third key: the clock at the top left, the name so far on
        // the bottom line.
        if (++step == 3) {
            BITMAP* expected = create_bitmap(40, 8);
            clear_to_color(expected, bitmap_mask_color(expected));
            textprintf_ex(expected, font, 0, 0, makecol(0, 255, 255), -1, "%d", 4321);
            int differ = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 32; ++x)
                    if (getpixel(expected, x, y) != bitmap_mask_color(expected))
                        differ += getpixel(screen, 10 + x, 10 + y) != getpixel(expected, x, y);
            EXPECT_EQ(differ, 0) << "the clock in cyan at (10, 10)";
            destroy_bitmap(expected);
            EXPECT_TRUE(bottomLineShows("ab"));
        }
    };
    save("abc\r");
    EXPECT_EQ(step, 4);
}

TEST_F(PromptTest, EnterAloneWritesNoFileAndSaysNotSaved)
{
    save("\r");
    EXPECT_EQ(maker.fileName, "");
    EXPECT_TRUE(bottomLineShows("Level NOT saved: cannot write \"\""));
    EXPECT_FALSE(bottomLineShows("Saved "));
    EXPECT_EQ(system("test -z \"$(ls -A)\""), 0) << "no file in the working directory";
    EXPECT_FALSE(map.paused);
}

TEST_F(PromptTest, UnwritablePathSaysNotSaved)
{
    ASSERT_EQ(mkdir("a-folder", 0755), 0);
    const char* names[] = {"no-such-folder/level.lvl", "a-folder"};
    for (const char* name : names) {
        editor_test::clearScreen();
        save(std::string(name) + "\r");
        EXPECT_EQ(maker.fileName, name);
        EXPECT_TRUE(bottomLineShows(std::string("Level NOT saved: cannot write \"") + name + "\"")) << name;
        EXPECT_FALSE(bottomLineShows("Saved ")) << name;
        EXPECT_FALSE(map.paused);
    }
    EXPECT_FALSE(fileExists("no-such-folder"));
}

TEST_F(PromptTest, SaveOverAnOlderLevelReplacesItsColumns)
{
    {
        std::ofstream old("over.lvl");
        old << "[LevelLayout]\nWIDTH = 9\nc0 = zzzz\nc8 = kept\n\n[Notes]\nby = hand\n";
    }
    save("over.lvl\r");
    EXPECT_TRUE(bottomLineShows("Saved over.lvl")) << readFile("over.lvl");
    EXPECT_TRUE(levelFileHolds(map, "over.lvl"));
    const std::string text = readFile("over.lvl");
    EXPECT_NE(text.find("c0 = _z."), std::string::npos) << text;
    EXPECT_NE(text.find("c8 = kept"), std::string::npos) << "keys the save does not set stay: " << text;
}

// Allegro adds a new key after the last line of its section, and in a
// hand-written file whose next section starts without a blank line that last
// line belongs to the next section: the level's sizes land there, the file no
// longer holds the level, and the editor says so.
TEST_F(PromptTest, SaveThatAllegroMisplacesIsReportedNotSaved)
{
    {
        std::ofstream old("crowded.lvl");
        old << "[LevelLayout]\nWIDTH = 9\n[Notes]\nby = hand\n";
    }
    save("crowded.lvl\r");
    EXPECT_TRUE(bottomLineShows("Level NOT saved: cannot write \"crowded.lvl\"")) << readFile("crowded.lvl");
}

TEST_F(PromptTest, LevelFileHoldsOnlyTheLevelAsSaved)
{
    testing::internal::CaptureStdout();
    maker.saveMap(map, "check.lvl");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(levelFileHolds(map, "check.lvl"));
    // Any difference in the header or a column is seen.
    map.layout[4][1] = '%';
    EXPECT_FALSE(levelFileHolds(map, "check.lvl"));
    map.layout[4][1] = '_';
    map.layout.push_back({'_'});
    EXPECT_FALSE(levelFileHolds(map, "check.lvl"));
    map.layout.pop_back();
    PLAYER_YSTART += 16;
    EXPECT_FALSE(levelFileHolds(map, "check.lvl"));
    PLAYER_YSTART -= 16;
    EXPECT_TRUE(levelFileHolds(map, "check.lvl"));
    EXPECT_FALSE(levelFileHolds(map, "missing.lvl"));
    EXPECT_FALSE(levelFileHolds(map, ""));
}

// ---------------------------------------------------------------------------
// Open

TEST_F(PromptTest, SaveThenOpenRoundTripReplacesTheLevel)
{
    map.layout[4] = {'_'}; // no spikes or level end beside the start: the hero stays as made
    save("round.lvl\r");
    ASSERT_TRUE(fileExists("round.lvl"));
    const std::vector<std::vector<char>> savedLayout = map.layout;

    // Change everything the file holds, then open it again.
    map.layout = {{'_'}};
    MAX_LEVEL_WIDTH = 2048;
    MAX_LEVEL_HEIGHT = 1024;
    recreateLevelBitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
    PLAYER_XSTART = 100;
    PLAYER_YSTART = 200;
    state.enemies.push_back(new Valkyrie(10, 20));
    state.enemies.push_back(new Valkyrie(30, 20));
    projectiles.push_back(new Projectile(5, 5, 1));

    open("round.lvl\r");
    EXPECT_EQ(maker.fileName, "round.lvl");
    EXPECT_EQ(columnsOf(map), (std::vector<std::string>{"_z.", "_zm", "_", "fts", "_"}));
    EXPECT_EQ(MAX_LEVEL_WIDTH, 3072);
    EXPECT_EQ(MAX_LEVEL_HEIGHT, 1536);
    EXPECT_EQ(db->w, 3072);
    EXPECT_EQ(db->h, 1536);
    EXPECT_EQ(PLAYER_XSTART, 48);
    EXPECT_EQ(PLAYER_YSTART, 1520);
    EXPECT_TRUE(state.enemies.empty()) << "the old level's enemies are gone";
    EXPECT_TRUE(maker.spawnList.empty());
    EXPECT_EQ(projectiles.size(), 1u) << "shots in flight stay";
    EXPECT_TRUE(state.resetPlayer);
    EXPECT_TRUE(bottomLineShows("Opened round.lvl"));
    EXPECT_FALSE(map.paused) << "opening does not pause the world";
    for (Projectile* p : projectiles)
        delete p;
    projectiles.clear();

    // The next world tick puts a fresh hero on the new start.
    state.player.x = 999;
    state.player.health = 40;
    state.update(map, sampleTickInput());
    EXPECT_FALSE(state.resetPlayer);
    EXPECT_FLOAT_EQ(state.player.health, 100.0f);
}

TEST_F(PromptTest, UnreadableNameKeepsTheLevelBeingEdited)
{
    ASSERT_EQ(mkdir("a-folder", 0755), 0);
    const std::vector<std::string> before = columnsOf(map);
    state.enemies.push_back(new Valkyrie(10, 20));
    const char* names[] = {"typo.lvl", "a-folder", ""};
    for (const char* name : names) {
        editor_test::clearScreen();
        open(std::string(name) + "\r");
        EXPECT_TRUE(bottomLineShows(std::string("Level NOT opened: cannot read \"") + name + "\"")) << name;
        EXPECT_EQ(columnsOf(map), before) << name;
        EXPECT_EQ(MAX_LEVEL_WIDTH, 3072);
        EXPECT_EQ(PLAYER_XSTART, 48);
        EXPECT_EQ(state.enemies.size(), 1u);
        EXPECT_FALSE(state.resetPlayer);
    }
}

// ---------------------------------------------------------------------------
// The window closed while a prompt waits

// The close button, pressed while a name or size is being typed, abandons the
// prompt: the keys typed so far are neither saved to, nor opened, nor taken
// as a size. The game's own key reader stops waiting for a key.
TEST_F(PromptTest, ClosingTheWindowAbandonsThePrompt)
{
    // A level the open prompt would read, were it not abandoned.
    save("half.lvl\r");
    ASSERT_TRUE(fileExists("half.lvl"));
    const std::string savedFile = readFile("half.lvl");
    map.layout = {{'_'}};
    const struct {
        int command;
        const char* typed;
    } cases[] = {{KEY_S, "half.lvl\r"}, {KEY_O, "half.lvl\r"}, {KEY_R, "2048\r"}, {KEY_T, "900\r"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        keysRead() = 0;
        typeText(c.typed);
        editor_test::beforeEachKey() = [] {
            if (keysRead() == 2)
                g_closeRequested = true;
        };
        controlCommand(c.command);
        EXPECT_EQ(keysRead(), 3) << "no key is read after the close";
        typedKeys().clear();
        editor_test::beforeEachKey() = nullptr;
        g_closeRequested = false;

        EXPECT_EQ(readFile("half.lvl"), savedFile);
        EXPECT_FALSE(fileExists("ha")) << "nothing saved under the half-typed name";
        EXPECT_EQ(columnsOf(map), std::vector<std::string>{"_"}) << "nothing opened";
        EXPECT_FALSE(state.resetPlayer);
        EXPECT_EQ(MAX_LEVEL_WIDTH, 3072);
        EXPECT_EQ(MAX_LEVEL_HEIGHT, 1536);
        EXPECT_FALSE(map.paused);
    }

    clear_keybuf();
    g_closeRequested = true;
    EXPECT_EQ(gamePromptKeys.readKey(), 0);
}

// ---------------------------------------------------------------------------
// Width and height

TEST_F(PromptTest, WidthPromptSetsTheWidthAndTheBackBuffer)
{
    typeText("2048\r");
    controlCommand(KEY_R);
    EXPECT_EQ(MAX_LEVEL_WIDTH, 2048);
    EXPECT_EQ(db->w, 2048);
    EXPECT_EQ(db->h, 1536);
    EXPECT_EQ(map.layout.size(), 5u) << "the grid is not changed";
    EXPECT_TRUE(bottomLineShows("Width: 2048"));
}

TEST_F(PromptTest, WidthPromptStopsAfterSevenKeys)
{
    typeText("00040968");
    controlCommand(KEY_R);
    EXPECT_EQ(keysRead(), 7);
    ASSERT_EQ(typedKeys().size(), 1u) << "the eighth key is left unread";
    EXPECT_EQ(MAX_LEVEL_WIDTH, 4096);
    EXPECT_EQ(db->w, 4096);
    EXPECT_TRUE(bottomLineShows("Width: 0004096"));
    typedKeys().clear();
}

TEST_F(PromptTest, HeightPromptMovesViewHeroAndAnchorToTheBottom)
{
    typeText("1024\r");
    controlCommand(KEY_T);
    EXPECT_EQ(MAX_LEVEL_HEIGHT, 1024);
    EXPECT_EQ(db->h, 1024);
    EXPECT_EQ(db->w, 3072);
    EXPECT_EQ(state.cameraY, 1024 - SCREEN_H);
    EXPECT_TRUE(state.movePlayerToBottom);
    EXPECT_EQ(maker.anchorRow, 1024);
    EXPECT_EQ(columnsOf(map)[4], "__>e") << "cells keep their rows";
    EXPECT_TRUE(bottomLineShows("Height: 1024"));
}

struct RefusedSize {
    const char* typed;
    const char* why;
};

// Refused sizes leave the level, the back buffer and the view as they were.
const RefusedSize REFUSED[] = {
    {"0\r", "\"0\" is not a positive whole number"},
    {"-512\r", "\"-512\" is not a positive whole number"},
    {"abc\r", "\"abc\" is not a positive whole number"},
    {"12a\r", "\"12a\" is not a positive whole number"},
    {"\r", "\"\" is not a positive whole number"},
    {"65537\r", "level size 65537 x 1536 pixels is outside"},
    {"1234567", "level size 1234567 x 1536 pixels is outside"},
};

TEST_F(PromptTest, WidthPromptRefusesSizesOutsideTheLevelLimits)
{
    BITMAP* bufferBefore = db;
    for (const RefusedSize& c : REFUSED) {
        SCOPED_TRACE(c.typed);
        editor_test::clearScreen();
        typeText(c.typed);
        controlCommand(KEY_R);
        EXPECT_EQ(MAX_LEVEL_WIDTH, 3072);
        EXPECT_EQ(db, bufferBefore) << "the back buffer stays";
        const std::string shown = std::string("Width NOT changed: ") + c.why;
        EXPECT_TRUE(bottomLineShows(shown)) << shown;
    }
}

TEST_F(PromptTest, HeightPromptRefusesSizesOutsideTheLevelLimits)
{
    state.cameraY = 300;
    const RefusedSize cases[] = {
        {"0\r", "\"0\" is not a positive whole number"},
        {"-1\r", "\"-1\" is not a positive whole number"},
        {"x\r", "\"x\" is not a positive whole number"},
        {"16385\r", "level size 3072 x 16385 pixels is outside"},
    };
    for (const RefusedSize& c : cases) {
        SCOPED_TRACE(c.typed);
        typeText(c.typed);
        controlCommand(KEY_T);
        EXPECT_EQ(MAX_LEVEL_HEIGHT, 1536);
        EXPECT_EQ(db->h, 1536);
        EXPECT_EQ(state.cameraY, 300);
        EXPECT_FALSE(state.movePlayerToBottom);
        EXPECT_EQ(maker.anchorRow, 5);
        EXPECT_TRUE(bottomLineShows(std::string("Height NOT changed: ") + c.why));
    }
    // The area limit counts too: a width and height each within bounds whose
    // back buffer would be too large.
    MAX_LEVEL_WIDTH = 65536;
    typeText("8192\r");
    controlCommand(KEY_T);
    EXPECT_EQ(MAX_LEVEL_HEIGHT, 1536);
}

TEST(TypedLevelSize, ReadsOnlyWholePositiveNumbers)
{
    const struct {
        const char* typed;
        long long size;
    } cases[] = {
        {"2048\r", 2048}, {"2048", 2048},   {"0002048", 2048}, {" 64\r", 64}, {"+16\r", 16},
        {"0\r", -1},      {"-16\r", -1},    {"", -1},          {"\r", -1},    {"16 \r", -1},
        {"1e3\r", -1},    {"0x10\r", -1},   {"12\b3\r", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedLevelSize(c.typed), c.size) << "\"" << c.typed << "\"";
}

} // namespace
