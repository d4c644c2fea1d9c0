// Shots in flight and the strike's hit box.
#include <gtest/gtest.h>

#include "actors/HitBox.h"
#include "actors/Projectile.h"
#include "tests/actors_support.h"

using namespace actors_test;

namespace {

// Levels here are 40 x 30 cells: 640 x 480 pixels. A 20 x 10 shot with its
// bottom at y = 388 covers parts of rows 5 and 6, so its wall scan reads row 5.
const float SHOT_Y = 388;

// The members are built before SetUp runs, so saved exists before GRAVITY and the level globals
// are changed. It is declared first and is therefore destroyed last, after the map and the sound
// log.
class ProjectileTest : public ::testing::Test {
protected:
    SavedLevelGlobals saved;
    SoundLog sounds;
    Map map;

    // Tests that loop over cases call this again to get a fresh map without the last case's walls
    // or cells. It does not empty the sound log.
    void SetUp() override
    {
        resetInput();
        GRAVITY = 2;
        map = openLevel(40, 30, 0);
    }
    void TearDown() override { resetInput(); }

    // The constructor takes the size from the picture. Fixing it at 20 x 10 keeps the edge sums in
    // these tests free of the artwork: the right edge is x + 20, and y is the bottom.
    Projectile shot(float x, float speed)
    {
        Projectile p(x, SHOT_Y, speed);
        p.width = 20;
        p.height = 10;
        return p;
    }
    // Fills the column from top to bottom, so the wall is met whichever row the scan reads.
    void wallAt(int col)
    {
        for (int r = 0; r < 30; ++r)
            cell(map, col, r) = '_';
    }
};

// A shot faces right only when its speed is above zero, so a speed of 0 faces left. animStart
// takes the clock's value at launch, which the expiry tests below depend on.
TEST_F(ProjectileTest, ConstructorValues)
{
    const struct {
        float speed;
        bool facingRight;
    } cases[] = {{15, true}, {-15, false}, {0, false}, {0.5f, true}};
    g_hSecCounter = 77;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Projectile p(30.5f, 200.25f, c.speed);
        EXPECT_FLOAT_EQ(p.x, 30.5f);
        EXPECT_FLOAT_EQ(p.y, 200.25f);
        EXPECT_FLOAT_EQ(p.xVel, c.speed);
        EXPECT_FLOAT_EQ(p.yVel, 0);
        EXPECT_EQ(p.facingRight, c.facingRight);
        EXPECT_EQ(p.state, STATE_ATTACK1);
        EXPECT_EQ(p.animStart, 77);
        EXPECT_EQ(p.width, imagePool.getImage("projectile")->w);
        EXPECT_EQ(p.height, imagePool.getImage("projectile")->h);
        EXPECT_FLOAT_EQ(p.health, 0);
        EXPECT_EQ(p.hurtTicks, 0);
        EXPECT_EQ(p.jumpTicks, 0);
    }
    EXPECT_EQ(imagePool.groupLoaded[14], 1) << "the shot loads its picture group";
}

// The first update carries the shot into the wall: 299 + 15 = 314 puts the right edge at 334, past
// the face at 320. The second update finds the overlap, sets x back to 320 - 20 = 300 and removes
// the shot. Leftward, 97 - 15 = 82 lies inside the wall and is set back to its right face, 96.
TEST_F(ProjectileTest, ShotOnePixelShortOfAWallGoesOnItsSecondUpdate)
{
    const struct {
        const char* what;
        int wallCol;
        float x, speed;
        float xAfterFirst, xAfterSecond;
    } cases[] = {
        // Wall column 20 spans x 320 to 336; the shot's right edge is at 319.
        {"rightward", 20, 299, 15, 314, 300},
        // Wall column 5 spans x 80 to 96; the shot's left edge is at 97.
        {"leftward", 5, 97, -15, 82, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        wallAt(c.wallCol);
        Projectile p = shot(c.x, c.speed);
        p.update(map);
        EXPECT_FLOAT_EQ(p.x, c.xAfterFirst);
        EXPECT_EQ(p.state, STATE_AIRBORNE);
        EXPECT_FLOAT_EQ(p.xVel, c.speed);
        p.update(map);
        EXPECT_FLOAT_EQ(p.x, c.xAfterSecond) << "leading edge on the wall's face";
        EXPECT_FLOAT_EQ(p.xVel, 0);
        EXPECT_EQ(p.state, STATE_REMOVE);
    }
}

// Age is read from the clock, not counted in updates, so a single update is enough: 149 - 50 = 99
// stays and 150 - 50 = 100 goes.
TEST_F(ProjectileTest, ShotExpiresOnceMoreThan99HundredthsHavePassed)
{
    const struct {
        int launch, now;
        bool removed;
    } cases[] = {{0, 99, false}, {0, 100, true}, {50, 149, false}, {50, 150, true}, {50, 400, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.launch << " -> " << c.now);
        // Must be set before the shot is built, because the constructor stores it as the launch
        // time.
        g_hSecCounter = c.launch;
        Projectile p = shot(100, 15);
        g_hSecCounter = c.now;
        p.update(map);
        EXPECT_EQ(p.state == STATE_REMOVE, c.removed);
        EXPECT_FLOAT_EQ(p.x, 115) << "it moves even on its last tick";
    }
}

TEST_F(ProjectileTest, ShotInOpenAirLastsThirtyTicks)
{
    Projectile p = shot(20, 15);
    // Hundredths of a second per tick at 30 ticks a second: three ticks make 10. After 29 ticks 96
    // have passed, after 30 exactly 100, the first value above 99. The shot is then at 20 + 30 *
    // 15 = 470, well inside the level, so no edge ends it sooner.
    const int steps[] = {3, 3, 4};
    int ticks = 0;
    while (p.state != STATE_REMOVE && ticks < 100) {
        g_hSecCounter += steps[ticks % 3];
        p.update(map);
        ++ticks;
    }
    EXPECT_EQ(ticks, 30);
}

// The left edge holds the shot at x = -15 instead of removing it, unlike the right edge in the
// test of special cells. Its second step would reach -25 without that stop.
TEST_F(ProjectileTest, ShotHoversAtTheLeftEdgeUntilItsTimeIsUp)
{
    Projectile p = shot(5, -15);
    p.update(map);
    EXPECT_FLOAT_EQ(p.x, -10);
    for (int t = 2; t <= 20; ++t) {
        g_hSecCounter = t * 3;
        p.update(map);
        EXPECT_FLOAT_EQ(p.x, -15) << "update " << t;
        EXPECT_NE(p.state, STATE_REMOVE) << "update " << t;
    }
    g_hSecCounter = 100;
    p.update(map);
    EXPECT_EQ(p.state, STATE_REMOVE);
}

TEST_F(ProjectileTest, ShotTakesAHealthBoxAndFliesOn)
{
    // Rows count up from the bottom, so row 5 spans y 384 to 400 and holds the shot's feet at 388.
    // Column 12 spans x 192 to 208; eight steps of 15 carry the shot from 100 to 220, past it.
    cell(map, 12, 5) = 'm';
    Projectile p = shot(100, 15);
    for (int t = 0; t < 8; ++t)
        p.update(map);
    EXPECT_EQ(cell(map, 12, 5), '.');
    EXPECT_NE(p.state, STATE_REMOVE);
    EXPECT_FLOAT_EQ(p.x, 100 + 8 * 15);
    // The health goes to the shot itself, which started with 0.
    EXPECT_FLOAT_EQ(p.health, 50);
    EXPECT_EQ(SoundLog::played(), (std::vector<int>{SFX_MEDPACK, SFX_HEAL}));
}

// A kill block is used up by the hit, while spikes and the level ending stay in the map. Of the
// three, spikes alone play the hurt sound.
TEST_F(ProjectileTest, SpecialCellsAndEdgesSpendTheShot)
{
    const struct {
        const char* what;
        char cellChar;
        char cellAfter;
        int hurtSounds;
    } cases[] = {
        {"kill block", '%', '.', 0},
        {"spikes", '>', '>', 1},
        {"level ending", 'e', 'e', 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The log outlives a case, so without this the spikes' hurt sound would still be counted
        // for the level ending.
        SoundLog::played().clear();
        cell(map, 12, 5) = c.cellChar;
        Projectile p = shot(100, 15);
        for (int t = 0; t < 8 && p.state != STATE_REMOVE; ++t)
            p.update(map);
        EXPECT_EQ(p.state, STATE_REMOVE);
        EXPECT_EQ(cell(map, 12, 5), c.cellAfter);
        EXPECT_EQ(sounds.count(SFX_HURT), c.hurtSounds);
    }

    // The right edge of the shot goes from 635 to 650, past the level's 640, on the first update;
    // the second one removes it.
    Projectile past = shot(615, 15);
    past.update(map);
    past.update(map);
    EXPECT_EQ(past.state, STATE_REMOVE) << "past the right edge";
}

// Positions are cut to whole pixels, 50.9 to 50 and 100.7 to 100. The 12 x 6 picture then covers x
// 50 to 61 and y 94 to 99, leaving row 100 empty. It is one flat colour, so the test says nothing
// about mirroring.
TEST_F(ProjectileTest, DrawPutsThePictureAboveTheShotsFeet)
{
    Projectile p(50.9f, 100.7f, -15); // loads the shot's pictures first
    BITMAP* picture = create_bitmap(12, 6);
    clear_to_color(picture, makecol(0, 255, 255));
    {
        // The inner block ends the swap before the picture is destroyed below.
        ScopedImages images({"projectile"}, picture);
        clear_bitmap(db);
        p.draw();
        const int cyan = makecol(0, 255, 255);
        EXPECT_EQ(getpixel(db, 50, 99), cyan);
        EXPECT_EQ(getpixel(db, 61, 94), cyan);
        EXPECT_EQ(getpixel(db, 49, 99), 0);
        EXPECT_EQ(getpixel(db, 62, 94), 0);
        EXPECT_EQ(getpixel(db, 50, 100), 0);
        EXPECT_EQ(getpixel(db, 50, 93), 0);
    }
    destroy_bitmap(picture);
}

// A box feels neither gravity nor the map here: at rest it stays put, and with a velocity of 3, -2
// one update takes it from 10.5, 200 to 13.5, 198.
TEST(HitBoxTest, BoxKeepsItsArgumentsAndMovesOnlyByItsVelocity)
{
    SavedLevelGlobals saved;
    HitBox box(10.5f, 200, 48, 64);
    EXPECT_FLOAT_EQ(box.x, 10.5f);
    EXPECT_FLOAT_EQ(box.y, 200);
    EXPECT_EQ(box.width, 48);
    EXPECT_EQ(box.height, 64);
    EXPECT_FLOAT_EQ(box.xVel, 0);
    EXPECT_EQ(box.state, 0);
    EXPECT_FLOAT_EQ(box.health, 0);
    Map map = openLevel(40, 30, 2);
    box.update(map);
    EXPECT_FLOAT_EQ(box.x, 10.5f);
    box.xVel = 3;
    box.yVel = -2;
    box.update(map);
    EXPECT_FLOAT_EQ(box.x, 13.5f);
    EXPECT_FLOAT_EQ(box.y, 198);
}

// Both corners are filled, so a 40 x 30 box paints 41 x 31 pixels: x 100 to 140 and y 170 to 200.
// Unlike the shot's picture, it includes the row of its own y.
TEST(HitBoxTest, DrawFillsTheBoxInCyan)
{
    clear_bitmap(db);
    HitBox box(100.8f, 200.3f, 40, 30);
    box.draw();
    const int cyan = makecol(0, 255, 255);
    EXPECT_EQ(getpixel(db, 100, 200), cyan);
    EXPECT_EQ(getpixel(db, 140, 170), cyan);
    EXPECT_EQ(getpixel(db, 99, 185), 0);
    EXPECT_EQ(getpixel(db, 141, 185), 0);
    EXPECT_EQ(getpixel(db, 120, 201), 0);
    EXPECT_EQ(getpixel(db, 120, 169), 0);
}

} // namespace
