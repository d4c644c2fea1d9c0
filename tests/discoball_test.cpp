// The disco ball: the drop, the fuse, the seven explosion phases with their
// damage and radius, removal, no touch damage, and frozen invulnerability
// while it hangs.
#include "enemies/DiscoBall.h"
#include "tests/enemies_testkit.h"

using namespace enemytest;

namespace {

class DiscoBallTest : public EnemyTest {
protected:
    Player hero;
    void SetUp() override
    {
        EnemyTest::SetUp();
        placeHero(hero, 2900, 200);
    }

    // A ball at (1000, 600) that has just gone off: the last frame shown
    // before the explosion was at `drawnAt`.
    void lightFuse(DiscoBall& ball, int drawnAt)
    {
        g_hSecCounter = drawnAt;
        ball.beginFrame();
        placeHero(hero, 1000, 600, 0, 0);
        ball.move(hero);
        ASSERT_EQ(ball.state, STATE_ATTACK1);
        ASSERT_EQ(hero.health, 100.0f) << "no damage on the tick it goes off";
    }
};

TEST_F(DiscoBallTest, DropsWhenTheHeroIsWithin99PixelsSideways)
{
    const struct {
        float dx;
        int state;
        int expected;
    } cases[] = {
        {0, STATE_IDLE, STATE_AIRBORNE},      {99, STATE_IDLE, STATE_AIRBORNE},
        {99.9f, STATE_IDLE, STATE_AIRBORNE},  {-99.9f, STATE_IDLE, STATE_AIRBORNE},
        {100, STATE_IDLE, STATE_IDLE},        {-100, STATE_IDLE, STATE_IDLE},
        {400, STATE_IDLE, STATE_IDLE},        {10, STATE_RUN, STATE_RUN},
    };
    for (const auto& c : cases) {
        DiscoBall ball(1000, 600);
        ball.state = c.state;
        placeHero(hero, 1000 + c.dx, 1200, 0, 0); // far below: no fuse
        ball.move(hero);
        EXPECT_EQ(ball.state, c.expected) << "dx " << c.dx << " state " << c.state;
    }
}

TEST_F(DiscoBallTest, HeroStandingBesideAHangingBallSetsItOffWithoutADrop)
{
    DiscoBall ball(1000, 600);
    placeHero(hero, 1100, 600, 0, 0); // d^2 = 10000
    ball.move(hero);
    EXPECT_EQ(ball.state, STATE_ATTACK1);
    EXPECT_EQ(hero.health, 100.0f);
}

TEST_F(DiscoBallTest, FuseOnlyWithin30000)
{
    const struct {
        float dx, dy;
        bool fuse;
    } cases[] = {{173, 0, true}, {-100, 137, true}, {174, 0, false}, {150, 150, false}, {0, -400, false}};
    for (const auto& c : cases) {
        DiscoBall ball(1000, 600);
        ball.state = STATE_AIRBORNE;
        placeHero(hero, 1000 + c.dx, 600 + c.dy, 0, 0);
        ball.move(hero);
        EXPECT_EQ(ball.state == STATE_ATTACK1, c.fuse) << c.dx << "," << c.dy;
    }
}

// Damage by phase and by squared distance: each phase hurts only within its
// own radius, and exactly on the radius it does not.
TEST_F(DiscoBallTest, ExplosionDamagePerPhaseAndRadius)
{
    const float DAMAGE[7] = {2, 3, 4, 5, 6, 7, 8};
    const float RANGE[7] = {20000, 25000, 25000, 30000, 35000, 35000, 45000};
    const struct {
        float dx, dy; // d^2
    } distances[] = {
        {0, 0},       // 0
        {100, 100},   // 20000
        {150, 0},     // 22500
        {150, 50},    // 25000
        {165, 0},     // 27225
        {180, 0},     // 32400
        {160, 110},   // 37700
        {210, 0},     // 44100
        {150, 150},   // 45000
        {250, 0},     // 62500
    };
    for (int phase = 0; phase < 7; ++phase) {
        for (const auto& d : distances) {
            DiscoBall ball(1000, 600);
            lightFuse(ball, 500);
            placeHero(hero, 1000 + d.dx, 600 + d.dy, 0, 0);
            g_hSecCounter = 500 + 12 * phase + 5;
            ball.move(hero);
            const float distanceSq = d.dx * d.dx + d.dy * d.dy;
            const float expected = distanceSq < RANGE[phase] ? DAMAGE[phase] : 0;
            EXPECT_EQ(100.0f - hero.health, expected) << "phase " << phase << " d^2 " << distanceSq;
            EXPECT_EQ(hero.hurtTicks, 0) << "the blast ignores and sets no invulnerability";
            if (phase == 6) {
                EXPECT_EQ(ball.state, STATE_REMOVE);
                EXPECT_EQ(ball.health, -1.0f);
            } else {
                EXPECT_EQ(ball.state, STATE_ATTACK1);
            }
        }
    }
}

// A whole explosion at 30 ticks a second (the hundredths clock advancing 3,
// 3, 4), drawn once per tick: the phases come from the last frame drawn
// before the fuse. The hero sets it off at 100 pixels, then stands at dx.
TEST_F(DiscoBallTest, WholeExplosionNearAndAtTheEdge)
{
    const struct {
        float dx;
        float expectedLoss;
    } cases[] = {
        // Ticks at +3 .. +72 from the fuse frame: phase 0 at 3, 6, 10; 1 at
        // 13, 16, 20, 23; 2 at 26, 30, 33; 3 at 36, 40, 43, 46; 4 at 50, 53,
        // 56; 5 at 60, 63, 66, 70; 6 at 73.
        {100, 3 * 2 + 4 * 3 + 3 * 4 + 4 * 5 + 3 * 6 + 4 * 7 + 8}, // d^2 10000
        {200, 8},                                                 // d^2 40000: only the last phase
        {220, 0},                                                 // d^2 48400: none
    };
    for (const auto& c : cases) {
        DiscoBall ball(1000, 600);
        Map map = openMap();
        placeHero(hero, 1100, 600, 0, 0); // close enough to set it off
        int now = 0;
        const int pattern[3] = {3, 3, 4};
        g_hSecCounter = now;
        ball.beginFrame(); // the last frame before the fuse
        int ticks = 0;
        while (ball.state != STATE_REMOVE && ticks < 100) {
            ball.move(hero);
            ball.update(map);
            ball.beginFrame();
            ball.draw();
            hero.x = 1000 + c.dx;
            now += pattern[ticks % 3];
            g_hSecCounter = now;
            ++ticks;
        }
        EXPECT_EQ(100.0f - hero.health, c.expectedLoss) << "dx " << c.dx;
        EXPECT_EQ(ticks, 23) << "removed on the first tick at least 72 hundredths after the fuse frame";
        EXPECT_EQ(ball.x, 1000.0f) << "an exploding ball stays where it is";
        EXPECT_EQ(ball.y, 600.0f);
    }
}

TEST_F(DiscoBallTest, PhaseBeyondTheLastRemovesWithoutDamage)
{
    DiscoBall ball(1000, 600);
    lightFuse(ball, 500);
    g_hSecCounter = 500 + 12 * 9;
    ball.move(hero);
    EXPECT_EQ(ball.state, STATE_REMOVE);
    EXPECT_EQ(hero.health, 100.0f);
}

TEST_F(DiscoBallTest, TouchingTheBallDoesNotHurtOrPush)
{
    DiscoBall ball(1000, 600);
    sizeBox(ball);
    placeHero(hero, 1010, 600); // overlapping the ball's box
    ball.move(hero);
    EXPECT_EQ(hero.health, 100.0f);
    EXPECT_EQ(hero.hurtTicks, 0);
    EXPECT_EQ(hero.xVel, 0.0f);
    EXPECT_EQ(hero.y, 600.0f);
    EXPECT_EQ(ball.xVel, 0.0f);
}

TEST_F(DiscoBallTest, HurtTicksFrozenWhileHanging)
{
    Map map = openMap();
    DiscoBall ball(1000, 600);
    sizeBox(ball);
    ball.hurtTicks = 10; // a shot landed
    ball.xVel = 20;      // and pushed it
    for (int tick = 0; tick < 5; ++tick) {
        ball.move(hero);
        ball.update(map);
    }
    EXPECT_EQ(ball.hurtTicks, 10);
    EXPECT_EQ(ball.x, 1000.0f);
    EXPECT_EQ(ball.y, 600.0f);
    EXPECT_EQ(ball.state, STATE_IDLE);

    // Falling, the tile collision counts them down and the push carries it.
    ball.state = STATE_AIRBORNE;
    ball.xVel = 20;
    ball.move(hero);
    ball.update(map);
    EXPECT_EQ(ball.hurtTicks, 9);
    EXPECT_EQ(ball.x, 1020.0f);
    EXPECT_EQ(ball.y, 602.0f);
}

TEST_F(DiscoBallTest, FallsAndLiesStillOnTheGround)
{
    Map map = floorMap();
    DiscoBall ball(320, floorTop() - 100);
    sizeBox(ball);
    placeHero(hero, 320, 200, 0, 0); // right above, far: it drops but does not go off
    for (int tick = 0; tick < 40; ++tick) {
        ball.move(hero);
        ball.update(map);
    }
    EXPECT_EQ(ball.y, floorTop());
    EXPECT_EQ(ball.state, STATE_IDLE);
}

TEST_F(DiscoBallTest, FramesByPhase)
{
    const struct {
        int state;
        int elapsed;
        const char* frame;
    } cases[] = {
        {STATE_ATTACK1, 0, "discoball_attack0"},  {STATE_ATTACK1, 11, "discoball_attack0"},
        {STATE_ATTACK1, 12, "discoball_attack1"}, {STATE_ATTACK1, 40, "discoball_attack3"},
        {STATE_ATTACK1, 83, "discoball_attack6"}, {STATE_ATTACK1, 84, "discoball"},
        {STATE_IDLE, 30, "discoball"},            {STATE_AIRBORNE, 30, "discoball"},
        {STATE_REMOVE, 30, "discoball"},
    };
    for (const auto& c : cases) {
        DiscoBall ball(600, 900);
        ball.state = c.state;
        ball.animStart = 100;
        g_hSecCounter = 100 + c.elapsed;
        EXPECT_STREQ(ball.frameName(), c.frame) << "state " << c.state << " elapsed " << c.elapsed;
    }
}

} // namespace
