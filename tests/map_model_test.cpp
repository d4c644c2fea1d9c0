/*
 * Pins down the basic rules of the level layout: the starting values of the level globals, how a
 * new map derives its columns from the global width, which cells count as solid, and when placing
 * a cell leaves the old one alone. The fixture saves the width before each test body and puts it
 * back afterwards, because one test overwrites it.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/Map.h"
#include "tests/support/AllegroTestEnvironment.h"

namespace {

class MapModelTest : public ::testing::Test {
protected:
    int savedWidth = MAX_LEVEL_WIDTH;
    void TearDown() override { MAX_LEVEL_WIDTH = savedWidth; }
};

// Each test runs in its own process, so the globals still hold their values
// from program start here.
TEST_F(MapModelTest, LevelGlobalsStartAtTheGamesDefaults)
{
    EXPECT_EQ(MAX_LEVEL_WIDTH, 3072);
    EXPECT_EQ(MAX_LEVEL_HEIGHT, 1536);
    EXPECT_EQ(PLAYER_XSTART, 512);
    EXPECT_EQ(PLAYER_YSTART, 752);
}

TEST_F(MapModelTest, NewMapHasOneTileColumnPerSixteenPixelsOfWidth)
{
    const struct {
        int width;
        // The division drops a partial column, so 100 pixels give 6 columns; widths of zero or
        // less give an empty layout.
        size_t columns;
    } cases[] = {{3072, 192}, {1024, 64}, {100, 6}, {16, 1}, {15, 0}, {0, 0}, {-15, 0}, {-32, 0}, {-5000, 0}};
    for (const auto& c : cases) {
        MAX_LEVEL_WIDTH = c.width;
        Map map;
        ASSERT_EQ(map.layout.size(), c.columns) << "width " << c.width;
        for (const auto& column : map.layout)
            ASSERT_EQ(column, std::vector<char>{'_'}) << "width " << c.width;
        EXPECT_FALSE(map.drawGrid);
        EXPECT_FALSE(map.paused);
    }
}

TEST_F(MapModelTest, OnlyTheFourSolidKindsAreTiles)
{
    const std::string solid = "_o>%";
    // The counter is an int because a signed char could never reach 128 to end the loop.
    for (int code = -128; code < 128; ++code) {
        const char c = static_cast<char>(code);
        EXPECT_EQ(is_a_tile(c), solid.find(c) != std::string::npos) << "code " << code;
    }
    for (char c : std::string(".emPfzZxXaAsSrRtTnN "))
        EXPECT_FALSE(is_a_tile(c)) << c;
}

TEST_F(MapModelTest, SafeTilePlaceKeepsASpentStartOfTheSameMonster)
{
    // An old cell survives when its code is exactly 32 below the placed one: 'm' (109) keeps 'M'
    // (77) and '.' (46) keeps 14. The four solid kinds are exempt, so '_' (95) still replaces '?'
    // (63).
    const struct {
        char placed;
        char before;
        char after;
    } cases[] = {
        // The same monster's spent letter stays spent.
        {'z', 'Z', 'Z'}, {'x', 'X', 'X'}, {'a', 'A', 'A'}, {'s', 'S', 'S'},
        {'r', 'R', 'R'}, {'t', 'T', 'T'}, {'n', 'N', 'N'},
        // Anything else is overwritten.
        {'z', 'z', 'z'}, {'z', '.', 'z'}, {'z', '_', 'z'}, {'x', 'Z', 'x'}, {'Z', 'z', 'Z'},
        {'_', 'Z', '_'}, {'_', '?', '_'}, {'_', '_', '_'}, {'o', 'O', 'o'}, {'>', '\x1e', '>'},
        {'%', '\x05', '%'}, {'.', 'z', '.'}, {'e', '_', 'e'}, {'m', 'M', 'M'}, {'e', 'E', 'E'},
        {'.', '\x0e', '\x0e'}, {'P', '0', '0'},
    };
    for (const auto& c : cases) {
        char cell = c.before;
        safe_tile_place(c.placed, cell);
        EXPECT_EQ(cell, c.after) << "placing '" << c.placed << "' on '" << c.before << "'";
    }
}

} // namespace
