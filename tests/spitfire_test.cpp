// The spitfire's jumps and the sparkler's standing still.
#include "enemies/Sparkler.h"
#include "enemies/Spitfire.h"
#include "tests/enemies_testkit.h"

using namespace enemytest;

namespace {

class SpitfireTest : public EnemyTest {
protected:
    Player hero;
    void SetUp() override
    {
        EnemyTest::SetUp();
        // The hero is far to the right of every enemy here, so a first turn to the left cannot be
        // a turn towards him.
        placeHero(hero, 2900, 200);
    }
};

TEST_F(SpitfireTest, JumpsOnItsVeryFirstTickAndTurns)
{
    for (int gravity : {2, -2}) {
        GRAVITY = gravity;
        Spitfire spitfire(700, 1000); // spawned in mid-air
        spitfire.move(hero);
        // y grows downwards, so the jump's sign is opposite to gravity's: -26 rises when GRAVITY
        // is 2.
        EXPECT_EQ(spitfire.yVel, gravity > 0 ? -26.0f : 26.0f);
        EXPECT_EQ(spitfire.jumpTicks, 5);
        EXPECT_EQ(spitfire.state, STATE_AIRBORNE);
        EXPECT_FALSE(spitfire.facingRight);
        EXPECT_EQ(spitfire.xVel, 0.0f);
    }
}

TEST_F(SpitfireTest, ClimbsThreeHundredTwentyFivePixelsInTwentyFiveTicks)
{
    Map map = openMap();
    Spitfire spitfire(700, 1000);
    sizeBox(spitfire);
    // The steps 25 + 24 + ... + 1 add up to 325, so tick 25 leaves y at 675; tick 26 stays there
    // and ticks 27 to 30 fall 1 + 2 + 3 + 4 = 10.
    float expectedY = 1000;
    for (int tick = 1; tick <= 30; ++tick) {
        spitfire.move(hero);
        spitfire.update(map);
        expectedY -= 26 - tick; // 25, 24, ... 1, 0, then down again
        EXPECT_EQ(spitfire.y, expectedY) << "tick " << tick;
        EXPECT_EQ(spitfire.state, STATE_AIRBORNE);
        if (tick == 25) {
            EXPECT_EQ(spitfire.y, 1000.0f - 325);
        }
    }
    EXPECT_FALSE(spitfire.facingRight) << "it turns only when it jumps";
}

TEST_F(SpitfireTest, JumpsAgainFromTheGroundTurningEachTime)
{
    Map map = floorMap();
    Spitfire spitfire(320, floorTop());
    sizeBox(spitfire);
    std::vector<bool> facingAtJumps;
    for (int tick = 0; tick < 200; ++tick) {
        // Read before move, which makes it airborne in the same call; afterwards the tick of a
        // jump could not be told.
        const bool onGround = spitfire.state == STATE_IDLE || spitfire.state == STATE_RUN;
        if (onGround) {
            EXPECT_EQ(spitfire.y, floorTop()) << "tick " << tick;
        }
        spitfire.move(hero);
        if (onGround) {
            // Checked before update, whose gravity already takes 1 off the speed.
            EXPECT_EQ(spitfire.yVel, -26.0f);
            facingAtJumps.push_back(spitfire.facingRight);
        }
        spitfire.update(map);
        EXPECT_EQ(spitfire.x, 320.0f);
    }
    // Guards the loop below, which would pass on an empty list.
    ASSERT_GE(facingAtJumps.size(), 3u);
    for (size_t i = 0; i < facingAtJumps.size(); ++i)
        EXPECT_EQ(facingAtJumps[i], i % 2 == 1) << "jump " << i;
}

TEST_F(SpitfireTest, ReversedGravityMakesItFallUpwardAtHalfGravityThenJumpDown)
{
    Map map = openMap();
    const int ceilingRow = 60;
    addCeiling(map, ceilingRow);
    Spitfire spitfire(320, 1000);
    sizeBox(spitfire);
    spitfire.move(hero); // the first jump, upward
    spitfire.update(map);
    GRAVITY = -2;
    // Taken after the first jump's update; from here reversed gravity of -2 adds -1 a tick, so the
    // upward speed grows instead of shrinking.
    float expectedYVel = spitfire.yVel;
    bool landed = false;
    for (int tick = 0; tick < 60 && !landed; ++tick) {
        spitfire.move(hero);
        spitfire.update(map);
        landed = spitfire.state != STATE_AIRBORNE;
        if (!landed) {
            expectedYVel -= 1;
            EXPECT_EQ(spitfire.yVel, expectedYVel) << "tick " << tick;
        }
    }
    ASSERT_TRUE(landed) << "it reaches the ceiling";
    // y is the box's bottom edge, so with its top against the ceiling the feet lie one height
    // below.
    EXPECT_EQ(spitfire.y, ceilingBottom(ceilingRow) + spitfire.height);
    spitfire.move(hero);
    EXPECT_EQ(spitfire.yVel, 26.0f) << "it jumps down, away from the ceiling";
}

TEST_F(SpitfireTest, SparklerNeverLeavesItsPlace)
{
    Map map = floorMap();
    Sparkler sparkler(400, floorTop());
    sizeBox(sparkler);
    for (int tick = 0; tick < 30; ++tick) {
        // Both speeds are set afresh before each move, so a sparkler that let even one through
        // would shift.
        sparkler.xVel = tick % 2 ? 20.0f : -20.0f; // pushes from shots
        sparkler.yVel = -10;
        sparkler.move(hero);
        sparkler.update(map);
        EXPECT_EQ(sparkler.x, 400.0f);
        EXPECT_EQ(sparkler.y, floorTop());
    }
}

TEST_F(SpitfireTest, SparklerBlinksForTheTenTicksAfterAShot)
{
    Map map = floorMap();
    Sparkler sparkler(400, floorTop());
    BITMAP* picture = imagePool.getImage("sparkler");
    const int top = (int)floorTop() - picture->h;
    sparkler.hurtTicks = 10; // what a landed shot gives it
    std::vector<bool> shown;
    for (int tick = 0; tick < 12; ++tick) {
        sparkler.move(hero);
        sparkler.update(map);
        // Repainted every tick, or a picture left from an earlier draw would count as drawn now.
        paintSentinel(400, top, picture->w, picture->h);
        sparkler.draw();
        shown.push_back(anythingDrawn(400, top, picture->w, picture->h));
    }
    // hurtTicks goes 9, 8, ... 0 at the draws: the sparkler is hidden at the odd values 9, 7, 5, 3
    // and 1 and stays shown from 0 on.
    const std::vector<bool> expected = {false, true, false, true, false, true,
                                        false, true, false, true, true,  true};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(sparkler.hurtTicks, 0);
}

} // namespace
