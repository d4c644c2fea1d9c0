// The enemy base: the constructor pattern of all seven kinds, the platform
// rule, the touch response, the squared distance, and the drawing steps
// (blink, placement, orientation, the animation stamp).
#include <cmath>
#include <functional>
#include <memory>

#include "enemies/DiscoBall.h"
#include "enemies/Fish.h"
#include "enemies/MonsterHealth.h"
#include "enemies/Oboeist.h"
#include "enemies/Sparkler.h"
#include "enemies/Spitfire.h"
#include "enemies/Valkyrie.h"
#include "tests/enemies_testkit.h"

using namespace enemytest;

namespace {

using Factory = std::function<BasicEnemy*(float, float)>;

// One row of expected values per enemy kind, so the same checks run over all seven. The rows are
// picked out by name in some tests, so a name spelled differently there matches no row.
struct Kind {
    const char* name;
    Factory make;
    float speed;
    float health;
    int group;
    // The picture whose size sets the enemy's box. It need not be the one drawn while idle: the
    // disco ball takes its box from "discoball_attack0" but shows "discoball".
    const char* sizingImage;
    // Integer divisor applied to the sizing picture's width and height. With 2, a picture 51 wide
    // would give a box 25 wide.
    int sizeDivisor;
    // Whether the sprite disappears on odd hurtTicks; kinds with false are drawn on every tick.
    bool blinks;
    const char* idleImage; // drawn while idle and still
};

const Kind KINDS[] = {
    {"valkyrie", [](float x, float y) { return new Valkyrie(x, y); }, 4.0f, 100.0f, 7, "valkyrie_run0", 1, true, "valkyrie_run0"},
    {"oboeist", [](float x, float y) { return new Oboeist(x, y); }, 4.0f, 100.0f, 8, "oboeist_run0", 1, true, "oboeist_run0"},
    {"spitfire", [](float x, float y) { return new Spitfire(x, y); }, 26.0f, 140.0f, 9, "spitfire_run0", 1, true, "spitfire_run0"},
    {"sparkler", [](float x, float y) { return new Sparkler(x, y); }, 4.0f, 100.0f, 10, "sparkler", 1, true, "sparkler"},
    {"fish", [](float x, float y) { return new Fish(x, y); }, 4.0f, 50.0f, 11, "fish_run0", 1, true, "fish_run0"},
    {"discoball", [](float x, float y) { return new DiscoBall(x, y); }, 8.0f, 25.0f, 13, "discoball_attack0", 2, false, "discoball"},
    {"monsterhealth", [](float x, float y) { return new MonsterHealth(x, y); }, 9.0f, 16.666666f, 12,
     "monsterhealth_run0", 1, false, "monsterhealth_run0"},
};

class EnemyBaseTest : public EnemyTest {};

TEST_F(EnemyBaseTest, EveryKindFollowsTheConstructorPattern)
{
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        // The clock is set before construction because the constructor copies it into cycleStart,
        // while animStart begins at 0 whatever the clock says.
        g_hSecCounter = 1234;
        std::unique_ptr<BasicEnemy> enemy(kind.make(320.5f, 800.25f));
        // Looked up after the enemy is built, since its constructor is what loads the picture
        // group.
        BITMAP* sizing = imagePool.getImage(kind.sizingImage);
        ASSERT_NE(sizing, nullptr);
        EXPECT_EQ(enemy->speed, kind.speed);
        EXPECT_EQ(enemy->health, kind.health);
        EXPECT_EQ(enemy->x, 320.5f);
        EXPECT_EQ(enemy->y, 800.25f);
        EXPECT_EQ(enemy->jumpTicks, 0);
        EXPECT_EQ(enemy->hurtTicks, 0);
        EXPECT_EQ(enemy->animStart, 0);
        EXPECT_TRUE(enemy->facingRight);
        EXPECT_EQ(enemy->state, STATE_IDLE);
        EXPECT_EQ(enemy->cycleStart, 1234);
        EXPECT_EQ(enemy->width, sizing->w / kind.sizeDivisor);
        EXPECT_EQ(enemy->height, sizing->h / kind.sizeDivisor);
        EXPECT_EQ(imagePool.groupLoaded[kind.group], 1) << "the kind loads its own pictures";
        // The fish is left out of the zero velocity check, so this test sets no rule for its
        // starting velocity.
        if (std::string(kind.name) != "fish") {
            EXPECT_EQ(enemy->xVel, 0.0f);
            EXPECT_EQ(enemy->yVel, 0.0f);
        }
        EXPECT_EQ(enemy->calcTimeOffset(), "");
    }
}

TEST_F(EnemyBaseTest, HealthMonsterHasTheFloatNearestFiftyThirds)
{
    MonsterHealth monster(0, 500);
    // Floats near 16 lie about 0.0000019 apart, so 50/3 and the table's 16.666666f round to the
    // same value and exact comparison works in both tests.
    EXPECT_EQ(monster.health, 50.0f / 3.0f);
    // One shot leaves it alive, a second shot or one strike does not.
    EXPECT_GT(monster.health - 15.0f, 0.0f);
    // The 30 stands for two shots of 15 as well as for one strike: 16.67 - 15 leaves about 1.67,
    // 16.67 - 30 gives about -13.33.
    EXPECT_LE(monster.health - 30.0f, 0.0f);
}

// Two independent choices make up the table: a horizontal flip when the wanted facing differs from
// the way the pictures face, and a vertical flip when gravity is negative. Left-facing pictures,
// facing right, with gravity -2 need both, hence FLIP_VH.
TEST_F(EnemyBaseTest, OrientationTable)
{
    const struct {
        ImageFacing images;
        bool facingRight;
        int gravity;
        SpriteFlip expected;
    } cases[] = {
        {IMAGES_FACE_LEFT, true, 2, FLIP_H},    {IMAGES_FACE_LEFT, false, 2, FLIP_NONE},
        {IMAGES_FACE_LEFT, true, -2, FLIP_VH},  {IMAGES_FACE_LEFT, false, -2, FLIP_V},
        {IMAGES_FACE_RIGHT, true, 2, FLIP_NONE}, {IMAGES_FACE_RIGHT, false, 2, FLIP_H},
        {IMAGES_FACE_RIGHT, true, -2, FLIP_V},  {IMAGES_FACE_RIGHT, false, -2, FLIP_VH},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orientationFor(c.images, c.facingRight, c.gravity), c.expected)
            << "images " << c.images << " facing right " << c.facingRight << " gravity " << c.gravity;
}

// The distance stays squared, with no root taken: enemy (200, 700) and hero (400, 500) give 200 *
// 200 + 200 * 200 = 80000. The last row shows that fractions count: 10.5 squared plus 0.5 squared
// is 110.5.
TEST_F(EnemyBaseTest, SquaredDistanceUsesLeftEdgesAndFeet)
{
    const struct {
        float ex, ey, px, py, expected;
    } cases[] = {
        {0, 0, 0, 0, 0},           {100, 500, 0, 500, 10000},   {200, 700, 400, 500, 80000},
        {300, 100, 0, 0, 100000}, {10.5f, 0, 0, 0.5f, 110.5f},
    };
    for (const auto& c : cases) {
        BasicEnemy enemy(0, 0, 0);
        enemy.x = c.ex;
        enemy.y = c.ey;
        Player hero;
        placeHero(hero, c.px, c.py, 500, 500); // the boxes' sizes do not count
        EXPECT_FLOAT_EQ(enemy.distanceSqTo(hero), c.expected);
    }
}

// The default move: a hero overlapping the enemy sideways is put on its top.
TEST_F(EnemyBaseTest, PlatformRuleCarriesTheHero)
{
    // A lift needs a strict sideways overlap and the hero's feet strictly between the enemy's top
    // at 452 and its feet at 500. Both limits are tested, as is an equal left edge, which counts
    // as no overlap.
    const struct {
        float heroX, heroY;
        float expectedY;
        float expectedHealth;
        int expectedJumpTicks;
    } cases[] = {
        // enemy box: x 100 .. 148, y 452 .. 500
        {120, 480, 452, 100, 0},   // overlapping from the right, inside: onto the top
        {80, 480, 452, 100, 0},    // overlapping from the left, inside: onto the top
        {120, 500, 500, 99, 5},    // feet level with the enemy's: loses 1, not lifted
        {120, 452, 452, 100, 5},   // already on the top: stays
        {120, 530, 530, 100, 5},   // below the enemy
        {160, 480, 480, 100, 5},   // beside it to the right, no overlap
        {40, 480, 480, 100, 5},    // beside it to the left (hero's right edge at 72)
        {100, 480, 480, 100, 5},   // same left edge: neither overlap test holds
    };
    for (const auto& c : cases) {
        BasicEnemy enemy(0, 0, 0);
        enemy.x = 100;
        enemy.y = 500;
        // A fixed box keeps the limits independent of any picture: the top is 500 - 48 = 452.
        sizeBox(enemy, 48, 48);
        enemy.xVel = 3;
        enemy.yVel = -2;
        Player hero;
        placeHero(hero, c.heroX, c.heroY);
        // Starts above zero so that a lift, which clears it, can be told from a hero left alone.
        hero.jumpTicks = 5;
        enemy.move(hero);
        EXPECT_EQ(hero.y, c.expectedY) << "hero at " << c.heroX << "," << c.heroY;
        EXPECT_EQ(hero.health, c.expectedHealth) << "hero at " << c.heroX << "," << c.heroY;
        EXPECT_EQ(hero.jumpTicks, c.expectedJumpTicks) << "hero at " << c.heroX << "," << c.heroY;
        // The enemy moves afterwards.
        EXPECT_EQ(enemy.x, 103);
        // The base move adds velocity unchanged: 500 - 2 = 498. The hero was set on 452, the top
        // before this step, not on 450.
        EXPECT_EQ(enemy.y, 498);
    }
}

TEST_F(EnemyBaseTest, TouchHurtsTheHeroAndRestartsTheWalkingCycle)
{
    g_hSecCounter = 0;
    Valkyrie valkyrie(400, 600);
    sizeBox(valkyrie);
    Player hero;
    placeHero(hero, 420, 600); // overlapping her box
    g_hSecCounter = 350;
    // A fixed seed keeps any random choice in the move the same on every run.
    srand(3);
    valkyrie.move(hero);
    EXPECT_EQ(valkyrie.cycleStart, 350);
    // The touch costs 16 health: 100 - 16 = 84.
    EXPECT_EQ(hero.health, 84.0f);
    EXPECT_EQ(hero.hurtTicks, 5);

    // While the hero is invulnerable a touch costs nothing but still restarts
    // the cycle.
    placeHero(hero, 420, 600);
    hero.hurtTicks = 3;
    // A later time than the first touch, so a second restart of the cycle shows as 360 instead of
    // 350.
    g_hSecCounter = 360;
    valkyrie.move(hero);
    EXPECT_EQ(valkyrie.cycleStart, 360);
    // Full health here relies on placeHero having restored the 16 points lost to the first touch.
    EXPECT_EQ(hero.health, 100.0f);
}

// The clock moves from 10 to 350 between construction and move, so a cycle restarted without
// contact would show up as 350.
TEST_F(EnemyBaseTest, NoTouchLeavesCycleAndHeroAlone)
{
    g_hSecCounter = 10;
    Sparkler sparkler(400, 600);
    Player hero;
    placeHero(hero, 2000, 600);
    g_hSecCounter = 350;
    sparkler.move(hero);
    EXPECT_EQ(sparkler.cycleStart, 10);
    EXPECT_EQ(hero.health, 100.0f);
    EXPECT_EQ(hero.hurtTicks, 0);
}

TEST_F(EnemyBaseTest, ContactPushesTheEnemyAwayFromAShot)
{
    Sparkler sparkler(400, 600);
    sizeBox(sparkler, 48, 48);
    // The shot spans x 380 to 404 and the sparkler 400 to 448, so they overlap by 4 pixels at the
    // sparkler's left edge. The push must therefore be to the right, a positive xVel.
    Projectile shot(380, 590, 15); // crossing its left edge
    sizeBox(shot, 24, 8);
    EXPECT_NE(sparkler.checkCollision(shot), CONTACT_NONE);
    EXPECT_EQ(sparkler.xVel, 20.0f);
}

// With hurtTicks 1 and 5 a blinking kind is hidden; with 0, 2 and 10 it is drawn. The other kinds
// are drawn for all five values.
TEST_F(EnemyBaseTest, BlinkHidesOnlyTheKindsThatBlink)
{
    for (const Kind& kind : KINDS) {
        for (int hurt : {0, 1, 2, 5, 10}) {
            std::unique_ptr<BasicEnemy> enemy(kind.make(300, 700));
            enemy->hurtTicks = hurt;
            BITMAP* image = imagePool.getImage(kind.idleImage);
            // An enemy's y is its feet, so the picture begins its own height above that.
            const int top = 700 - image->h;
            // The area is filled with a marker colour before drawing, so that a hidden sprite
            // leaves it untouched and a drawn one does not.
            paintSentinel(300, top, image->w, image->h);
            enemy->draw();
            const bool hidden = kind.blinks && hurt % 2 == 1;
            EXPECT_EQ(anythingDrawn(300, top, image->w, image->h), !hidden)
                << kind.name << " hurtTicks " << hurt;
        }
    }
}

TEST_F(EnemyBaseTest, PlainEnemyPictureIsCopiedWholeAtItsPlacement)
{
    BasicEnemy enemy(0, 0, 0);
    // The plain enemy needs an explicit load before its picture can be drawn, whereas the seven
    // kinds load theirs while being constructed.
    enemy.load();
    // Fractions are cut off, not rounded: 200.9 is drawn at 200 and 640.7 at 640.
    enemy.x = 200.9f;
    enemy.y = 640.7f;
    enemy.draw();
    BITMAP* image = imagePool.getImage("basic enemy");
    ASSERT_NE(image, nullptr);
    const int left = 200, top = 640 - image->h;
    for (int y = 0; y < image->h; y += 7)
        for (int x = 0; x < image->w; x += 7)
            ASSERT_EQ(getpixel(db, left + x, top + y), getpixel(image, x, y)) << x << "," << y;
}

// Each flip of the orientation table puts a different quadrant of the
// picture in the top-left corner of the placement.
TEST_F(EnemyBaseTest, SpritesAreFlippedByFacingAndGravity)
{
    // Indexed by quadrant: 0 top left, 1 top right, 2 bottom left, 3 bottom right. A horizontal
    // flip thus brings 1 to the top left corner, a vertical one 2, and both together 3.
    const int colours[4] = {makecol(255, 0, 0), makecol(0, 0, 255), makecol(255, 255, 255),
                            makecol(0, 0, 0)};
    const struct {
        bool leftFacingKind;
        bool facingRight;
        int gravity;
        int cornerQuadrant; // quadrant of the picture that ends up top left
    } cases[] = {
        {true, true, 2, 1},   {true, false, 2, 0},  {true, true, -2, 3},  {true, false, -2, 2},
        {false, true, 2, 0},  {false, false, 2, 1}, {false, true, -2, 2}, {false, false, -2, 3},
    };
    for (const auto& c : cases) {
        std::unique_ptr<BasicEnemy> enemy;
        if (c.leftFacingKind)
            enemy.reset(new Valkyrie(500.6f, 900.3f));
        else
            enemy.reset(new Spitfire(500.6f, 900.3f));
        // The test picture goes in after the enemy is built, so the constructor's own loading is
        // already done when it takes the pool's place for that name.
        ScopedPoolImage picture(c.leftFacingKind ? "valkyrie_run0" : "spitfire_run0",
                                quadrantPicture(40, 30, colours));
        enemy->facingRight = c.facingRight;
        GRAVITY = c.gravity;
        // The marked area reaches past the 40 x 30 picture on all sides, so a sprite placed one
        // pixel off is noticed.
        paintSentinel(490, 860, 60, 50);
        enemy->draw();
        // Placement: top-left corner at (truncated x, truncated y - height).
        EXPECT_EQ(getpixel(db, 500, 870), colours[c.cornerQuadrant])
            << "left-facing " << c.leftFacingKind << " right " << c.facingRight << " gravity " << c.gravity;
        EXPECT_EQ(getpixel(db, 499, 870), sentinel());
        EXPECT_EQ(getpixel(db, 500, 869), sentinel());
        // The picture covers x 500 to 539 and y 870 to 899. Its last pixel must be drawn, and the
        // pixels just right of and below it must keep the marker colour.
        EXPECT_NE(getpixel(db, 539, 899), sentinel());
        EXPECT_EQ(getpixel(db, 540, 899), sentinel());
        EXPECT_EQ(getpixel(db, 539, 900), sentinel());
    }
}

TEST_F(EnemyBaseTest, SparklerIsNeverFlipped)
{
    const int colours[4] = {makecol(255, 0, 0), makecol(0, 0, 255), makecol(255, 255, 255),
                            makecol(0, 0, 0)};
    // All four mixes of gravity and facing must leave quadrant 0 at the top left.
    for (int gravity : {2, -2}) {
        for (bool right : {true, false}) {
            Sparkler sparkler(500, 900);
            ScopedPoolImage picture("sparkler", quadrantPicture(40, 30, colours));
            sparkler.facingRight = right;
            GRAVITY = gravity;
            paintSentinel(490, 860, 60, 50);
            sparkler.draw();
            EXPECT_EQ(getpixel(db, 500, 870), colours[0]) << "gravity " << gravity << " right " << right;
        }
    }
}

// Walkers restamp their animation while idle, so a walk starts from its
// first frame; other states leave the stamp alone. The frame step stamps;
// the drawing never does.
TEST_F(EnemyBaseTest, TheFrameStepStampsTheAnimationInTheNamedStates)
{
    // Idle alone does not decide it: the health monster is stamped only when its xVel is also 0,
    // the disco ball is stamped in the air too, and the spitfire and sparkler are not stamped when
    // idle.
    const struct {
        const char* kind;
        int state;
        float xVel;
        bool stamps;
    } cases[] = {
        {"valkyrie", STATE_IDLE, 0, true},       {"valkyrie", STATE_RUN, 0, false},
        {"valkyrie", STATE_ATTACK1, 0, false},   {"oboeist", STATE_IDLE, 0, true},
        {"oboeist", STATE_RUN, 0, false},        {"fish", STATE_IDLE, 0, true},
        {"fish", STATE_AIRBORNE, 0, false},      {"discoball", STATE_IDLE, 0, true},
        {"discoball", STATE_AIRBORNE, 0, true},  {"discoball", STATE_ATTACK1, 0, false},
        {"monsterhealth", STATE_IDLE, 0, true},  {"monsterhealth", STATE_IDLE, 9, false},
        {"monsterhealth", STATE_RUN, 0, false},  {"spitfire", STATE_IDLE, 0, false},
        {"sparkler", STATE_IDLE, 0, false},
    };
    for (const auto& c : cases) {
        for (const Kind& kind : KINDS) {
            if (std::string(kind.name) != c.kind)
                continue;
            g_hSecCounter = 0;
            std::unique_ptr<BasicEnemy> enemy(kind.make(300, 700));
            enemy->state = c.state;
            enemy->xVel = c.xVel;
            // A value that neither the constructor's 0 nor the clock's 777 could produce, so an
            // unwanted write is visible.
            enemy->animStart = 5;
            g_hSecCounter = 777;
            // Drawing is checked before beginFrame, because afterwards a stamp made by draw could
            // not be told from the frame step's own.
            enemy->draw();
            EXPECT_EQ(enemy->animStart, 5) << c.kind << " state " << c.state << ": drawn";
            enemy->beginFrame();
            EXPECT_EQ(enemy->animStart, c.stamps ? 777 : 5) << c.kind << " state " << c.state;
        }
    }
}

} // namespace
