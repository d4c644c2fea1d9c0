// The pause of a level: one press of P pauses, the next resumes, Escape
// leaves; the world's clocks stand still meanwhile and nothing is owed after.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "app/PauseScreen.h"
#include "audio/ogg.h"
#include "platform/CloseRequest.h"
#include "platform/timer.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "world/GameState.h"

namespace {

class PauseTest : public ::testing::Test {
protected:
    void SetUp() override { resetInput(); }
    void TearDown() override
    {
        // The tests that start the real clocks leave them stopped: the other
        // tests set the clocks themselves.
        remove_int(CounterUpdate);
        remove_int(HSecCounterUpdate);
        resetInput();
    }
};

TEST_F(PauseTest, ThePauseKeyCountsOncePerPress)
{
    // P down or up on successive passes, and whether each pass sees a press.
    const struct {
        bool down;
        bool pressed;
    } passes[] = {
        {false, false}, {true, true}, {true, false}, {true, false},
        {false, false}, {false, false}, {true, true}, {false, false}, {true, true},
    };
    PauseScreen pause;
    int pass = 0;
    for (const auto& p : passes) {
        key[KEY_P] = p.down;
        EXPECT_EQ(pause.pauseKeyPressed(), p.pressed) << "pass " << pass++;
    }
}

TEST_F(PauseTest, APauseKeyHeldAsTheLevelStartsIsNotAPress)
{
    key[KEY_P] = 1;
    PauseScreen pause;
    EXPECT_FALSE(pause.pauseKeyPressed());
    key[KEY_P] = 0;
    EXPECT_FALSE(pause.pauseKeyPressed());
    key[KEY_P] = 1;
    EXPECT_TRUE(pause.pauseKeyPressed());
}

TEST_F(PauseTest, TheWaitEndsOnTheNextPressOfPOnEscapeOrOnTheCloseButton)
{
    const int CLOSE_BUTTON = -1;
    const struct {
        const char* how;
        int keyCode;
    } ways[] = {{"P again", KEY_P}, {"Escape", KEY_ESC}, {"the close button", CLOSE_BUTTON}};
    for (const auto& way : ways) {
        resetInput();
        PauseScreen pause;
        key[KEY_P] = 1; // the press that paused
        ASSERT_TRUE(pause.pauseKeyPressed());
        EXPECT_TRUE(pause.stillPaused()) << way.how << ": the press that paused does not resume";
        key[KEY_P] = 0;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(pause.stillPaused()) << way.how;
        if (way.keyCode == CLOSE_BUTTON)
            g_closeRequested = true;
        else
            key[way.keyCode] = 1;
        EXPECT_FALSE(pause.stillPaused()) << way.how;
        // Escape stays held: the level loop sees it and leaves as it always does.
    }
}

TEST_F(PauseTest, ClocksStandStillAndNoTicksAreOwedOnResume)
{
    ScopedTempCwd cwd; // a pause counts no usage points: no "log.txt" appears
    GameState state;
    timer.Init();
    music.NewVol(96);
    PauseScreen pause;
    pause.begin(state, true);
    EXPECT_EQ(music.volume, 32) << "the music is softer while paused";
    const int frozenAt = g_hSecCounter;
    // Long enough for several logic ticks to be owed meanwhile.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(pause.stillPaused());
    EXPECT_EQ(g_hSecCounter, frozenAt) << "the hundredths clock stood still";
    EXPECT_GE(g_counter, 3) << "the logic timer went on owing ticks";
    pause.end();
    EXPECT_LE(g_counter, 1) << "the ticks owed during the pause were dropped";
    EXPECT_EQ(music.volume, 96) << "the music has its volume back";
    // The hundredths clock runs again from where it stood.
    for (int i = 0; i < 200 && g_hSecCounter == frozenAt; ++i)
        rest(10);
    EXPECT_GT(g_hSecCounter, frozenAt);
    EXPECT_LT(g_hSecCounter, frozenAt + 150) << "it went on from its frozen value, not from the wall clock";
    struct stat info;
    EXPECT_NE(stat("log.txt", &info), 0);
}

TEST_F(PauseTest, AClockTheEditorStoppedStaysStoppedAfterThePause)
{
    GameState state;
    timer.Init();
    timer.StopTimer(); // the editor's own pause
    const int frozenAt = g_hSecCounter;
    PauseScreen pause;
    pause.begin(state, false);
    pause.end();
    for (int i = 0; i < 10; ++i)
        rest(10);
    EXPECT_EQ(g_hSecCounter, frozenAt);
}

TEST_F(PauseTest, ThePanelDarkensTheMiddleOfTheFrameAndLeavesTheEdges)
{
    // Over a white and over a black frame: the panel shows through to what
    // lies below it, and the corners of the frame are left alone.
    BITMAP* white = create_bitmap(SCREEN_W, SCREEN_H);
    BITMAP* black = create_bitmap(SCREEN_W, SCREEN_H);
    ASSERT_TRUE(white && black);
    clear_to_color(white, makecol(255, 255, 255));
    clear_to_color(black, makecol(0, 0, 0));
    const std::vector<PauseChoice> menu = pauseMenu(true);
    drawPausePanel(white, menu, 0);
    drawPausePanel(black, menu, 0);
    const int x = SCREEN_W / 2 - 200; // inside the panel, beside its text
    const int y = SCREEN_H / 2 + 90;
    EXPECT_NE(getpixel(white, x, y), makecol(255, 255, 255)) << "darkened";
    EXPECT_NE(getpixel(white, x, y), getpixel(black, x, y)) << "not covered";
    EXPECT_EQ(getpixel(white, 0, 0), makecol(255, 255, 255));
    EXPECT_EQ(getpixel(white, SCREEN_W - 1, SCREEN_H - 1), makecol(255, 255, 255));
    int lit = 0; // the word "Paused", in white over the dark panel
    for (int py = SCREEN_H / 2 - 180; py < SCREEN_H / 2 - 130; ++py)
        for (int px = SCREEN_W / 2 - 120; px < SCREEN_W / 2 + 120; ++px)
            lit += getpixel(black, px, py) == makecol(255, 255, 255);
    EXPECT_GT(lit, 1000);
    destroy_bitmap(white);
    destroy_bitmap(black);
}

TEST_F(PauseTest, TheMenuOffersTheCheckpointOnlyOnceOneIsTaken)
{
    EXPECT_EQ(pauseMenu(false), (std::vector<PauseChoice>{PAUSE_RESUME, PAUSE_RESTART_LEVEL, PAUSE_CONTROLS,
                                                           PAUSE_OPTIONS, PAUSE_LEAVE}));
    EXPECT_EQ(pauseMenu(true), (std::vector<PauseChoice>{PAUSE_RESUME, PAUSE_BACK_TO_CHECKPOINT, PAUSE_RESTART_LEVEL,
                                                          PAUSE_CONTROLS, PAUSE_OPTIONS, PAUSE_LEAVE}));
}

// Down, Down and Enter on a pause with a checkpoint taken start the level
// again; P alone resumes; Escape leaves.
TEST_F(PauseTest, TheMenuIsWalkedWithTheArrowsAndEnter)
{
    const struct {
        std::vector<int> presses;
        bool checkpoint;
        PauseChoice chosen;
    } cases[] = {
        {{KEY_DOWN, KEY_DOWN, KEY_ENTER}, true, PAUSE_RESTART_LEVEL},
        {{KEY_DOWN, KEY_ENTER}, true, PAUSE_BACK_TO_CHECKPOINT},
        {{KEY_DOWN, KEY_ENTER}, false, PAUSE_RESTART_LEVEL},
        {{KEY_UP, KEY_UP, KEY_SPACE}, false, PAUSE_RESUME},
        {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}, false, PAUSE_LEAVE},
        {{KEY_DOWN, KEY_P}, true, PAUSE_RESUME},
        {{KEY_DOWN, KEY_ESC}, true, PAUSE_LEAVE},
    };
    for (const auto& c : cases) {
        resetInput();
        GameState state;
        state.checkpointTaken = c.checkpoint;
        PauseScreen pause;
        pause.begin(state, false);
        bool paused = true;
        for (int k : c.presses) {
            key[k] = 1;
            paused = pause.stillPaused();
            key[k] = 0;
            if (paused)
                paused = pause.stillPaused();
        }
        EXPECT_FALSE(paused);
        EXPECT_EQ(pause.chosen, c.chosen) << c.presses.size() << " presses";
        pause.end();
        state.unloadAll();
    }
}

} // namespace
