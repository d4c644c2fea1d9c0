// The valkyrie: the patrol clock and its restart on touch, bursts of
// scattered shots, walking and falling.
#include <cmath>

#include "enemies/Valkyrie.h"
#include "tests/enemies_testkit.h"

using namespace enemytest;

namespace {

// Keeps the hero out of reach by default, because a touch restarts the walk clock; a test that
// wants contact moves him in with placeHero.
class ValkyrieTest : public EnemyTest {
protected:
    Player hero;
    void SetUp() override
    {
        EnemyTest::SetUp();
        placeHero(hero, 2900, 200); // far away: no touch
    }
};

// True when a draw starts no burst: remainders 0, 1 and 2 of 80 start one, so 82 does and 83 does
// not.
bool noBurst(int draw) { return draw % 80 > 2; }

TEST_F(ValkyrieTest, WalkClockTurnsEveryTwoSeconds)
{
    // The clock counts hundredths of a second and a full cycle takes 400: right for the first 200,
    // then left. So 1350 leaves 150 and faces right, while 1000 leaves 200 and faces left.
    const struct {
        int now;
        bool right;
    } cases[] = {
        {0, true},   {199, true},  {200, false}, {399, false}, {400, true},
        {599, true}, {600, false}, {800, true}, {1000, false}, {1350, true},
    };
    for (const auto& c : cases) {
        Valkyrie valkyrie(600, 900);
        valkyrie.cycleStart = 0;
        g_hSecCounter = c.now;
        // A burst would hold her xVel at 0 and spoil the speed check, so the seed is set before
        // move and gives a first draw that starts none.
        findSeed(1, [](const std::vector<int>& d) { return noBurst(d[0]); });
        valkyrie.move(hero);
        EXPECT_EQ(valkyrie.facingRight, c.right) << "at " << c.now;
        EXPECT_EQ(valkyrie.xVel, c.right ? 4.0f : -4.0f) << "at " << c.now;
    }
}

TEST_F(ValkyrieTest, WalksTwoPointFourPixelsPerTickOnTheGround)
{
    Map map = floorMap();
    Valkyrie valkyrie(320, floorTop());
    sizeBox(valkyrie);
    findSeed(10, [](const std::vector<int>& d) {
        for (int v : d)
            if (!noBurst(v))
                return false;
        return true;
    });
    float expectedX = 320;
    for (int tick = 0; tick < 10; ++tick) {
        g_hSecCounter = tick * 3;
        valkyrie.move(hero);
        valkyrie.update(map);
        // The step is 4.0 times 0.6, or 2.4 pixels, rounded to float and added tick by tick; ten
        // ticks lead from 320 to about 344.
        expectedX += (float)(4.0f * 0.6);
        EXPECT_FLOAT_EQ(valkyrie.x, expectedX) << "tick " << tick;
        EXPECT_EQ(valkyrie.y, floorTop()) << "tick " << tick;
        EXPECT_EQ(valkyrie.state, STATE_RUN) << "tick " << tick;
    }
    EXPECT_TRUE(enem_projectiles.empty());
}

TEST_F(ValkyrieTest, TouchAtOneAndAHalfSecondsIntoTheWalkLeftTurnsHerRight)
{
    Valkyrie valkyrie(600, 900);
    sizeBox(valkyrie);
    valkyrie.cycleStart = 0;
    // The touch's hurt sound may draw a pitch; no draw may start a burst.
    findSeed(4, [](const std::vector<int>& d) {
        for (int v : d)
            if (!noBurst(v))
                return false;
        return true;
    });
    placeHero(hero, 610, 900);
    g_hSecCounter = 350; // 1.5 s into the walk to the left
    valkyrie.move(hero);
    EXPECT_EQ(valkyrie.cycleStart, 350);
    EXPECT_TRUE(valkyrie.facingRight);
    EXPECT_EQ(valkyrie.xVel, 4.0f);

    // The hero has to leave first: another touch would restart the clock again and she would not
    // turn at 550.
    placeHero(hero, 2900, 200);
    g_hSecCounter = 549;
    valkyrie.move(hero);
    EXPECT_TRUE(valkyrie.facingRight) << "still walking right 1.99 s after the touch";
    // 550 is 200 after the touch. Counted from 0 it would be 150 into a walk right, so only the
    // restarted clock gives this turn.
    g_hSecCounter = 550;
    valkyrie.move(hero);
    EXPECT_FALSE(valkyrie.facingRight) << "turns 2.00 s after the touch";
}

TEST_F(ValkyrieTest, BurstStartedInTheAirFiresOneShotAndSheFallsOn)
{
    Map map = openMap();
    Valkyrie valkyrie(600, 900);
    sizeBox(valkyrie);
    valkyrie.state = STATE_AIRBORNE;
    valkyrie.cycleStart = 0;
    // Draws: burst roll, direction, side, drift, burst end; then one burst
    // roll per later tick.
    findSeed(8, [](const std::vector<int>& d) {
        // The fifth draw must not end the burst, so that the change to STATE_AIRBORNE below comes
        // from update finding no ground and not from the roll.
        return !noBurst(d[0]) && d[4] % 24 != 0 && noBurst(d[5]) && noBurst(d[6]) && noBurst(d[7]);
    });
    g_hSecCounter = 10;
    valkyrie.move(hero);
    EXPECT_EQ(valkyrie.state, STATE_ATTACK1);
    EXPECT_EQ(valkyrie.xVel, 0.0f);
    valkyrie.update(map);
    EXPECT_EQ(valkyrie.state, STATE_AIRBORNE) << "nothing under her feet";
    EXPECT_EQ(enem_projectiles.size(), 1u);

    // Later speeds are measured from this one, so the test checks just the gain of 2 per tick: 6
    // more after the third.
    const float yVelAfterBurst = valkyrie.yVel;
    for (int tick = 1; tick <= 3; ++tick) {
        g_hSecCounter = 10 + 3 * tick;
        valkyrie.move(hero);
        EXPECT_EQ(valkyrie.xVel, 0.0f) << "she falls straight down";
        valkyrie.update(map);
        EXPECT_EQ(valkyrie.state, STATE_AIRBORNE);
        EXPECT_EQ(valkyrie.yVel, yVelAfterBurst + 2.0f * tick);
    }
    EXPECT_EQ(valkyrie.x, 600.0f);
    EXPECT_EQ(enem_projectiles.size(), 1u);
}

// Every shot leaves from her middle, half her height above her feet, in the
// direction her draws give: the 16.16 value of a 0..255 draw read as radians.
TEST_F(ValkyrieTest, BurstShotsLeaveFromHerMiddleInTheDrawnDirection)
{
    const int ticks = 400;
    const unsigned seed = 4242;
    const std::vector<int> draws = randSequence(seed, 5 * ticks + 1);
    Valkyrie valkyrie(601.5f, 900.25f);
    // Odd sizes pin down the whole-number halves: 47 gives 23 and 61 gives 30.
    sizeBox(valkyrie, 47, 61);
    bool sawPositive = false, sawNegative = false;
    for (int tick = 0; tick < ticks; ++tick) {
        valkyrie.state = STATE_ATTACK1; // keep the burst going
        g_hSecCounter = tick;
        valkyrie.move(hero);
        ASSERT_EQ(enem_projectiles.size(), (size_t)tick + 1);
        const Projectile* shot = enem_projectiles.back();
        EXPECT_EQ(shot->x, 601.5f + 23);
        EXPECT_EQ(shot->y, 900.25f - 30);

        const int* d = &draws[5 * tick]; // burst roll, direction, side, drift, end
        const double direction = (d[1] % 256) * 65536.0;
        // The cosine is a double, so 15 / 5 is no integer division here: x swings by up to 3 and y
        // by up to 2.5.
        float vx = std::cos(direction) * 15 / 5;
        const float vy = std::sin(direction) * 15 / 6;
        // The drift is 2, 3 or 4, and an odd side draw sends it right. Added to the swing of 3, it
        // bounds xVel at 7.
        const int drift = d[3] % 3 + 2;
        vx += (d[2] % 2 != 0) ? drift : -drift;
        EXPECT_FLOAT_EQ(shot->xVel, vx) << "tick " << tick;
        EXPECT_FLOAT_EQ(shot->yVel, vy) << "tick " << tick;
        EXPECT_LE(std::fabs(shot->xVel), 7.0f);
        EXPECT_LE(std::fabs(shot->yVel), 2.5f);
        EXPECT_EQ(valkyrie.state, d[4] % 24 == 0 ? STATE_RUN : STATE_ATTACK1) << "tick " << tick;
        EXPECT_EQ(valkyrie.xVel, 0.0f);
        (shot->xVel > 0 ? sawPositive : sawNegative) = true;
    }
    EXPECT_EQ(drawsUsed(draws), 5 * ticks);
    EXPECT_TRUE(sawPositive && sawNegative);
}

TEST_F(ValkyrieTest, BurstKeepsTheFacingOfTheWalkClock)
{
    Valkyrie valkyrie(600, 900);
    valkyrie.cycleStart = 0;
    valkyrie.state = STATE_ATTACK1;
    findSeed(5, [](const std::vector<int>& d) { return d[4] % 24 != 0; });
    // 250 lies in the left half of the cycle, so she must face left even while the burst keeps her
    // standing.
    g_hSecCounter = 250;
    valkyrie.move(hero);
    EXPECT_FALSE(valkyrie.facingRight);
    EXPECT_EQ(valkyrie.xVel, 0.0f);
    EXPECT_EQ(valkyrie.state, STATE_ATTACK1);
}

TEST_F(ValkyrieTest, FramesByStateAndClock)
{
    // Running changes frame every 10 hundredths and repeats after three: 55 gives 5, and 5 % 3
    // picks run2. Attacking alternates between even and odd hundredths. At 17 running would show
    // run1, so the last three cases prove that those states hold run0.
    const struct {
        int state;
        int elapsed;
        const char* frame;
    } cases[] = {
        {STATE_RUN, 0, "valkyrie_run0"},      {STATE_RUN, 9, "valkyrie_run0"},
        {STATE_RUN, 10, "valkyrie_run1"},     {STATE_RUN, 19, "valkyrie_run1"},
        {STATE_RUN, 20, "valkyrie_run2"},     {STATE_RUN, 29, "valkyrie_run2"},
        {STATE_RUN, 30, "valkyrie_run0"},     {STATE_RUN, 55, "valkyrie_run2"},
        {STATE_ATTACK1, 0, "valkyrie_attack1"}, {STATE_ATTACK1, 1, "valkyrie_attack2"},
        {STATE_ATTACK1, 44, "valkyrie_attack1"}, {STATE_ATTACK1, 45, "valkyrie_attack2"},
        {STATE_IDLE, 17, "valkyrie_run0"},    {STATE_AIRBORNE, 17, "valkyrie_run0"},
        {STATE_REMOVE, 17, "valkyrie_run0"},
    };
    for (const auto& c : cases) {
        Valkyrie valkyrie(600, 900);
        valkyrie.state = c.state;
        valkyrie.animStart = 1000;
        g_hSecCounter = 1000 + c.elapsed;
        EXPECT_STREQ(valkyrie.frameName(), c.frame) << "state " << c.state << " elapsed " << c.elapsed;
    }
}

} // namespace
