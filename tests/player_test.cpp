// The hero's movement by the actions handed to each tick: running, braking,
// jumps in both gravities, and the level's end.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/actors_support.h"

using namespace actors_test;

namespace {

// Levels here are 40 x 30 cells (640 x 480) with two rows of floor, whose
// top face is at y = 448.
const float FLOOR_TOP = 448;

// The hero's y is the lower edge of its body and rows count up from the bottom of the level, so
// two 16-pixel rows of floor put the standing height at 480 - 32 = 448.
class PlayerTest : public ::testing::Test {
protected:
    SavedLevelGlobals saved;
    SoundLog sounds;
    Map map = openLevel(40, 30, 2);
    Player hero;

    // The table tests call this again for each case, so it has to rebuild everything a case can
    // change: input, gravity, map and hero.
    void SetUp() override
    {
        resetInput();
        GRAVITY = 2;
        map = openLevel(40, 30, 2);
        hero = Player();
        // A 48 x 64 hero standing on the floor at x = 200 (the picture's size
        // does not matter here).
        hero.width = 48;
        hero.height = 64;
        hero.x = 200;
        hero.y = FLOOR_TOP;
    }
    void TearDown() override { resetInput(); }

    void tick() { playerTick(hero, map); }
};

// The start position is set before p is built because the constructor reads it; the fixture's hero
// already exists and would not show the change.
TEST_F(PlayerTest, StartsAsTheDesignSays)
{
    PLAYER_XSTART = 96;
    PLAYER_YSTART = 300;
    Player p;
    EXPECT_FLOAT_EQ(p.health, 100);
    EXPECT_EQ(p.groove, 100);
    EXPECT_FLOAT_EQ(p.x, 96);
    EXPECT_FLOAT_EQ(p.y, 300);
    EXPECT_TRUE(p.facingRight);
    EXPECT_EQ(p.state, STATE_IDLE);
    EXPECT_EQ(p.actionStart, 0);
    EXPECT_EQ(p.jumpTicks, 0);
    EXPECT_EQ(p.attack1Time, 45);
    EXPECT_EQ(p.attack2Time, 40);
    EXPECT_EQ(p.attack3Time, 35);
    // The hero takes its size from this picture, so the test stops here if it is absent instead of
    // reading through a null pointer.
    BITMAP* image = imagePool.getImage("player");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(p.width, image->w);
    EXPECT_EQ(p.height, image->h);
}

// The length of velocities also sets how many ticks the case runs.
struct RunCase {
    const char* what;
    std::vector<Action> actions;
    float startVel;
    bool startFacingRight;
    std::vector<float> velocities; // after each tick
    bool facingRightAfter;
};

// A held direction adds 4 a tick up to 15, so 12 + 4 is cut to 15, and turning uses the same step:
// 15, 11, 7, 3, -1. With no direction, both directions, or look held, the speed is multiplied by
// 0.6 each tick, and the step after 1.1664, which would be 0.69984, becomes a full stop. Braking
// leaves the facing as it was.
TEST_F(PlayerTest, RunningAndBraking)
{
    const RunCase cases[] = {
        {"right from rest", {ACTION_RIGHT}, 0, true, {4, 8, 12, 15, 15}, true},
        {"left from rest", {ACTION_LEFT}, 0, true, {-4, -8, -12, -15, -15}, false},
        {"turning from full speed", {ACTION_LEFT}, 15, true, {11, 7, 3, -1, -5}, false},
        {"released at 15", {}, 15, true, {9, 5.4f, 3.24f, 1.944f, 1.1664f, 0, 0}, true},
        {"left and right at 15", {ACTION_LEFT, ACTION_RIGHT}, 15, true, {9, 5.4f, 3.24f, 1.944f, 1.1664f, 0}, true},
        {"look with left held", {ACTION_LOOK, ACTION_LEFT}, 15, true, {9, 5.4f, 3.24f, 1.944f, 1.1664f, 0}, true},
        {"look with right held", {ACTION_LOOK, ACTION_RIGHT}, -15, false, {-9, -5.4f, -3.24f, -1.944f, -1.1664f, 0}, false},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        hero.xVel = c.startVel;
        hero.facingRight = c.startFacingRight;
        hero.state = c.startVel != 0 ? STATE_RUN : STATE_IDLE;
        for (Action a : c.actions)
            hold(a);
        // The expected position is summed from the expected speeds, which shows that a tick moves
        // the hero by the speed it has just worked out, not by the previous one.
        float x = hero.x;
        for (size_t t = 0; t < c.velocities.size(); ++t) {
            tick();
            // Repeated multiplication by 0.6 is not exact in float, so speed and position are
            // compared with a tolerance.
            EXPECT_NEAR(hero.xVel, c.velocities[t], 1e-4) << "tick " << t + 1;
            x += c.velocities[t];
            EXPECT_NEAR(hero.x, x, 1e-3) << "tick " << t + 1;
            EXPECT_FLOAT_EQ(hero.y, FLOOR_TOP);
            // The state follows the speed within the same tick: the tick that reaches 0 already
            // leaves the hero idle.
            EXPECT_EQ(hero.state, c.velocities[t] != 0 ? STATE_RUN : STATE_IDLE) << "tick " << t + 1;
        }
        EXPECT_EQ(hero.facingRight, c.facingRightAfter);
        resetInput();
    }
}

// A strike drops the speed from 10 straight to 0, where braking would leave 6. In a combo window
// the held direction still counts, giving 10 + 4 = 14.
TEST_F(PlayerTest, StrikeHoldsTheHeroStillButComboWindowsDoNot)
{
    const struct {
        int state;
        float xVel;
    } cases[] = {{STATE_ATTACK1, 0}, {STATE_ATTACK2, 0}, {STATE_ATTACK3, 0}, {STATE_COMBO1, 14},
                 {STATE_COMBO2, 14}};
    for (const auto& c : cases) {
        SetUp();
        hero.state = c.state;
        hero.actionStart = -1; // the phase timers stay quiet
        hero.xVel = 10;
        hold(ACTION_RIGHT);
        tick();
        EXPECT_FLOAT_EQ(hero.xVel, c.xVel) << "state " << c.state;
        resetInput();
    }
}

// Take-off is at 26 a tick, and holding the key puts off gravity for at most three more ticks.
// After that the speed falls by 2 a tick, and 24 + 22 + ... + 2 adds 156 over 12 ticks. Held
// throughout, that is 4 * 26 + 156 = 260 at tick 16. A one-tick press still gets two ticks at full
// speed: 52 + 156 = 208 at tick 14.
TEST_F(PlayerTest, JumpHeightsFromStanding)
{
    const struct {
        const char* what;
        int heldTicks;
        float rise;
        int topTick; // the first tick at the top
        std::vector<float> firstVelocities;
    } cases[] = {
        {"held all the way", 40, 260, 16, {-26, -26, -26, -26, -24, -22, -20}},
        {"a one-tick press", 1, 208, 14, {-26, -26, -24, -22, -20}},
        {"two ticks", 2, 234, 15, {-26, -26, -26, -24, -22}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        float highest = hero.y;
        int topTick = 0;
        std::vector<float> v;
        for (int t = 1; t <= 20; ++t) {
            hold(ACTION_JUMP, t <= c.heldTicks);
            tick();
            v.push_back(hero.yVel);
            // Strictly less, so the tick at the top with no speed left does not move topTick on.
            if (hero.y < highest) {
                highest = hero.y;
                topTick = t;
            }
        }
        EXPECT_FLOAT_EQ(FLOOR_TOP - highest, c.rise);
        EXPECT_EQ(topTick, c.topTick);
        for (size_t i = 0; i < c.firstVelocities.size(); ++i)
            EXPECT_FLOAT_EQ(v[i], c.firstVelocities[i]) << "tick " << i + 1;
        resetInput();
    }
}

// The landing tick only puts the hero on the floor and clears jumpTicks; the key, never released,
// starts the new jump one tick later.
TEST_F(PlayerTest, SpaceHeldAcrossALandingTakesOffOnTheNextTick)
{
    hold(ACTION_JUMP);
    int landingTick = 0;
    for (int t = 1; t <= 60 && !landingTick; ++t) {
        tick();
        // The first tick is the take-off, so it is not considered as a landing.
        if (t > 1 && hero.state != STATE_AIRBORNE)
            landingTick = t;
    }
    ASSERT_NE(landingTick, 0) << "never landed";
    EXPECT_FLOAT_EQ(hero.y, FLOOR_TOP);
    EXPECT_EQ(hero.jumpTicks, 0);
    tick();
    EXPECT_EQ(hero.state, STATE_AIRBORNE);
    EXPECT_FLOAT_EQ(hero.yVel, -26);
    EXPECT_FLOAT_EQ(hero.y, FLOOR_TOP - 26);
}

// The tick that leaves the ledge ends with yVel 0. With the key then held, the first tick adds
// gravity once, the next four keep yVel at 2 while jumpTicks climbs to 5, and from the sixth
// gravity acts again.
TEST_F(PlayerTest, WalkingOffALedgeWithSpaceHeldPausesGravityForFourTicks)
{
    // A ledge of columns 0 to 14 raised to row 5 (top face at y = 384).
    for (int c = 0; c <= 14; ++c)
        for (int r = 0; r <= 5; ++r)
            cell(map, c, r) = '_';
    hero.x = 170;
    hero.y = 384;
    hold(ACTION_RIGHT);
    int ticks = 0;
    // The limit on ticks keeps a hero that never leaves the ledge from hanging the test; the
    // assertion after the loop reports it.
    while (hero.state != STATE_AIRBORNE && ticks < 30) {
        tick();
        ++ticks;
    }
    ASSERT_EQ(hero.state, STATE_AIRBORNE) << "never left the ledge";
    EXPECT_FLOAT_EQ(hero.yVel, 0);
    EXPECT_EQ(hero.jumpTicks, 0);
    hold(ACTION_RIGHT, false);
    hold(ACTION_JUMP);
    const float expectedVel[] = {2, 2, 2, 2, 2, 4, 6};
    const int expectedJump[] = {1, 2, 3, 4, 5, 5, 5};
    for (int t = 0; t < 7; ++t) {
        tick();
        EXPECT_FLOAT_EQ(hero.yVel, expectedVel[t]) << "airborne tick " << t + 1;
        EXPECT_EQ(hero.jumpTicks, expectedJump[t]) << "airborne tick " << t + 1;
    }
}

// The speeds are those of an ordinary held jump with the sign turned round. The hero's y remains
// the lower edge of its body while it hangs, hence 32 + 64 = 96.
TEST_F(PlayerTest, ReversedGravityTakesOffDownwardAndFallsUp)
{
    GRAVITY = -2;
    // Ceiling rows 28 and 29: bottom face at y = 32; the 64-high hero hangs
    // from it with its feet at 96.
    for (int c = 0; c < 40; ++c) {
        cell(map, c, 28) = '_';
        cell(map, c, 29) = '_';
    }
    hero.y = 96;
    tick();
    EXPECT_EQ(hero.state, STATE_IDLE) << "stands on the ceiling";
    EXPECT_FLOAT_EQ(hero.y, 96);

    hold(ACTION_JUMP);
    const float expected[] = {26, 26, 26, 26, 24, 22, 20};
    float y = 96;
    for (int t = 0; t < 7; ++t) {
        tick();
        EXPECT_FLOAT_EQ(hero.yVel, expected[t]) << "tick " << t + 1;
        y += expected[t];
        EXPECT_FLOAT_EQ(hero.y, y);
    }
    // It comes back to the ceiling and stands there again.
    hold(ACTION_JUMP, false);
    for (int t = 0; t < 60 && hero.state == STATE_AIRBORNE; ++t)
        tick();
    EXPECT_FLOAT_EQ(hero.y, 96);
    EXPECT_EQ(hero.state, STATE_IDLE);
    EXPECT_EQ(hero.jumpTicks, 0);
}

// The ending column starts at x = 272. The hero's right edge begins at 248 and, after 4 + 8 + 12 +
// 15, is at 287 by the fourth tick, so 20 ticks are ample. The loop can stop on a win only because
// WON_HEALTH is not above zero.
TEST_F(PlayerTest, TouchingTheEndingMarksTheLevelWon)
{
    for (int r = 2; r < 10; ++r)
        cell(map, 17, r) = 'e';
    // The screen colour and the tick count are set to known values first, so that a change made by
    // the world's tick would show in the checks at the end.
    clear_to_color(screen, makecol(255, 0, 255));
    g_counter = 7;
    hold(ACTION_RIGHT);
    int ticks = 0;
    while (hero.health > 0 && ticks < 20) {
        tick();
        ++ticks;
    }
    EXPECT_FLOAT_EQ(hero.health, WON_HEALTH);
    EXPECT_EQ(g_counter.load(), 7) << "the world drops no ticks: the level play does, with its picture";
    EXPECT_EQ(getpixel(screen, 2, 2), makecol(255, 0, 255)) << "the world shows no picture";
}

// The hero meets the ending in mid-jump here, so the column reaches up to the top row instead of
// stopping just above the floor.
TEST_F(PlayerTest, WinningWithSpaceStillHeldMarksTheLevelWon)
{
    for (int r = 2; r < 30; ++r)
        cell(map, 17, r) = 'e';
    hold(ACTION_JUMP);
    hold(ACTION_RIGHT);
    for (int t = 0; t < 20 && hero.health > 0; ++t)
        tick();
    EXPECT_FLOAT_EQ(hero.health, WON_HEALTH);
}

} // namespace
