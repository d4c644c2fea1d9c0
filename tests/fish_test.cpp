// The fish: its random start, the drift and its bounds, homing per axis, the
// clamp that absorbs pushes, and its sound only while homing.
#include <cmath>

#include "enemies/Fish.h"
#include "tests/enemies_testkit.h"

using namespace enemytest;

namespace {

const int SFX_FISH = 1;

class FishTest : public EnemyTest {
protected:
    Player hero;
    void SetUp() override
    {
        EnemyTest::SetUp();
        // This default spot is well over a thousand pixels from the fish the tests build, so a
        // fish drifts unless a test moves the hero closer.
        placeHero(hero, 2900, 200);
    }
};

// Turns a draw into the expected change of speed: odd gives +1, even gives -1.
float step(int draw) { return draw % 2 != 0 ? 1.0f : -1.0f; }
float clamp4(float v) { return v < -4 ? -4 : (v > 4 ? 4 : v); }

TEST_F(FishTest, StartsDiagonallyInARandomDirection)
{
    const struct {
        bool firstOdd, secondOdd;
        float xVel, yVel;
    } cases[] = {{true, true, 2, 2}, {true, false, 2, -2}, {false, true, -2, 2}, {false, false, -2, -2}};
    for (const auto& c : cases) {
        // The returned seed can be ignored, because findSeed leaves the generator seeded with it.
        // The constructor right below therefore draws exactly the pair that was matched, x first
        // and then y.
        findSeed(2, [&](const std::vector<int>& d) {
            return (d[0] % 2 != 0) == c.firstOdd && (d[1] % 2 != 0) == c.secondOdd;
        });
        Fish fish(500, 800);
        EXPECT_EQ(fish.xVel, c.xVel);
        EXPECT_EQ(fish.yVel, c.yVel);
        EXPECT_TRUE(fish.facingRight);
    }
}

TEST_F(FishTest, DriftChangesEachComponentByOneWithinFour)
{
    Fish fish(500, 800);
    const int moves = 600;
    // Seeded only after the fish exists, since its constructor draws too. The one value beyond the
    // 1200 used is what drawsUsed has to find as the next draw.
    const std::vector<int> draws = randSequence(777, 2 * moves + 1);
    for (int i = 0; i < moves; ++i) {
        const float xBefore = fish.xVel, yBefore = fish.yVel;
        fish.move(hero);
        // At the bound a step outward is lost and a step inward counts: from 4, an odd draw leaves
        // 4 and an even one gives 3.
        EXPECT_EQ(fish.xVel, clamp4(xBefore + step(draws[2 * i]))) << "move " << i;
        EXPECT_EQ(fish.yVel, clamp4(yBefore + step(draws[2 * i + 1]))) << "move " << i;
        ASSERT_LE(std::fabs(fish.xVel), 4.0f);
        ASSERT_LE(std::fabs(fish.yVel), 4.0f);
    }
    EXPECT_EQ(drawsUsed(draws), 2 * moves);
}

// An axis on which the hero is level with the fish keeps its speed, while even half a pixel of
// difference earns a full step of 1.
TEST_F(FishTest, HomingSteersEachAxisTowardTheHero)
{
    const struct {
        float dx, dy;  // hero relative to the fish
        float xDelta, yDelta;
    } cases[] = {
        {100, 100, 1, 1},  {100, -100, 1, -1},  {-100, 100, -1, 1}, {-100, -100, -1, -1},
        {0, 100, 0, 1},    {0, -100, 0, -1},    {100, 0, 1, 0},     {-100, 0, -1, 0},
        {0.5f, -0.5f, 1, -1},
    };
    for (const auto& c : cases) {
        Fish fish(1000, 800);
        sizeBox(fish);
        // Starting at 3 and -3 leaves room for one step outward before the limit of 4, so the
        // clamp cannot hide a delta.
        fish.xVel = 3;
        fish.yVel = -3;
        placeHero(hero, 1000 + c.dx, 800 + c.dy, 0, 0);
        findSeed(1, [](const std::vector<int>& d) { return d[0] % 50 != 0; }); // no sound
        fish.move(hero);
        EXPECT_EQ(fish.xVel, 3 + c.xDelta) << c.dx << "," << c.dy;
        EXPECT_EQ(fish.yVel, -3 + c.yDelta) << c.dx << "," << c.dy;
    }
}

TEST_F(FishTest, ClampAbsorbsAPushBeforeItMovesTheFish)
{
    // The change of 1 is applied before the clamp, so a push of 20 becomes 19 or 21 and ends at 4
    // whichever way the fish steers.
    const struct {
        float pushX, pushY;
        bool homing;
        float xVel, yVel; // after the move
    } cases[] = {
        {20, 0, false, 4, 0},  {-20, 0, false, -4, 0}, {0, 20, false, 0, 4},  {0, -20, false, 0, -4},
        {20, 0, true, 4, 0},   {-20, 0, true, -4, 0},  {0, 20, true, 0, 4},   {0, -20, true, 0, -4},
    };
    Map map = openMap();
    for (const auto& c : cases) {
        Fish fish(1000, 800);
        sizeBox(fish);
        fish.xVel = c.pushX;
        fish.yVel = c.pushY;
        if (c.homing)
            placeHero(hero, 1100, 800, 0, 0);
        else
            placeHero(hero, 2900, 200);
        srand(5);
        fish.move(hero);
        // Only the pushed axis has a certain result; when drifting, the other one depends on the
        // draws.
        if (c.pushX != 0) {
            EXPECT_EQ(fish.xVel, c.xVel) << c.pushX << " homing " << c.homing;
        }
        if (c.pushY != 0) {
            EXPECT_EQ(fish.yVel, c.yVel) << c.pushY << " homing " << c.homing;
        }
        const float xBefore = fish.x, yBefore = fish.y;
        fish.update(map);
        EXPECT_LE(std::fabs(fish.x - xBefore), 4.0f);
        EXPECT_LE(std::fabs(fish.y - yBefore), 4.0f);
    }
}

TEST_F(FishTest, SoundOnlyWhileHoming)
{
    const bool pitchDraw = soundDrawsRand();
    // By straight-line distance, (200, 200) is about 282.84 away and already out of range, while
    // 282 is still in.
    const struct {
        float dx, dy;
        bool homing;
    } cases[] = {
        {100, 0, true}, {-282, 0, true}, {200, 200, false}, {283, 0, false}, {1500, 0, false},
    };
    for (const auto& c : cases) {
        Fish fish(1000, 800);
        sizeBox(fish);
        placeHero(hero, 1000 + c.dx, 800 + c.dy, 0, 0);
        forgetEffects();
        // The first draw would trigger the sound if the fish were homing, so silence in the far
        // cases comes from the distance and not from luck.
        const unsigned seed = findSeed(1, [](const std::vector<int>& d) { return d[0] % 50 == 0; });
        const std::vector<int> draws = randSequence(seed, 4);
        fish.move(hero);
        EXPECT_EQ(effectPlayed(SFX_FISH), c.homing) << c.dx << "," << c.dy;
        // Homing spends one draw on the sound's chance, plus one for the pitch where the build
        // draws it. Drifting spends one per axis.
        const int expectedDraws = c.homing ? 1 + (pitchDraw ? 1 : 0) : 2;
        EXPECT_EQ(drawsUsed(draws), expectedDraws) << c.dx << "," << c.dy;
    }
}

TEST_F(FishTest, FloatsWithoutGravity)
{
    Map map = openMap();
    Fish fish(1000, 800);
    sizeBox(fish);
    fish.xVel = 1.5f;
    fish.yVel = -2;
    fish.update(map);
    // One update adds the speed once, 1000 + 1.5 and 800 - 2, and leaves yVel as it was, where
    // gravity would have changed it.
    EXPECT_EQ(fish.x, 1001.5f);
    EXPECT_EQ(fish.y, 798.0f);
    EXPECT_EQ(fish.yVel, -2.0f);
    EXPECT_EQ(fish.state, STATE_AIRBORNE);
}

TEST_F(FishTest, FramesByStateAndClock)
{
    // A running fish changes frame every 8 ticks: 47 / 8 = 5 is odd, so run1. The count starts
    // over at 60, which is why 60 shows run0 although 60 / 8 = 7 is odd. The other states stay on
    // run0 even at 9.
    const struct {
        int state;
        int elapsed;
        const char* frame;
    } cases[] = {
        {STATE_RUN, 0, "fish_run0"},  {STATE_RUN, 7, "fish_run0"},  {STATE_RUN, 8, "fish_run1"},
        {STATE_RUN, 15, "fish_run1"}, {STATE_RUN, 16, "fish_run0"}, {STATE_RUN, 47, "fish_run1"},
        {STATE_RUN, 48, "fish_run0"}, {STATE_RUN, 55, "fish_run0"}, {STATE_RUN, 56, "fish_run1"},
        {STATE_RUN, 59, "fish_run1"}, {STATE_RUN, 60, "fish_run0"}, {STATE_IDLE, 9, "fish_run0"},
        {STATE_AIRBORNE, 9, "fish_run0"},
    };
    for (const auto& c : cases) {
        Fish fish(600, 900);
        fish.state = c.state;
        // A start other than zero shows that the frame follows the time since animStart and not
        // the clock itself.
        fish.animStart = 40;
        g_hSecCounter = 40 + c.elapsed;
        EXPECT_STREQ(fish.frameName(), c.frame) << "state " << c.state << " elapsed " << c.elapsed;
    }
}

} // namespace
