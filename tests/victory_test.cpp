// The victory picture the level play shows once the world has marked the
// level won: its song, the picture or its plain stand-in, the wait and the
// ticks it drops; and the tick batch that ends at the win.
#include <allegro.h>
#include <gtest/gtest.h>
#include <jpgalleg.h>

#include "app/LevelPlay.h"
#include "app/Victory.h"
#include "platform/CloseRequest.h"
#include "platform/Seam.h"
#include "platform/timer.h"
#include "stage/MapMaker.h"
#include "tests/actors_support.h"

using namespace actors_test;

namespace {

// Counts the waits on the victory picture and returns at once.
class CountingVictoryWait : public VictoryWait {
public:
    int waits = 0;
    int wait() override
    {
        ++waits;
        return 0;
    }
};

class VictoryTest : public ::testing::Test {
protected:
    SavedLevelGlobals saved;
    CountingVictoryWait counting;
    ScopedSeam<VictoryWait> victoryWait{g_victoryWait, counting};

    void SetUp() override { resetInput(); }
    void TearDown() override { resetInput(); }
};

TEST_F(VictoryTest, WithoutItsPictureAPlainScreenSaysTheLevelIsWon)
{
    ScopedTempCwd cwd; // no victory picture here
    clear_to_color(screen, makecol(255, 0, 255));
    g_counter = 7;
    showVictory({700, NO_BEST_TIME, 0});
    EXPECT_EQ(counting.waits, 1);
    EXPECT_EQ(g_counter.load(), 0) << "the ticks owed while the picture was up are dropped";
    EXPECT_NE(getpixel(screen, 2, 2), makecol(255, 0, 255)) << "nothing was shown";
}

TEST_F(VictoryTest, ThePictureFillsTheScreen)
{
    BITMAP* picture = load_jpg(repoPath(VICTORY_PICTURE).c_str(), nullptr);
    if (!picture)
        GTEST_SKIP() << "no victory picture in this checkout";
    clear_to_color(screen, makecol(255, 0, 255));
    showVictory({700, NO_BEST_TIME, 0});
    for (int x : {3, 500, 1020})
        for (int y : {3, 400, 765})
            EXPECT_EQ(getpixel(screen, x, y), getpixel(picture, x, y)) << x << ", " << y;
    destroy_bitmap(picture);
}

TEST_F(VictoryTest, TheWaitEndsOnSpaceEscapeMouseOrCloseOrAfter1500Rests)
{
    const struct {
        int key; // 0: none
        int mouse;
        bool closed; // the window's close button
        int rests;
    } cases[] = {{KEY_SPACE, 0, false, 0}, {KEY_ESC, 0, false, 0}, {0, 1, false, 0},
                 {0, 2, false, 0},         {0, 0, true, 0},        {0, 0, false, 1500}};
    for (const auto& c : cases) {
        resetInput();
        if (c.key)
            key[c.key] = 1;
        mouse_b = c.mouse;
        g_closeRequested = c.closed;
        EXPECT_EQ(waitForVictoryPicture(), c.rests) << "key " << c.key << " mouse " << c.mouse << " closed " << c.closed;
    }
    resetInput();
}

// The run's time, the best time and the deaths along the picture's bottom;
// the rest of the picture as it was.
TEST_F(VictoryTest, TheFactsOfTheRunAreWrittenAlongTheBottom)
{
    BITMAP* plain = create_bitmap(SCREEN_W, SCREEN_H);
    clear_to_color(plain, makecol(90, 40, 120));
    const auto withFacts = [plain](const VictoryFacts& facts) {
        BITMAP* picture = create_bitmap(SCREEN_W, SCREEN_H);
        blit(plain, picture, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        drawVictoryFacts(picture, facts);
        return picture;
    };
    const auto differing = [](BITMAP* a, BITMAP* b, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
                n += getpixel(a, x, y) != getpixel(b, x, y);
        return n;
    };
    BITMAP* first = withFacts({700, NO_BEST_TIME, 0});
    BITMAP* slower = withFacts({900, 700, 2});
    BITMAP* faster = withFacts({600, 700, 2});
    EXPECT_EQ(differing(plain, first, 0, SCREEN_H - 110), 0) << "the picture above the panel is untouched";
    EXPECT_GT(differing(plain, first, SCREEN_H - 110, SCREEN_H), 10000);
    EXPECT_GT(differing(first, slower, SCREEN_H - 110, SCREEN_H), 200) << "another time, a best time, deaths";
    EXPECT_GT(differing(slower, faster, SCREEN_H - 110, SCREEN_H), 200) << "a new best says so";
    for (BITMAP* b : {plain, first, slower, faster})
        destroy_bitmap(b);
}

TEST(VictoryWaitSeam, TheGameWaitsForReal) { EXPECT_EQ(g_victoryWait, &gameVictoryWait); }

// The hero one step from the level's end with five ticks owed: the batch
// stops at the tick that wins, and the world shows nothing itself.
TEST_F(VictoryTest, TheTickBatchEndsAtTheWin)
{
    GameState state;
    Map map = openLevel(40, 30, 2);
    MapMaker maker;
    for (int r = 2; r < 10; ++r)
        cell(map, 17, r) = 'e';
    state.player.width = 48;
    state.player.height = 64;
    state.player.x = 17 * 16 - 48 - 1;
    state.player.y = 448;
    state.player.xVel = 15;
    state.player.state = STATE_RUN;
    g_counter = 5;
    EXPECT_EQ(runOwedTicks(state, map, maker), 1);
    EXPECT_TRUE(levelWon(state));
    EXPECT_EQ(counting.waits, 0) << "the level play, not the tick, shows the picture";
    state.unloadAll();
}

} // namespace
