/*
 * Tests the two global clocks: the logic ticks owed, which a catch-up loop pays off one by one,
 * and the hundredths of a second. The first three tests set the owed ticks by hand with no
 * callbacks running, so their counts are exact. The last two call Init, rest while real callbacks
 * fire and mostly compare the clocks before and after.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include "platform/timer.h"
#include "tests/support/AllegroTestEnvironment.h"

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { resetInput(); }
    void TearDown() override
    {
        // Init starts both callbacks; left running, they would change the counters under the next
        // test's exact checks.
        remove_int(CounterUpdate);
        remove_int(HSecCounterUpdate);
    }
};

TEST_F(TimerTest, NotRenderingNowOnlyWhileATickIsOwed)
{
    const struct {
        int owed;
        int expected;
    } cases[] = {{-3, 0}, {-1, 0}, {0, 0}, {1, 1}, {7, 1}};
    for (const auto& c : cases) {
        g_counter = c.owed;
        EXPECT_EQ(timer.NotRenderingNow(), c.expected) << "owed " << c.owed;
    }
}

TEST_F(TimerTest, NoteFrameTimeConsumesOneOwedTick)
{
    g_counter = 3;
    timer.NoteFrameTime();
    EXPECT_EQ(g_counter.load(), 2);
    timer.NoteFrameTime();
    timer.NoteFrameTime();
    EXPECT_EQ(g_counter.load(), 0);
    EXPECT_EQ(timer.NotRenderingNow(), 0);
}

TEST_F(TimerTest, CatchUpRunsEveryOwedTickThenDrawsAfterAReset)
{
    g_counter = 4;
    int ticksRun = 0;
    while (timer.NotRenderingNow()) {
        ++ticksRun;
        timer.NoteFrameTime();
    }
    EXPECT_EQ(ticksRun, 4);
    // Game code that drops the owed ticks (the victory picture) lets the next
    // frame draw before any tick runs.
    g_counter = 9;
    g_counter = 0;
    EXPECT_EQ(timer.NotRenderingNow(), 0);
}

TEST_F(TimerTest, InitStartsBothClocksFromZero)
{
    g_counter = 55;
    g_hSecCounter = 1234;
    timer.Init();
    // The callbacks may already have fired; the clocks restarted from 0.
    EXPECT_LT(g_counter.load(), 55);
    EXPECT_LT(g_hSecCounter.load(), 1234);
    rest(120);
    EXPECT_GT(g_hSecCounter.load(), 0);
    EXPECT_GT(g_counter.load(), 0);
}

TEST_F(TimerTest, StopTimerHoldsOnlyTheHundredthsClockAndRestartResumes)
{
    timer.Init();
    rest(60);
    timer.StopTimer();
    const int frozen = g_hSecCounter.load();
    const int owedBefore = g_counter.load();
    rest(150);
    EXPECT_EQ(g_hSecCounter.load(), frozen);
    EXPECT_GT(g_counter.load(), owedBefore) << "logic ticks keep being owed while stopped";
    // Far more than real time could reach here, so a restart from zero or from the frozen value
    // would fail; 150 ms add only about 15.
    const int held = 100000;
    g_hSecCounter = held;
    timer.RestartTimer();
    rest(150);
    EXPECT_GT(g_hSecCounter.load(), held) << "resumes from the held value";
}

} // namespace
