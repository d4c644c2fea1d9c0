// The health monster: waking, giving up, the 64-pixel lift and hover, the
// chase and its touch.
#include "enemies/MonsterHealth.h"
#include "tests/enemies_testkit.h"

using namespace enemytest;

namespace {

// The hero starts far from where the tests put the monster. Seen from x 320 he is 2580 pixels away
// sideways, far over the squared distance of 70000 at which it gives up, so a test that doesn't
// move him gets a monster left to itself.
class MonsterHealthTest : public EnemyTest {
protected:
    Player hero;
    void SetUp() override
    {
        EnemyTest::SetUp();
        placeHero(hero, 2900, 200);
    }
};

TEST_F(MonsterHealthTest, WakesBelow19000)
{
    // Distances are compared squared, and the notes give the sums. 137 and 138 along one axis
    // bracket the limit of 19000; the diagonal pairs show that both axes count, as 100 and 94 give
    // 10000 + 8836 = 18836.
    const struct {
        float dx, dy;
        bool wakes;
    } cases[] = {
        {137, 0, true},   // 18769
        {0, -137, true},  // 18769
        {100, 94, true},  // 18836
        {-100, 95, false}, // 19025
        {138, 0, false},  // 19044
        {200, 0, false},
    };
    for (const auto& c : cases) {
        MonsterHealth monster(1000, 600);
        sizeBox(monster);
        placeHero(hero, 1000 + c.dx, 600 + c.dy, 0, 0);
        monster.move(hero);
        EXPECT_EQ(monster.state, c.wakes ? STATE_RUN : STATE_IDLE) << c.dx << "," << c.dy;
        EXPECT_EQ(monster.xVel, 0.0f) << "it sets off on the next tick";
        // Whole numbers of this size are exact in a float, so a plain comparison will do.
        EXPECT_EQ(monster.playerDistSq, c.dx * c.dx + c.dy * c.dy);
    }
}

TEST_F(MonsterHealthTest, GivesUpAbove70000EvenInMidAir)
{
    // 264 squared is 69696 and 265 squared is 70225, one pixel either side of the limit. Each side
    // is tried with a running and an airborne monster.
    const struct {
        float dx;
        int state;
        bool givesUp;
    } cases[] = {
        {264, STATE_RUN, false},       // 69696
        {-264, STATE_AIRBORNE, false},
        {265, STATE_RUN, true},        // 70225
        {-265, STATE_AIRBORNE, true},
    };
    for (const auto& c : cases) {
        MonsterHealth monster(1000, 600);
        sizeBox(monster);
        monster.state = c.state;
        // Values that differ from what giving up leaves behind: yVel must drop to 0 and animStart
        // must take the clock's 480. In the cases that go on chasing, both must come through
        // untouched.
        monster.yVel = 6;
        monster.animStart = 3;
        placeHero(hero, 1000 + c.dx, 600, 0, 0);
        g_hSecCounter = 480;
        monster.move(hero);
        if (c.givesUp) {
            EXPECT_EQ(monster.state, STATE_IDLE) << c.dx;
            EXPECT_EQ(monster.xVel, 0.0f);
            EXPECT_EQ(monster.yVel, 0.0f);
            EXPECT_EQ(monster.animStart, 480);
        } else {
            EXPECT_EQ(monster.state, c.state) << c.dx;
            EXPECT_EQ(monster.xVel, c.dx > 0 ? 9.0f : -9.0f);
            EXPECT_EQ(monster.facingRight, c.dx > 0);
            EXPECT_EQ(monster.yVel, 6.0f);
            EXPECT_EQ(monster.animStart, 3);
        }
    }
}

TEST_F(MonsterHealthTest, FarFromTheHeroItRises64PixelsAndHovers)
{
    Map map = floorMap();
    MonsterHealth monster(320, floorTop());
    sizeBox(monster);
    monster.move(hero);
    // The whole lift of 64 happens in this one tick, not as a gradual climb.
    monster.update(map);
    EXPECT_EQ(monster.y, floorTop() - 64);
    EXPECT_EQ(monster.state, STATE_IDLE);
    // Later ticks must neither lift it another 64 nor let it sink. The state is left out of these
    // checks because it does not stay idle: after four ticks the next test finds the monster
    // airborne.
    for (int tick = 0; tick < 20; ++tick) {
        monster.move(hero);
        monster.update(map);
        EXPECT_EQ(monster.y, floorTop() - 64) << "tick " << tick;
        EXPECT_EQ(monster.x, 320.0f);
    }
}

TEST_F(MonsterHealthTest, HoveringMonsterChasesAndFallsWhenTheHeroComesWithinRange)
{
    Map map = floorMap();
    MonsterHealth monster(320, floorTop());
    sizeBox(monster);
    for (int tick = 0; tick < 4; ++tick) {
        monster.move(hero);
        monster.update(map);
    }
    ASSERT_EQ(monster.y, floorTop() - 64);
    ASSERT_EQ(monster.state, STATE_AIRBORNE) << "the tile collision finds it off the ground";
    // 200 pixels away gives 40000, between the waking limit of 19000 and the giving-up limit of
    // 70000. The chase starts only because the monster is already airborne, not asleep.
    placeHero(hero, 520, monster.y, 0, 0); // 40000: too far to wake a sleeper
    monster.move(hero);
    EXPECT_EQ(monster.xVel, 9.0f);
    monster.update(map);
    // One tick of gravity adds 2 pixels to the hover height, from -64 to -62, while x moves by the
    // full speed of 9.
    EXPECT_EQ(monster.y, floorTop() - 62) << "gravity acts on the airborne chaser";
    EXPECT_EQ(monster.x, 329.0f);
}

TEST_F(MonsterHealthTest, SleeperOnTheGroundIgnoresAHeroBetweenTheRanges)
{
    Map map = floorMap();
    MonsterHealth monster(320, floorTop());
    sizeBox(monster);
    // The same 40000 as in the hover test, but with the monster idle on the floor. It is too far
    // to wake and too near for the lift, so nothing about it may change.
    placeHero(hero, 520, floorTop(), 0, 0); // 40000
    for (int tick = 0; tick < 10; ++tick) {
        monster.move(hero);
        monster.update(map);
        EXPECT_EQ(monster.state, STATE_IDLE) << "tick " << tick;
        EXPECT_EQ(monster.y, floorTop());
        EXPECT_EQ(monster.x, 320.0f);
    }
}

// Asleep on a floor, it wakes as the hero comes within its distance and runs
// after the hero from the next tick on: landing with no speed in the tick it
// woke must not put it back to sleep.
TEST_F(MonsterHealthTest, SleeperOnTheGroundWakesAndChasesAHeroCloseBy)
{
    // The squares, 10000 and 16900, are under 19000, so the monster wakes in the first tick.
    const struct {
        float dx; // hero's x from the monster's, both on the floor
        float step;
    } cases[] = {{100, 9}, {-100, -9}, {130, 9}};
    for (const auto& c : cases) {
        Map map = floorMap();
        MonsterHealth monster(320, floorTop());
        sizeBox(monster);
        placeHero(hero, 320 + c.dx, floorTop(), 0, 0);
        monster.move(hero);
        monster.update(map);
        EXPECT_EQ(monster.state, STATE_RUN) << c.dx << ": awake after the first tick";
        EXPECT_EQ(monster.x, 320.0f) << c.dx;
        for (int tick = 1; tick <= 3; ++tick) {
            monster.move(hero);
            monster.update(map);
            EXPECT_EQ(monster.state, STATE_RUN) << c.dx << " tick " << tick;
            // The first tick only wakes it, so x is counted from the second: 329, 338, 347 when
            // running right and 311, 302, 293 when running left.
            EXPECT_EQ(monster.x, 320 + tick * c.step) << c.dx << " tick " << tick;
            EXPECT_EQ(monster.y, floorTop()) << c.dx << " tick " << tick << ": it runs along the floor";
            EXPECT_EQ(monster.facingRight, c.step > 0) << c.dx;
        }
    }
}

TEST_F(MonsterHealthTest, ChasesRightOnlyWhenTheHeroIsFurtherRight)
{
    // Equal x counts as left: a hero exactly above gives -9, and half a pixel to the right is
    // enough for 9.
    const struct {
        float dx;
        float xVel;
    } cases[] = {{1, 9}, {0.5f, 9}, {0, -9}, {-0.5f, -9}, {-50, -9}};
    for (const auto& c : cases) {
        MonsterHealth monster(1000, 600);
        sizeBox(monster);
        monster.state = STATE_RUN;
        // The 100 pixels of height add 10000 to the squared distance, well under 70000, so the
        // chase is not given up.
        placeHero(hero, 1000 + c.dx, 500, 0, 0); // above its head: no touch
        monster.move(hero);
        EXPECT_EQ(monster.xVel, c.xVel) << c.dx;
        EXPECT_EQ(monster.facingRight, c.xVel > 0) << c.dx;
    }
}

TEST_F(MonsterHealthTest, TouchCostsTheHeroAndTheChaseGoesOn)
{
    MonsterHealth monster(1000, 600);
    sizeBox(monster);
    monster.state = STATE_RUN;
    g_hSecCounter = 90;
    placeHero(hero, 1030, 600); // overlapping, to its right
    monster.move(hero);
    EXPECT_EQ(hero.health, 84.0f);
    EXPECT_EQ(hero.hurtTicks, 5);
    // The touch stores the clock in cycleStart; 90 is set beforehand so that the value can be
    // recognised.
    EXPECT_EQ(monster.cycleStart, 90);
    EXPECT_EQ(monster.state, STATE_RUN);
    // The touch neither stops the monster nor turns it: the hero is 30 pixels to its right, so it
    // keeps running right.
    EXPECT_EQ(monster.xVel, 9.0f);
}

TEST_F(MonsterHealthTest, FramesByStateAndClock)
{
    // A frame lasts 8 counts, and the four repeat after 32. At 60 the count starts over, which
    // cuts the second run3 short: 56 shows run3, but 60 shows run0, although 60 / 8 = 7 would
    // still be run3. Speed matters only in the air, where a monster without any stays on run0; in
    // the running state the frames go on even at speed 0.
    const struct {
        int state;
        float xVel;
        int elapsed;
        const char* frame;
    } cases[] = {
        {STATE_RUN, 9, 0, "monsterhealth_run0"},  {STATE_RUN, 9, 8, "monsterhealth_run1"},
        {STATE_RUN, 9, 16, "monsterhealth_run2"}, {STATE_RUN, 9, 24, "monsterhealth_run3"},
        {STATE_RUN, 9, 32, "monsterhealth_run0"}, {STATE_RUN, 9, 55, "monsterhealth_run2"},
        {STATE_RUN, 9, 56, "monsterhealth_run3"}, {STATE_RUN, 9, 60, "monsterhealth_run0"},
        {STATE_RUN, 0, 24, "monsterhealth_run3"}, {STATE_AIRBORNE, -9, 24, "monsterhealth_run3"},
        {STATE_AIRBORNE, 0, 24, "monsterhealth_run0"}, {STATE_IDLE, 0, 24, "monsterhealth_run0"},
    };
    for (const auto& c : cases) {
        MonsterHealth monster(600, 900);
        monster.state = c.state;
        monster.xVel = c.xVel;
        monster.animStart = 10;
        // The start of 10 shows that the frame follows the time since animStart and not the clock
        // itself.
        g_hSecCounter = 10 + c.elapsed;
        EXPECT_STREQ(monster.frameName(), c.frame)
            << "state " << c.state << " xVel " << c.xVel << " elapsed " << c.elapsed;
    }
}

} // namespace
