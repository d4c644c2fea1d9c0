// The usage counters where the game counts them: the level select's click,
// the level play's start, first frame and end, every level drawing, and the
// quit through the empty level name.
#include <allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/LevelPlay.h"
#include "app/LevelSelectScreen.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "stage/MapMaker.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "world/GameState.h"

namespace {

const char* const FIRST_FRAME_KEYS[] = {"210playLevelClick", "211playLevelClick", "212playLevelClick",
                                        "213playLevelClick", "214playLevelClick"};
const char* const DRAW_KEYS[] = {"CurrLevelDraw1", "CurrLevelDraw2", "CurrLevelDraw3",
                                 "CurrLevelDraw4", "CurrLevelDraw5", "CurrLevelDraw6"};

// A counter in "log.txt"; -1 when absent.
int counter(const char* key)
{
    set_config_file("log.txt");
    const int value = get_config_int("Counters", key, -1);
    set_config_file("");
    return value;
}

void writeSmallLevel(const std::string& file)
{
    std::ofstream out(file);
    out << "[LevelLayout]\nWIDTH = 4\nMAX_LEVEL_WIDTH = 1024\nMAX_LEVEL_HEIGHT = 768\n"
           "PLAYER_XSTART = 32\nPLAYER_YSTART = 752\nc0 = _\nc1 = _\nc2 = _\nc3 = _\n";
}

class LevelCountersTest : public ::testing::Test {
protected:
    ScopedTempCwd cwd;
    int savedWidth = 0, savedHeight = 0;

    void SetUp() override
    {
        resetInput();
        g_levelEdit = 0;
        savedWidth = MAX_LEVEL_WIDTH;
        savedHeight = MAX_LEVEL_HEIGHT;
        writeSmallLevel("small.lvl");
    }
    void TearDown() override
    {
        MAX_LEVEL_WIDTH = savedWidth;
        MAX_LEVEL_HEIGHT = savedHeight;
        PLAYER_XSTART = 512;
        PLAYER_YSTART = 752;
        recreateLevelBitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
        resetInput();
    }

    // One level as game_playLevel plays it, with `frames` frames drawn.
    void playLevel(int frames)
    {
        GameState state;
        Map map;
        MapMaker maker;
        BITMAP* target = create_bitmap(SCREEN_W, SCREEN_H);
        testing::internal::CaptureStdout();
        startLevel(state, map, maker, "small.lvl");
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(counter("20playLevel"), levelsStarted + 1);
        EXPECT_EQ(counter("21playLevelLoaded"), levelsStarted + 1);
        for (int frame = 0; frame < frames; ++frame) {
            drawLevelFrame(state, map, target, frame == 0);
            // The first frame's points are counted in that frame only.
            for (const char* key : FIRST_FRAME_KEYS)
                EXPECT_EQ(counter(key), levelsStarted + 1) << key << " after frame " << frame;
        }
        endLevel(state);
        destroy_bitmap(target);
        ++levelsStarted;
    }
    int levelsStarted = 0;
};

TEST_F(LevelCountersTest, FirstLevelCreatesTheLogWithEveryPointOnce)
{
    playLevel(1);
    for (const char* key : {"20playLevel", "21playLevelLoaded", "30exitingPlayLevel"})
        EXPECT_EQ(counter(key), 1) << key;
    for (const char* key : FIRST_FRAME_KEYS)
        EXPECT_EQ(counter(key), 1) << key;
    for (const char* key : DRAW_KEYS)
        EXPECT_EQ(counter(key), 1) << key;
    EXPECT_EQ(counter("10leavingMenu"), -1);
    EXPECT_EQ(counter("205playLevelHasNoName"), -1);
}

TEST_F(LevelCountersTest, FirstFramePointsGrowPerLevelDrawingPointsPerFrame)
{
    playLevel(5);
    playLevel(3);
    playLevel(7);
    for (const char* key : FIRST_FRAME_KEYS)
        EXPECT_EQ(counter(key), 3) << key;
    for (const char* key : DRAW_KEYS)
        EXPECT_EQ(counter(key), 15) << key;
    EXPECT_EQ(counter("20playLevel"), 3);
    EXPECT_EQ(counter("30exitingPlayLevel"), 3);
}

TEST_F(LevelCountersTest, EveryLevelDrawingCountsSixPoints)
{
    GameState state;
    Map map;
    for (int frame = 1; frame <= 4; ++frame) {
        map.draw(state);
        for (const char* key : DRAW_KEYS)
            EXPECT_EQ(counter(key), frame) << key;
    }
}

// Every pass of the level select with the left button down counts, before the
// click is mapped to a level: also a click below the last row.
TEST_F(LevelCountersTest, LevelSelectCountsEveryPassWithTheButtonDown)
{
    LevelSelectScreen screenPass;
    std::string chosen;
    mouse_b = 1;
    mouse_y = 6 * 128 + 20; // below the last row: no level
    EXPECT_FALSE(screenPass.pass(chosen));
    EXPECT_FALSE(screenPass.pass(chosen));
    EXPECT_EQ(counter("10leavingMenu"), 2);
    mouse_y = 60;
    EXPECT_TRUE(screenPass.pass(chosen));
    EXPECT_EQ(chosen, "Levels/rock_1.lvl");
    EXPECT_EQ(counter("10leavingMenu"), 3);
    mouse_b = 0;
    EXPECT_FALSE(screenPass.pass(chosen));
    EXPECT_EQ(counter("10leavingMenu"), 3);
}

// The empty level name ends the program; its counter is written first. The
// program ends in a child process run in a scratch folder the parent named.
TEST(QuitCounter, QuitThroughTheEmptyLevelNameCountsItself)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const DIR_VARIABLE = "BRASSELWICK_QUIT_TEST_DIR";
    if (!std::getenv(DIR_VARIABLE))
        setenv(DIR_VARIABLE, makeTempDir().c_str(), 1);
    const std::string dir = std::getenv(DIR_VARIABLE);
    EXPECT_EXIT(
        {
            if (chdir(dir.c_str()) == 0)
                game_playLevel("");
            std::exit(3);
        },
        testing::ExitedWithCode(0), "");
    unsetenv(DIR_VARIABLE);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(counter("205playLevelHasNoName"), 1);
    EXPECT_EQ(counter("20playLevel"), -1);
    ASSERT_EQ(chdir(playDir().c_str()), 0);
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

} // namespace
