// The shared tile collision of every actor, on small hand-made levels.
#include <gtest/gtest.h>

#include "tests/actors_support.h"

using namespace actors_test;

namespace {

// Levels here are 20 x 20 cells: 320 x 320 pixels.
const int H = 320;

// Puts a box into a small level, runs Character::collisionCheck and compares the contact it
// returns, the box's position, speed and state, the cells it used up and the sounds it asked for.
// An actor's x is its left side and its y is its feet, with y growing downward, while rows count
// upward from the bottom: row r spans y = 320 - 16 * (r + 1) to 320 - 16 * r. A positive GRAVITY
// pulls toward the floor and a negative one toward the ceiling, and most behaviour is tried under
// both.
class CollisionTest : public ::testing::Test {
protected:
    SavedLevelGlobals saved;
    SoundLog sounds;

    void SetUp() override
    {
        resetInput();
        GRAVITY = 2;
    }

    // Floor: rows 0 and 1 (top face y = 288). Ceiling: rows 15 to 19 (bottom
    // face y = 80). Walls: columns 2 and 10 between rows 5 and 12.
    Map roomLevel(char floor = '_', char ceiling = '_')
    {
        // The spike test passes '>' for both floor and ceiling, so the same room serves for
        // landing on spikes; the other tests keep plain '_' blocks.
        Map map = openLevel(20, 20, 0);
        for (int c = 0; c < 20; ++c) {
            cell(map, c, 0) = floor;
            cell(map, c, 1) = floor;
            for (int r = 15; r < 20; ++r)
                cell(map, c, r) = ceiling;
        }
        // Column 2 ends at x = 48 and column 10 begins at x = 160, so a box 48 wide is stopped at
        // x = 48 on the left and at x = 112 on the right.
        for (int r = 5; r <= 12; ++r) {
            cell(map, 2, r) = '_';
            cell(map, 10, r) = '_';
        }
        return map;
    }

    // The hero is taken to stand right beside the actor, so bumps are heard.
    void playerNear(const Character& a)
    {
        g_player_xPos = a.x;
        g_player_yPos = a.y;
    }
};

// A 48 x 32 box at x = 64 spans columns 4 to 7; columns 5 and 6 are its
// interior, where floors and ceilings are looked for.
struct VerticalCase {
    const char* what;
    int gravity;
    float y, yVel, xVel;
    // The state before the check matters: an airborne actor that lands becomes idle or running
    // depending on xVel and makes a bump, while one in a strike keeps its state and lands without
    // a sound.
    int entryState;
    int result;
    float yAfter, yVelAfter;
    int stateAfter, jumpTicksAfter;
    bool bumpHeard;
};

TEST_F(CollisionTest, FloorsAndCeilingsInBothGravities)
{
    // Feet at 293 are 5 pixels into the floor and go back to 288. A head at 107 - 32 = 75 is 5
    // pixels into the ceiling, so y becomes 80 + 32 = 112. In reversed gravity, rising onto the
    // ceiling counts as CONTACT_FEET, but resting there with no speed returns CONTACT_HEAD without
    // touching the state or making a sound.
    const VerticalCase cases[] = {
        {"falls onto the floor", 2, 293, 6, 0, STATE_AIRBORNE, CONTACT_FEET, 288, 0, STATE_IDLE, 0, true},
        {"falls onto the floor running", 2, 293, 6, 3, STATE_AIRBORNE, CONTACT_FEET, 288, 0, STATE_RUN, 0, true},
        {"lands in a strike", 2, 293, 6, 0, STATE_ATTACK2, CONTACT_FEET, 288, 0, STATE_ATTACK2, 0, false},
        {"stands still", 2, 288, 0, 0, STATE_IDLE, CONTACT_FEET, 288, 0, STATE_IDLE, 0, false},
        {"stands in a combo window", 2, 288, 0, 0, STATE_COMBO1, CONTACT_FEET, 288, 0, STATE_COMBO1, 0, false},
        {"bumps its head", 2, 107, -8, 0, STATE_AIRBORNE, CONTACT_HEAD, 112, 0, STATE_AIRBORNE, 5, true},
        {"open air", 2, 200, 4, 0, STATE_AIRBORNE, CONTACT_NONE, 200, 4, STATE_AIRBORNE, 3, false},
        {"reversed: rises onto the ceiling", -2, 107, -8, 0, STATE_AIRBORNE, CONTACT_FEET, 112, 0, STATE_IDLE, 0, true},
        {"reversed: falls head first onto the floor", -2, 293, 6, 0, STATE_AIRBORNE, CONTACT_HEAD, 288, 0, STATE_AIRBORNE, 5, true},
        {"reversed: stands on the ceiling", -2, 112, 0, 0, STATE_IDLE, CONTACT_HEAD, 112, 0, STATE_IDLE, 0, false},
        {"reversed: stands on the ceiling running", -2, 112, 0, 2, STATE_RUN, CONTACT_HEAD, 112, 0, STATE_RUN, 0, false},
        {"reversed: open air", -2, 200, -4, 0, STATE_AIRBORNE, CONTACT_NONE, 200, -4, STATE_AIRBORNE, 3, false},
    };
    for (const VerticalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Map map = roomLevel();
        GRAVITY = c.gravity;
        Box a(64, c.y, 48, 32);
        a.yVel = c.yVel;
        a.xVel = c.xVel;
        a.state = c.entryState;
        // Starting at 3 tells the outcomes apart: feet contact or standing clears it to 0, a
        // bumped head sets it to 5, and open air leaves it at 3.
        a.jumpTicks = 3;
        playerNear(a);
        // The log is shared and outlives each case, so it is emptied before the check; otherwise a
        // bump from an earlier case would be counted again.
        SoundLog::played().clear();

        EXPECT_EQ(a.collisionCheck(map), c.result);
        EXPECT_FLOAT_EQ(a.y, c.yAfter);
        EXPECT_FLOAT_EQ(a.yVel, c.yVelAfter);
        EXPECT_EQ(a.state, c.stateAfter);
        EXPECT_EQ(a.jumpTicks, c.jumpTicksAfter);
        EXPECT_FLOAT_EQ(a.x, 64);
        EXPECT_EQ(sounds.count(SFX_BUMP), c.bumpHeard ? 1 : 0);
    }
}

// A 48 x 32 box with its feet at y = 200 covers rows 7 and 8, where both
// walls stand.
struct WallCase {
    const char* what;
    int gravity;
    float x, xVel;
    int result;
    float xAfter, xVelAfter;
};

TEST_F(CollisionTest, WallsStopMotionTowardThemInBothGravities)
{
    // The sign of xVel decides whether a wall counts. At x = 112 the right side is exactly 160,
    // the wall's first pixel, and that already is contact. A box that overlaps a wall but moves
    // away from it or stands still is neither pushed out nor stopped.
    const WallCase cases[] = {
        {"runs into the right wall", 2, 118, 6, CONTACT_RIGHT, 112, 0},
        {"touches the right wall", 2, 112, 6, CONTACT_RIGHT, 112, 0},
        {"runs into the left wall", 2, 44, -6, CONTACT_LEFT, 48, 0},
        {"leaves the left wall", 2, 44, 6, CONTACT_NONE, 44, 6},
        {"stands against the right wall", 2, 118, 0, CONTACT_NONE, 118, 0},
        {"reversed: runs into the right wall", -2, 118, 6, CONTACT_RIGHT, 112, 0},
        {"reversed: runs into the left wall", -2, 44, -6, CONTACT_LEFT, 48, 0},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.what);
        Map map = roomLevel();
        GRAVITY = c.gravity;
        Box a(c.x, 200, 48, 32);
        a.xVel = c.xVel;
        a.state = STATE_AIRBORNE;
        EXPECT_EQ(a.collisionCheck(map), c.result);
        EXPECT_FLOAT_EQ(a.x, c.xAfter);
        EXPECT_FLOAT_EQ(a.xVel, c.xVelAfter);
        EXPECT_FLOAT_EQ(a.y, 200);
    }
}

// A box at x = -3 goes to 0. One with its feet at 20 has its head at -12 and goes to y = 32, its
// own height. The upper edge also sets jumpTicks to 5, as a bumped head does, but unlike a wall or
// a ceiling neither edge clears the speed.
TEST_F(CollisionTest, LeftAndTopEdgesClampWithoutTouchingVelocity)
{
    for (int gravity : {2, -2}) {
        SCOPED_TRACE(::testing::Message() << "gravity " << gravity);
        GRAVITY = gravity;
        Map map = openLevel(20, 20, 0);
        Box left(-3, 200, 48, 32);
        left.xVel = -5;
        left.collisionCheck(map);
        EXPECT_FLOAT_EQ(left.x, 0);
        EXPECT_FLOAT_EQ(left.xVel, -5);

        Box high(100, 20, 48, 32);
        high.yVel = -10;
        high.jumpTicks = 2;
        high.collisionCheck(map);
        EXPECT_FLOAT_EQ(high.y, 32);
        EXPECT_EQ(high.jumpTicks, 5);
        EXPECT_FLOAT_EQ(high.yVel, -10);
    }
}

TEST_F(CollisionTest, PastTheRightEdgeRemovesAtOnceWithoutScanning)
{
    for (int gravity : {2, -2}) {
        SCOPED_TRACE(::testing::Message() << "gravity " << gravity);
        GRAVITY = gravity;
        const struct {
            float overshoot;
            bool removed;
        } cases[] = {{0.5f, true}, {0, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.overshoot);
            Map map = openLevel(20, 20, 0);
            // With no overshoot the right side is exactly 320, which still counts as inside; half
            // a pixel more removes the actor.
            const float x = 320 - 48 + c.overshoot;
            Box a(x, 200, 48, 32);
            a.state = STATE_RUN;
            a.hurtTicks = 3;
            a.health = 10;
            // A health box in the box's cells shows whether it was scanned.
            cell(map, 19, 8) = 'm';
            const int result = a.collisionCheck(map);
            // The countdown from 3 to 2 happens in both cases, so it must come before the test for
            // the right edge.
            EXPECT_EQ(a.hurtTicks, 2);
            if (c.removed) {
                EXPECT_EQ(result, CONTACT_NONE);
                EXPECT_EQ(a.state, STATE_REMOVE);
                EXPECT_EQ(cell(map, 19, 8), 'm');
                EXPECT_FLOAT_EQ(a.health, 10);
                EXPECT_FLOAT_EQ(a.x, x);
                // A right side at 320.5 falls in column 20. Had the check gone on to scan, the
                // layout would have grown by that column.
                EXPECT_EQ(map.layout.size(), 20u);
            } else {
                // The box was scanned: it gave 50 health and turned into an empty cell. With
                // nothing under the feet, the running state became airborne.
                EXPECT_EQ(a.state, STATE_AIRBORNE);
                EXPECT_EQ(cell(map, 19, 8), '.');
                EXPECT_FLOAT_EQ(a.health, 60);
            }
        }
    }
}

TEST_F(CollisionTest, FeetBelowTheBottomRemoveAndNegativeRowsAreNeverStored)
{
    for (int gravity : {2, -2}) {
        SCOPED_TRACE(::testing::Message() << "gravity " << gravity);
        GRAVITY = gravity;
        Map map = roomLevel();
        // The column heights are noted beforehand because feet below the level give negative rows.
        // Used as an index or a size, such a row would corrupt a column or make it huge, so no
        // column may change its length.
        std::vector<size_t> heights;
        for (const auto& column : map.layout)
            heights.push_back(column.size());
        // The feet are 40 pixels below the bottom and the head is at 328, 8 pixels below it. That
        // the head still meets floor row 0 in reversed gravity fits a row of -8 / 16 cut toward
        // zero.
        Box a(64, H + 40, 48, 32);
        a.yVel = 12;
        // Reversed, the floor tile in the box's top row is stood on first.
        EXPECT_EQ(a.collisionCheck(map), gravity > 0 ? CONTACT_NONE : CONTACT_HEAD);
        EXPECT_EQ(a.state, STATE_REMOVE);
        for (size_t c = 0; c < heights.size(); ++c)
            EXPECT_EQ(map.layout[c].size(), heights[c]) << "column " << c;
        EXPECT_EQ(cell(map, 5, 0), '_');

        Box justBelow(64, H + 1, 48, 32);
        justBelow.collisionCheck(map);
        EXPECT_EQ(justBelow.state, STATE_REMOVE);
        // Feet exactly at the bottom are not yet below it, while one pixel more, as in the box
        // above, is enough for removal. The level is open here, so there is no floor to stand on
        // and the actor ends up airborne.
        Box onTheBottom(64, H, 48, 32);
        Map open = openLevel(20, 20, 0);
        onTheBottom.collisionCheck(open);
        EXPECT_EQ(onTheBottom.state, STATE_AIRBORNE);
    }
}

// The cell is emptied by the same check that removes the actor, so one kill block removes one
// actor. Both scans have to do this and return CONTACT_KILL, which is why interior and edge
// columns are tried.
TEST_F(CollisionTest, KillBlockRemovesTheToucherAndItself)
{
    for (int gravity : {2, -2}) {
        SCOPED_TRACE(::testing::Message() << "gravity " << gravity);
        GRAVITY = gravity;
        // Column 5 is interior (found by the floor scan), column 4 an edge
        // (found by the wall scan).
        const struct {
            int col, row;
        } cases[] = {{5, 8}, {4, 7}, {7, 8}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.col);
            Map map = openLevel(20, 20, 0);
            cell(map, c.col, c.row) = '%';
            Player hero; // even the hero
            hero.x = 64;
            hero.y = 200;
            hero.width = 48;
            hero.height = 32;
            EXPECT_EQ(hero.collisionCheck(map), CONTACT_KILL);
            EXPECT_EQ(hero.state, STATE_REMOVE);
            EXPECT_EQ(cell(map, c.col, c.row), '.');
        }
    }
}

TEST_F(CollisionTest, HealthBoxesHealUpToAHundredEach)
{
    for (int gravity : {2, -2}) {
        SCOPED_TRACE(::testing::Message() << "gravity " << gravity);
        GRAVITY = gravity;
        // A health box adds 50 and the sum is capped at 100: 10 + 50 + 50 is held at 100, 20 + 50
        // gives 70 and 90 + 50 is held at 100. Two boxes touched in the same check both count.
        const struct {
            const char* what;
            float health;
            std::vector<std::pair<int, int>> boxes; // column, row
            float healthAfter;
        } cases[] = {
            {"two boxes in one check", 10, {{5, 8}, {4, 7}}, 100},
            {"two boxes from nothing", 0, {{5, 8}, {6, 7}}, 100},
            {"one box", 20, {{6, 8}}, 70},
            {"one box near full", 90, {{7, 7}}, 100},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            Map map = openLevel(20, 20, 0);
            for (const auto& b : c.boxes)
                cell(map, b.first, b.second) = 'm';
            Box a(64, 200, 48, 32);
            a.health = c.health;
            SoundLog::played().clear();
            EXPECT_EQ(a.collisionCheck(map), CONTACT_NONE);
            EXPECT_FLOAT_EQ(a.health, c.healthAfter);
            // The sounds come in pairs, the pack and then the healing, once for each box, even
            // where the cap leaves little of the health to gain.
            std::vector<int> expected;
            for (const auto& b : c.boxes) {
                EXPECT_EQ(cell(map, b.first, b.second), '.');
                expected.push_back(SFX_MEDPACK);
                expected.push_back(SFX_HEAL);
            }
            EXPECT_EQ(SoundLog::played(), expected);
        }
    }
}

// Reaching 'e' returns at once, so whatever lies further along the scan is left for a later check.
// Unlike a health box or a kill block the ending cell stays in place.
TEST_F(CollisionTest, LevelEndStopsTheCheck)
{
    for (int gravity : {2, -2}) {
        SCOPED_TRACE(::testing::Message() << "gravity " << gravity);
        GRAVITY = gravity;
        // The ending in an interior column (floor scan) or an edge column (wall
        // scan); a health box that the same scan would reach later stays.
        const struct {
            int endCol, boxCol;
        } cases[] = {{5, 6}, {4, 7}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.endCol);
            Map map = openLevel(20, 20, 0);
            cell(map, c.endCol, 7) = 'e';
            cell(map, c.boxCol, 8) = 'm';
            Box a(64, 200, 48, 32);
            a.health = 10;
            EXPECT_EQ(a.collisionCheck(map), CONTACT_END);
            EXPECT_EQ(cell(map, c.endCol, 7), 'e');
            EXPECT_EQ(cell(map, c.boxCol, 8), 'm');
            EXPECT_FLOAT_EQ(a.health, 10);
        }
    }
}

// An actor lands on spikes and then stands there for eleven more checks.
// In normal gravity the cell under the feet is only tested for solidity, so
// only the landing hurts. Reversed, the spiked ceiling it stands on lies in
// the box's head row, which the floor scan visits, so it keeps hurting
// whenever the invulnerability has run out.
TEST_F(CollisionTest, SpikesHurtOnLandingAndReversedWhileStandingOnThem)
{
    // A hit costs 16 health and sets hurtTicks to 5, and each check counts it down by one. After
    // the hit on tick 1 it reaches 0 on tick 6, where the spikes hurt again, and then on tick 11.
    // Over twelve checks the normal case ends at 84 health and the reversed one at 52.
    const struct {
        int gravity;
        float y, yVel, yLanded;
        int landing;
        std::vector<int> hurtOnTick;
    } cases[] = {
        {2, 293, 6, 288, CONTACT_FEET, {1}},
        {-2, 107, -8, 112, CONTACT_FEET, {1, 6, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gravity " << c.gravity);
        GRAVITY = c.gravity;
        Map map = roomLevel('>', '>');
        Box a(64, c.y, 48, 32);
        a.yVel = c.yVel;
        a.health = 100;
        a.state = STATE_AIRBORNE;
        playerNear(a);
        SoundLog::played().clear();
        EXPECT_EQ(a.collisionCheck(map), c.landing);
        EXPECT_FLOAT_EQ(a.y, c.yLanded);
        EXPECT_EQ(a.hurtTicks, 5);
        // The spikes are dealt with before the landing is finished, so the hurt sound precedes the
        // bump.
        EXPECT_EQ(SoundLog::played(), (std::vector<int>{SFX_HURT, SFX_BUMP}));

        // The landing check above was tick 1, so the list starts with it and the loop goes on from
        // tick 2.
        std::vector<int> hurtOnTick{1};
        for (int tick = 2; tick <= 12; ++tick) {
            const float before = a.health;
            a.collisionCheck(map);
            EXPECT_FLOAT_EQ(a.y, c.yLanded);
            if (a.health < before)
                hurtOnTick.push_back(tick);
        }
        EXPECT_EQ(hurtOnTick, c.hurtOnTick);
        EXPECT_FLOAT_EQ(a.health, 100 - 16 * c.hurtOnTick.size());
    }
}

TEST_F(CollisionTest, SpikesFromTheSideHurtAtMostEveryFifthTick)
{
    for (int gravity : {2, -2}) {
        SCOPED_TRACE(::testing::Message() << "gravity " << gravity);
        GRAVITY = gravity;
        Map map = openLevel(20, 20, 0);
        for (int r = 0; r < 20; ++r)
            cell(map, 10, r) = '>';
        Box a(112, 200, 48, 32);
        a.health = 100;
        std::vector<int> hurtOnTick;
        for (int tick = 1; tick <= 12; ++tick) {
            const float before = a.health;
            // The contact clears xVel, and a wall counts only for an actor moving toward it, so
            // the speed is given again on each tick. The move to 118 is then undone to 112, and
            // the spikes are met anew.
            a.xVel = 6;
            a.x += a.xVel;
            EXPECT_EQ(a.collisionCheck(map), CONTACT_RIGHT);
            EXPECT_FLOAT_EQ(a.x, 112);
            if (a.health < before)
                hurtOnTick.push_back(tick);
        }
        EXPECT_EQ(hurtOnTick, (std::vector<int>{1, 6, 11}));
        EXPECT_FLOAT_EQ(a.health, 100 - 3 * 16);
    }
}

// An actor narrower than three columns has no inner column for the tile
// check to hold it up by, and used to sink into the floor; now nothing enters
// rock, and it stops on the surface it meets like any other.
TEST_F(CollisionTest, ActorNarrowerThanThreeColumnsStopsOnTheSurface)
{
    // Falling onto the floor, or rising onto the ceiling in reversed gravity.
    const struct {
        int width, gravity;
        float y, yVel, yLanded;
    } cases[] = {{31, 2, 293, 6, 288}, {32, 2, 293, 6, 288}, {20, 2, 293, 6, 288},
                 {31, -2, 107, -8, 112}, {32, -2, 107, -8, 112}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << " gravity " << c.gravity);
        GRAVITY = c.gravity;
        Map map = roomLevel();
        Box a(64, c.y, c.width, 32);
        a.yVel = c.yVel;
        a.state = STATE_AIRBORNE;
        const int result = a.collisionCheck(map);
        EXPECT_EQ(result, CONTACT_FEET);
        EXPECT_FLOAT_EQ(a.y, c.yLanded);
        EXPECT_FLOAT_EQ(a.yVel, 0);
        EXPECT_FALSE(boxInRock(map, a.x, a.y, a.width, a.height));
    }
}

// Resting on the column of its edge alone, an actor goes over the edge: its
// box slides off the ledge, clear of it, and it falls on, as the tile check
// has it. It does not stand there, airborne every other tick.
TEST_F(CollisionTest, AnActorOnAnOuterColumnAloneSlidesOffTheLedge)
{
    GRAVITY = 2;
    Map map = roomLevel(); // a pillar in column 10, its top at y 112
    // The box's left edge in column 10, its inner columns 11 and 12 over
    // open space, falling 4 pixels onto the pillar's top.
    Box a(170, 114, 48, 16);
    a.yVel = 4;
    a.state = STATE_AIRBORNE;
    a.collisionCheck(map);
    EXPECT_FALSE(boxInRock(map, a.x, a.y, a.width, a.height));
    EXPECT_FLOAT_EQ(a.x, 176) << "off the pillar's column";
    EXPECT_FLOAT_EQ(a.y, 114) << "and on down";
    EXPECT_EQ(a.state, STATE_AIRBORNE);
}

TEST_F(CollisionTest, BumpIsHeardOnlyWithinReachOfTheHero)
{
    const struct {
        float dx, dy;
        bool heard;
    } cases[] = {
        {0, 0, true},     {510, 0, true},  {510.5f, 0, true}, {511, 0, false}, {-511, 0, false},
        {0, -510, true},  {0, 511, false}, {-600, 700, false}, {-510, 510, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        Map map = roomLevel();
        Box a(64, 293, 48, 32);
        a.yVel = 6;
        a.state = STATE_AIRBORNE;
        g_player_xPos = 64 + c.dx;
        g_player_yPos = 288 + c.dy; // the landing puts the feet at 288
        SoundLog::played().clear();
        EXPECT_EQ(a.collisionCheck(map), CONTACT_FEET);
        EXPECT_EQ(sounds.count(SFX_BUMP), c.heard ? 1 : 0);
    }
}

TEST_F(CollisionTest, WideActorSunkIntoAStepClimbsIt)
{
    for (int gravity : {2, -2}) {
        SCOPED_TRACE(::testing::Message() << "gravity " << gravity);
        GRAVITY = gravity;
        // 80 wide at x = 64: columns 4 to 9; a step cell in column 6 or 7 lies
        // away from both outer column pairs.
        const struct {
            int col;
            float xVel, xAfter, yAfter;
            int result;
        } cases[] = {
            {6, 3, 62, 184, CONTACT_NONE},
            {7, -3, 66, 184, CONTACT_NONE},
            {9, 3, 64, 200, CONTACT_RIGHT}, // an outer column: a wall
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.col);
            Map map = openLevel(20, 20, 0);
            cell(map, c.col, 8) = '_';
            Box a(64, 200, 80, 32);
            a.xVel = c.xVel;
            a.state = STATE_AIRBORNE;
            playerNear(a);
            SoundLog::played().clear();
            EXPECT_EQ(a.collisionCheck(map), c.result);
            EXPECT_FLOAT_EQ(a.x, c.xAfter);
            EXPECT_FLOAT_EQ(a.y, c.yAfter);
            EXPECT_EQ(sounds.count(SFX_BUMP), c.result == CONTACT_NONE ? 1 : 0);
        }
    }
}

TEST_F(CollisionTest, LayoutGrowsWithEmptyCellsWhereTheActorReads)
{
    for (int gravity : {2, -2}) {
        SCOPED_TRACE(::testing::Message() << "gravity " << gravity);
        GRAVITY = gravity;
        // This map is built by hand and not by openLevel, so the level's size is set here; the
        // rows are worked out from the height.
        MAX_LEVEL_WIDTH = 320;
        MAX_LEVEL_HEIGHT = H;
        Map map;
        map.layout.assign(4, std::vector<char>(1, '_'));
        map.layout[3].clear(); // a column without cells
        // 48 x 32 at (96, 200): columns 6 to 9, rows up to 9.
        Box a(96, 200, 48, 32);
        a.collisionCheck(map);
        // The right side at 96 + 48 = 144 falls in column 9, and the head at 168 in row 9, since
        // (320 - 168) / 16 is 9.5. That makes ten columns, with ten cells in those the box covers.
        ASSERT_EQ(map.layout.size(), 10u);
        for (int c = 6; c <= 9; ++c) {
            ASSERT_EQ(map.layout[c].size(), 10u) << "column " << c;
            for (char ch : map.layout[c])
                EXPECT_EQ(ch, '.');
        }
        // Columns the box does not touch keep their single cell, so growth is limited to where the
        // actor reads.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(map.layout[c], std::vector<char>{'_'}) << "column " << c;

        // Longer columns keep their length and cells.
        Map tall = openLevel(20, 20, 2);
        a = Box(96, 200, 48, 32);
        a.collisionCheck(tall);
        EXPECT_EQ(tall.layout[7].size(), 20u);
        EXPECT_EQ(tall.layout[7][0], '_');

        // A landing on a ledge high in the box lifts it into rows the first
        // growth did not reach; the wall scan reads them, so they exist too.
        Map shortColumns = openLevel(20, 20, 0);
        for (auto& column : shortColumns.layout)
            column.resize(2);
        shortColumns.layout[5].resize(3);
        shortColumns.layout[5][2] = '_';
        // The box first reaches up to row 3, as its head is at 261. The ledge in row 2 has its top
        // at 320 - 48 = 272, so landing there raises the head to 240, which is row 5, and the
        // columns must then have six cells.
        Box faller(64, 293, 48, 32); // rows 1 to 3
        faller.yVel = gravity > 0 ? 6 : -6;
        faller.collisionCheck(shortColumns);
        if (gravity > 0) {
            EXPECT_FLOAT_EQ(faller.y, 272);
            for (int c = 4; c <= 7; ++c)
                EXPECT_EQ(shortColumns.layout[c].size(), 6u) << "column " << c;
        }
    }
}

TEST_F(CollisionTest, DamageFunctionsNeedTheInvulnerabilityOver)
{
    // Both functions take 16 health and start five ticks of invulnerability; they differ only in
    // the sound. While hurtTicks is above 0 they change nothing, not even the counter, since
    // counting down is the work of collisionCheck.
    const struct {
        bool contact; // hurtPlayerP instead of hurtPlayer
        int hurtTicks;
        float healthAfter;
        int hurtTicksAfter;
        int sound; // -1: none
    } cases[] = {
        {false, 0, 84, 5, SFX_HURT},
        {false, 2, 100, 2, -1},
        {true, 0, 84, 5, SFX_HEAL},
        {true, 1, 100, 1, -1},
    };
    for (const auto& c : cases) {
        Player p;
        p.health = 100;
        p.hurtTicks = c.hurtTicks;
        SoundLog::played().clear();
        if (c.contact)
            hurtPlayerP(&p);
        else
            hurtPlayer(&p);
        EXPECT_FLOAT_EQ(p.health, c.healthAfter);
        EXPECT_EQ(p.hurtTicks, c.hurtTicksAfter);
        EXPECT_EQ(SoundLog::played(), c.sound < 0 ? std::vector<int>{} : std::vector<int>{c.sound});
    }
}

TEST_F(CollisionTest, MapIsSolidKnowsTheFourSolidCells)
{
    // Spikes '>' and kill blocks '%' are solid as well as harmful, so they also stop and carry
    // actors. The ending, health boxes, empty cells and other letters can be passed through.
    Map map = mapFromRows({"_o>%em.z"});
    const bool solid[] = {true, true, true, true, false, false, false, false};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(map_is_solid(map, c, 0), solid[c]) << map.layout[c][0];
}

TEST_F(CollisionTest, IsAttackingCoversStrikesAndComboWindows)
{
    Box a(0, 0, 1, 1);
    // Plain numbers stand here in place of the state names, so the test also fixes the numeric
    // range. isAttacking covers 3 to 7, and renumbering the states without regard to that would
    // change which of them count as attacks.
    for (int s : {0, 1, 2, 3, 4, 5, 6, 7, 11}) {
        a.state = s;
        EXPECT_EQ(a.isAttacking(), s >= 3 && s <= 7) << s;
    }
}

} // namespace
