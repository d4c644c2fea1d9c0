// Checkpoints, the death that is shown, and the hints: where the hero comes
// back after a kill block, a fall or a death, with and without a checkpoint
// taken; the level file's title and hints; the keys the hints name.
#include <allegro.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/LevelPlay.h"
#include "level/LevelFile.h"
#include "stage/MapMaker.h"
#include "tests/actors_support.h"
#include "tests/support/FileText.h"
#include "tests/support/ScopedControls.h"
#include "world/Hud.h"

using namespace actors_test;

namespace {

// 60 x 30 cells with a floor two rows thick (top face at y = 448), the hero
// starting at x 32; a checkpoint at column 10 and a kill block wall at
// column 20, both standing on the floor.
class CheckpointTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so this one exists before openLevel runs for the map
    // below.
    SavedLevelGlobals saved;
    Map map = openLevel(60, 30, 2);
    GameState world;

    void SetUp() override
    {
        resetInput();
        GRAVITY = 2;
        map = openLevel(60, 30, 2);
        cell(map, 10, 2) = CELL_CHECKPOINT;
        // Rows 2 to 7 rise 96 pixels from the floor, to y = 352. The hero's head is at 384, so
        // running along the floor he can't pass over the wall.
        for (int row = 2; row < 8; ++row)
            cell(map, 20, row) = CELL_KILL;
        PLAYER_XSTART = 32;
        PLAYER_YSTART = 448;
        world.player.width = 48;
        world.player.height = 64;
        world.player.x = 32;
        world.player.y = 448;
    }
    void TearDown() override
    {
        world.unloadAll();
        resetInput();
    }

    // The keys are a bit set built with actionBit, so a call without an argument is one tick with
    // nothing held.
    void tick(unsigned keys = 0) { world.update(map, TickInput{keys}); }
    // Runs right until the hero is sent back, or 200 ticks.
    void runIntoTheKillBlocks()
    {
        // Being sent back shows as a leap to the left of more than 50 pixels within one tick. The
        // hero is 48 wide and meets the wall at about x = 272, so a return to 160 or to 32 both
        // exceed that.
        for (int t = 0; t < 200; ++t) {
            const float before = world.player.x;
            tick(actionBit(ACTION_RIGHT));
            if (world.player.x < before - 50)
                return;
        }
        // FAIL leaves only this helper; the calling test runs on to its own checks.
        FAIL() << "never sent back";
    }
};

TEST_F(CheckpointTest, WithoutACheckpointAKillBlockSendsTheHeroToTheStartWithTheHealthHeHas)
{
    // The run to the right passes column 10, so the checkpoint has to go first or it would be
    // taken on the way.
    cell(map, 10, 2) = CELL_EMPTY;
    world.player.health = 70;
    runIntoTheKillBlocks();
    EXPECT_FLOAT_EQ(world.player.x, 32);
    EXPECT_FLOAT_EQ(world.player.y, 448);
    EXPECT_FLOAT_EQ(world.player.health, 70);
    EXPECT_FALSE(world.checkpointTaken);
}

TEST_F(CheckpointTest, ACheckpointTakenIsWhereAKillBlockSendsHimUprightWithFullHealth)
{
    world.player.health = 70;
    runIntoTheKillBlocks();
    EXPECT_TRUE(world.checkpointTaken);
    // The layout is indexed by column, then by row counted from the bottom.
    EXPECT_EQ(map.layout[10][2], CELL_CHECKPOINT_TAKEN) << "it shows as taken";
    EXPECT_FLOAT_EQ(world.player.x, 160) << "the checkpoint cell's left edge";
    EXPECT_FLOAT_EQ(world.player.y, 448) << "on its cell's bottom edge";
    EXPECT_FLOAT_EQ(world.player.health, 100);
    EXPECT_EQ(world.player.state, STATE_IDLE);
}

TEST_F(CheckpointTest, AFallOutOfTheLevelAfterACheckpointComesBackThereUpright)
{
    // The checkpoint cell spans x 160 to 175, so the hero stands on it without having to run
    // there.
    world.player.x = 160;
    tick(); // takes the checkpoint
    ASSERT_TRUE(world.checkpointTaken);
    // Gravity is reversed before the fall so that the last check can tell a reset to 2 from a
    // value that never changed.
    GRAVITY = -2;
    world.player.x = 400;
    // y grows downward and is the hero's feet, so adding to the level's height puts him under its
    // bottom edge.
    world.player.y = static_cast<float>(MAX_LEVEL_HEIGHT + 40); // below the level
    world.player.state = STATE_AIRBORNE;
    tick();
    EXPECT_FLOAT_EQ(world.player.x, 160);
    EXPECT_EQ(GRAVITY, 2) << "upright again";
}

// A death is shown for a second: the world stands still, the level goes on;
// then the hero is back at the checkpoint with full health.
TEST_F(CheckpointTest, DeathAfterACheckpointRespawnsAndTheLevelGoesOn)
{
    world.player.x = 160;
    tick();
    // One hit takes 16, so half a point is sure to end below zero. hurtTicks must be 0 as well,
    // since hurtPlayer does nothing while it is still running.
    world.player.health = 0.5f;
    world.player.hurtTicks = 0;
    // Away from the checkpoint, so that the return to 160 can be seen, and with the right edge at
    // 288, still short of the kill blocks at 320.
    world.player.x = 240;
    hurtPlayer(&world.player); // spikes: 16 off
    tick();
    EXPECT_TRUE(world.dying());
    EXPECT_EQ(world.deaths, 1);
    int shown = 0;
    // The limit of 100 ends the loop if the death never does. The checks come before the tick, so
    // the tick that brings the hero back is counted but not held to x = 240.
    while (world.dying() && shown < 100) {
        EXPECT_TRUE(levelGoesOn(world)) << "tick " << shown << " of the death";
        EXPECT_FLOAT_EQ(world.player.x, 240) << "the world stands still";
        tick(actionBit(ACTION_RIGHT));
        ++shown;
    }
    // One second, at the 30 ticks a second that clockText counts by.
    EXPECT_EQ(shown, 30);
    EXPECT_FLOAT_EQ(world.player.x, 160);
    EXPECT_FLOAT_EQ(world.player.health, 100);
    EXPECT_TRUE(levelGoesOn(world));
}

TEST_F(CheckpointTest, DeathWithoutACheckpointEndsTheLevelOnceShown)
{
    // 10 less 16 is below zero. At x = 32 the hero covers columns 2 to 4, so no checkpoint has
    // been taken.
    world.player.health = 10;
    hurtPlayer(&world.player);
    tick();
    ASSERT_TRUE(world.dying());
    // For 29 ticks the level must go on; the 30th, after the loop, ends both the death and the
    // level. The death is still counted once.
    for (int t = 0; t < 29; ++t) {
        tick();
        ASSERT_TRUE(levelGoesOn(world)) << "tick " << t;
    }
    tick();
    EXPECT_FALSE(world.dying());
    EXPECT_FALSE(levelGoesOn(world));
    EXPECT_EQ(world.deaths, 1);
}

TEST_F(CheckpointTest, ARefusedReversalShowsForAMoment)
{
    world.player.groove = 5;
    tick(actionBit(ACTION_GRAVITY));
    // refusedUntil is a moment on the levelTicks clock: the refusal shows while it lies ahead and
    // is over once levelTicks reaches it, here within 25 more ticks.
    EXPECT_GT(world.refusedUntil, world.levelTicks);
    for (int t = 0; t < 25; ++t)
        tick();
    EXPECT_LE(world.refusedUntil, world.levelTicks);
}

TEST(LevelFileExtras, TitleAndHintsAreReadAndASaveKeepsThemWithCheckpointsUntaken)
{
    SavedLevelGlobals saved;
    ScopedTempCwd cwd;
    // In a column's text the first character is row 0, so the bar in c1 is the checkpoint at
    // column 1, row 1. The note line under [Hints] names no column and must be skipped.
    writeFile("hints.lvl", "[LevelLayout]\nWIDTH = 3\nMAX_LEVEL_WIDTH = 48\nMAX_LEVEL_HEIGHT = 64\n"
                           "PLAYER_XSTART = 0\nPLAYER_YSTART = 64\nTITLE = Soundcheck\n"
                           "c0 = __\nc1 = _|\nc2 = __\n\n[Hints]\nc1 = Press {jump}\nc2 = two\nnote = not a column\n");
    Map map;
    readLevelFile("hints.lvl", map, [](int, int) { return true; });
    EXPECT_EQ(map.title, "Soundcheck");
    // Checked before the lookups below, because indexing a map with a missing key would add an
    // entry.
    ASSERT_EQ(map.hints.size(), 2u);
    EXPECT_EQ(map.hints[1], "Press {jump}");
    EXPECT_EQ(map.hints[2], "two");
    ASSERT_EQ(map.layout[1][1], CELL_CHECKPOINT);

    map.layout[1][1] = CELL_CHECKPOINT_TAKEN;
    // Column 0 had no hint, so the saved file has to carry an added entry besides the two that
    // were read.
    map.hints[0] = "new";
    writeLevelFile(map, "saved.lvl", "");
    Map again;
    readLevelFile("saved.lvl", again, [](int, int) { return true; });
    EXPECT_EQ(again.title, "Soundcheck");
    EXPECT_EQ(again.hints, map.hints);
    EXPECT_EQ(again.layout[1][1], CELL_CHECKPOINT) << "stored untaken";
}

TEST(LevelFileExtras, ALevelWithoutThemSavesAsBefore)
{
    SavedLevelGlobals saved;
    ScopedTempCwd cwd;
    Map map;
    map.layout = {{'_', '.'}, {'_', '.'}};
    writeLevelFile(map, "plain.lvl", "");
    const std::string text = readFile("plain.lvl");
    EXPECT_EQ(text.find("TITLE"), std::string::npos);
    EXPECT_EQ(text.find("[Hints]"), std::string::npos);
}

// A name in braces becomes the key in the action's first slot, at every place it occurs. A name
// that is no action stays as written, braces included.
TEST(Hints, TheKeysInForceStandForTheirNames)
{
    ScopedControls keep;
    controls.setDefaults();
    EXPECT_EQ(hintWithKeys("Hold {jump}, then {strike} in the air; {gravity} flips, {pause} pauses"),
              "Hold Space, then Z in the air; Left Ctrl flips, P pauses");
    controls.keys[ACTION_JUMP][0] = KEY_W;
    controls.keys[ACTION_STRIKE][0] = KEY_J;
    EXPECT_EQ(hintWithKeys("{jump} {jump} {strike} {unknown}"), "W W J {unknown}");
}

// Distance is measured from the middle of the hint's column: column 10 gives 10.5 * 16 = 168. Six
// cells away, 96 pixels on either side, still shows the hint; 6.5 cells, 104 pixels, does not. At
// 21 * 16 = 336 both hints are out of reach, 168 and 152 pixels away, while 400 is 88 from column
// 30's middle at 488.
TEST(Hints, TheNearestHintWithinReachShows)
{
    Map map;
    map.hints = {{10, "ten"}, {30, "thirty"}};
    const struct {
        float heroMiddle;
        const char* shown; // null: none
    } cases[] = {
        {10.5f * 16, "ten"},   {(10.5f + 6) * 16, "ten"},  {(10.5f + 6.5f) * 16, nullptr},
        {(10.5f - 6) * 16, "ten"}, {21 * 16, nullptr}, {25 * 16, "thirty"}, {0, nullptr},
    };
    for (const auto& c : cases) {
        const std::string* hint = hintNear(map, c.heroMiddle);
        // The null test comes first, so a missing hint fails the check instead of being
        // dereferenced.
        if (c.shown)
            EXPECT_TRUE(hint && *hint == c.shown) << "hero at " << c.heroMiddle;
        else
            EXPECT_EQ(hint, nullptr) << "hero at " << c.heroMiddle;
    }
}

// Ticks are turned into whole seconds at 30 a second and the rest is dropped, so 29 ticks still
// read 0:00. 30 * 61 ticks are 61 seconds, 1:01: seconds are padded to two digits, minutes are
// not.
TEST(Hud, TheClockReadsMinutesAndSeconds)
{
    EXPECT_EQ(clockText(0), "0:00");
    EXPECT_EQ(clockText(29), "0:00");
    EXPECT_EQ(clockText(30 * 61), "1:01");
    EXPECT_EQ(clockText(30 * 600), "10:00");
}

} // namespace
