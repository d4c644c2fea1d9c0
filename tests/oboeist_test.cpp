// The oboeist: the oboe sound and the straight shots by distance, where the
// shots start, and the shot on the turning tick.
#include "enemies/Oboeist.h"
#include "tests/enemies_testkit.h"

using namespace enemytest;

namespace {

const int SFX_OBOE = 10;

// As placed here, the hero is out of range of both the oboe and the shots for an oboeist at x 320,
// so a test that leaves him there sees plain walking and falling.
class OboeistTest : public EnemyTest {
protected:
    Player hero;
    void SetUp() override
    {
        EnemyTest::SetUp();
        placeHero(hero, 2900, 200);
    }
};

// Seeds whose first draws would play the oboe and fire, whichever roll each
// draw ends up deciding (a played oboe may draw a pitch in between).
bool oboeAndShot(const std::vector<int>& d) { return d[0] % 32 <= 1 && d[1] % 32 <= 9 && d[2] % 32 <= 9; }

TEST_F(OboeistTest, SoundBelow80000ShotsBelow100000NeitherBeyond)
{
    // Playing a sound may itself draw from rand() for its pitch. That would move the shot's roll
    // from the second draw to the third, so the tests ask first and count accordingly.
    const bool pitchDraw = soundDrawsRand();
    const struct {
        float dx, dy; // hero relative to the oboeist
        bool sound;
        bool shot;
    } cases[] = {
        {0, 0, true, true},
        {282, 0, true, true},      // 79524
        {-150, 200, true, true},   // 62500
        {200, 200, false, true},   // exactly 80000
        {283, 0, false, true},     // 80089
        {-316, 0, false, true},    // 99856
        {300, 100, false, false},  // exactly 100000
        {317, 0, false, false},    // 100489
        {0, -600, false, false},
    };
    for (const auto& c : cases) {
        Oboeist oboeist(1000, 900);
        sizeBox(oboeist);
        // A hero box that never touches the oboeist's.
        placeHero(hero, 1000 + c.dx, 900 + c.dy, 1, 1);
        // At distance 0 even a box of 1 by 1 would touch the oboeist, so this case uses a box
        // without size.
        if (c.dx == 0 && c.dy == 0)
            placeHero(hero, 1000, 900, 0, 0);
        forgetEffects();
        const unsigned seed = findSeed(3, oboeAndShot);
        // Four draws are noted although a move uses three at most: sound, pitch and shot.
        // drawsUsed() compares them with what rand() gives next.
        const std::vector<int> draws = randSequence(seed, 4);
        oboeist.move(hero);
        // Near the oboeist this is 2 or 3, depending on the pitch draw. At exactly 80000 it is 1,
        // for the shot alone, and at exactly 100000 it is 0.
        const int expectedDraws = (c.sound ? 1 + (pitchDraw ? 1 : 0) : 0) + (c.shot ? 1 : 0);
        EXPECT_EQ(effectPlayed(SFX_OBOE), c.sound) << c.dx << "," << c.dy;
        EXPECT_EQ(enem_projectiles.size(), c.shot ? 1u : 0u) << c.dx << "," << c.dy;
        EXPECT_EQ(drawsUsed(draws), expectedDraws) << "a roll is drawn only within its range";
        // The shots sit in a global list, so one left over would be counted in the next case.
        clearEnemyShots();
    }
}

TEST_F(OboeistTest, RollsDecideSoundAndShotWithinRange)
{
    // The pair with both rolls true is missing because the distance test plays it with its seeds.
    const struct {
        bool soundRoll;
        bool shotRoll;
    } cases[] = {{true, false}, {false, true}, {false, false}};
    const bool pitchDraw = soundDrawsRand();
    for (const auto& c : cases) {
        Oboeist oboeist(1000, 900);
        sizeBox(oboeist);
        // 100 pixels gives 10000, inside both ranges, so the rolls alone decide.
        placeHero(hero, 1100, 900, 1, 1);
        forgetEffects();
        findSeed(3, [&](const std::vector<int>& d) {
            // The oboe plays on 2 of the 32 remainders and a shot is fired on 10 of them. The shot
            // is judged by the third draw only when a sound was played and took a pitch; otherwise
            // it is the second.
            const bool sound = d[0] % 32 <= 1;
            const int shotDraw = sound && pitchDraw ? d[2] : d[1];
            return sound == c.soundRoll && (shotDraw % 32 <= 9) == c.shotRoll;
        });
        oboeist.move(hero);
        EXPECT_EQ(effectPlayed(SFX_OBOE), c.soundRoll);
        EXPECT_EQ(enem_projectiles.size(), c.shotRoll ? 1u : 0u);
        clearEnemyShots();
    }
}

TEST_F(OboeistTest, ShotStartsAtHalfOrAQuarterOfItsWidth)
{
    // Offsets are whole numbers while the position keeps its fraction. With a width of 50, facing
    // right adds 50 / 2 = 25 and facing left 50 / 4 = 12, the half dropped; the height of 61 lifts
    // the shot by 30.
    const struct {
        bool facingRight;
        // The clock is set to 50 below, so 0 gives 50 elapsed, the half of the walk that faces
        // right, and -200 gives 250, the half that faces left.
        int cycleStart; // keeps the clock on the same side after the shot
        float startX;
        float speed;
    } cases[] = {
        {true, 0, 500.5f + 25, 9.375f},
        {false, -200, 500.5f + 12, -9.375f},
    };
    for (const auto& c : cases) {
        Oboeist oboeist(500.5f, 900.75f);
        sizeBox(oboeist, 50, 61);
        oboeist.facingRight = c.facingRight;
        oboeist.cycleStart = c.cycleStart;
        placeHero(hero, 800, 900, 1, 1); // 90000: shots but no oboe
        findSeed(1, [](const std::vector<int>& d) { return d[0] % 32 <= 9; });
        g_hSecCounter = 50;
        oboeist.move(hero);
        ASSERT_EQ(enem_projectiles.size(), 1u);
        const Projectile* shot = enem_projectiles[0];
        EXPECT_EQ(shot->x, c.startX);
        EXPECT_EQ(shot->y, 900.75f - 30);
        EXPECT_EQ(shot->xVel, c.speed);
        EXPECT_EQ(shot->yVel, 0.0f);
        EXPECT_EQ(oboeist.facingRight, c.facingRight);
        clearEnemyShots();
    }
}

TEST_F(OboeistTest, ShotFliesTheOldWayOnTheTurningTick)
{
    Oboeist oboeist(500, 900);
    sizeBox(oboeist, 48, 48);
    oboeist.cycleStart = 0;
    placeHero(hero, 800, 900, 1, 1);
    // The hero is 300 pixels away, 90000 squared: beyond the oboe, within the shots. Each move
    // therefore draws once, and the two draws decide the two shots.
    findSeed(2, [](const std::vector<int>& d) { return d[0] % 32 <= 9 && d[1] % 32 <= 9; });
    g_hSecCounter = 199;
    oboeist.move(hero);
    EXPECT_TRUE(oboeist.facingRight);
    g_hSecCounter = 200; // the walk clock turns it left on this tick
    oboeist.move(hero);
    EXPECT_FALSE(oboeist.facingRight);
    EXPECT_EQ(oboeist.xVel, -4.0f);
    ASSERT_EQ(enem_projectiles.size(), 2u);
    // The shot is set up before the turn. It still flies right and starts at half the width, 24,
    // although the oboeist already faces left and walks at -4 when move() returns.
    EXPECT_EQ(enem_projectiles[1]->xVel, 9.375f);
    EXPECT_EQ(enem_projectiles[1]->x, 500.0f + 24);
}

TEST_F(OboeistTest, WalksOnTheGroundAndFallsStraightDown)
{
    Map map = floorMap();
    Oboeist oboeist(320, floorTop());
    sizeBox(oboeist);
    oboeist.cycleStart = 0;
    g_hSecCounter = 0;
    oboeist.move(hero);
    EXPECT_EQ(oboeist.state, STATE_RUN) << "an idle oboeist sets off at once";
    oboeist.update(map);
    // On the ground the oboeist covers 0.6 of its speed of 4, so 2.4 pixels in a tick. That has no
    // exact float form, hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(oboeist.x, 320 + (float)(4.0f * 0.6));
    EXPECT_EQ(oboeist.state, STATE_RUN);

    // Off the ledge: no sideways motion, gravity pulls.
    Map open = openMap();
    Oboeist faller(320, 600);
    sizeBox(faller);
    faller.state = STATE_AIRBORNE;
    faller.move(hero);
    EXPECT_EQ(faller.xVel, 0.0f);
    faller.update(open);
    EXPECT_EQ(faller.x, 320.0f);
    // One tick of gravity from rest moves it down 2 pixels.
    EXPECT_EQ(faller.y, 602.0f);
    EXPECT_EQ(faller.state, STATE_AIRBORNE);
}

TEST_F(OboeistTest, FramesByStateAndClock)
{
    // Frames change every 10 counts, but the cycle is 60 long: run1 from 10, run2 from 20, then
    // run0 from 30 to the end. 59 shows this, since a cycle of 30 would give run2 there; 70 is 10
    // into the next cycle and shows run1. Idle and airborne stay on run0 at 25, where a walker
    // shows run2.
    const struct {
        int state;
        int elapsed;
        const char* frame;
    } cases[] = {
        {STATE_RUN, 0, "oboeist_run0"},  {STATE_RUN, 10, "oboeist_run1"}, {STATE_RUN, 19, "oboeist_run1"},
        {STATE_RUN, 20, "oboeist_run2"}, {STATE_RUN, 29, "oboeist_run2"}, {STATE_RUN, 30, "oboeist_run0"},
        {STATE_RUN, 59, "oboeist_run0"}, {STATE_RUN, 70, "oboeist_run1"}, {STATE_IDLE, 25, "oboeist_run0"},
        {STATE_AIRBORNE, 25, "oboeist_run0"},
    };
    for (const auto& c : cases) {
        Oboeist oboeist(600, 900);
        oboeist.state = c.state;
        oboeist.animStart = 300;
        g_hSecCounter = 300 + c.elapsed;
        EXPECT_STREQ(oboeist.frameName(), c.frame) << "state " << c.state << " elapsed " << c.elapsed;
    }
}

} // namespace
