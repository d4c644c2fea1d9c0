// The six shipped levels under Levels/, read through Allegro's configuration
// routines as the game's level reader reads them, and checked for what makes
// a level playable: the hero starts on solid ground, there is an end it can
// touch, health boxes, enemies that start where they can act, and a level
// closed at the bottom (falling out sends the hero back to the start) and at
// the top (reversed gravity would otherwise pin the hero to the level's top).
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "level/LevelFile.h"
#include "level/Map.h"
#include "stage/MapMaker.h"
#include "tests/support/AllegroTestEnvironment.h"

namespace {

const char* const kLevelFiles[] = {
    "Levels/rock_1.lvl",      "Levels/rock_2.lvl",  "Levels/classical_1.lvl",
    "Levels/classical_2.lvl", "Levels/trance_1.lvl", "Levels/trance_2.lvl",
};

// The hero's box is the size of data/player/herostand.pcx.
const int kHeroWidth = 40;
const int kHeroHeight = 64;

struct EnemyKind {
    char letter;
    const char* name;
    int width;
    int height;
    bool walksOnFloors;
};

// Boxes are the sizes of the kinds' sizing pictures (the disco ball's is half
// its first explosion frame). Fish and disco balls hang in the air.
const EnemyKind kEnemyKinds[] = {
    {'z', "valkyrie", 48, 64, true},  {'x', "oboeist", 40, 64, true},   {'a', "spitfire", 40, 40, true},
    {'s', "sparkler", 32, 48, false}, {'r', "fish", 48, 32, false},      {'t', "disco ball", 48, 48, false},
    {'n', "health monster", 48, 40, true},
};

bool isSolid(char c) { return c == '_' || c == 'o' || c == '>' || c == '%'; }

struct LevelFile {
    std::string path;
    int width = -1;  // "WIDTH": number of columns
    int pixelWidth = -1;
    int pixelHeight = -1;
    int xStart = 0;
    int yStart = 0;
    std::vector<std::string> columns;  // bottom row first, "" for a missing key

    int rows() const { return pixelHeight / CELL_SIZE; }

    // Cells outside the stored grid read as empty, as the game grows its
    // layout with "." when an actor reaches them.
    char cell(int col, int row) const {
        if (col < 0 || row < 0 || col >= static_cast<int>(columns.size()))
            return CELL_EMPTY;
        const std::string& column = columns[col];
        return row < static_cast<int>(column.size()) ? column[row] : CELL_EMPTY;
    }

    // Does any cell of the pixel rectangle [x, x + w) x [yFeet - h, yFeet) hold
    // a solid cell?
    bool boxHitsSolid(int x, int yFeet, int w, int h) const {
        const int bottomRow = (pixelHeight - yFeet) / CELL_SIZE;
        const int topRow = (pixelHeight - yFeet + h - 1) / CELL_SIZE;
        for (int col = x / CELL_SIZE; col <= (x + w - 1) / CELL_SIZE; ++col)
            for (int row = bottomRow; row <= topRow; ++row)
                if (isSolid(cell(col, row)))
                    return true;
        return false;
    }

    // The tile collision lands an actor only on a floor under its interior
    // columns: all the columns its box reaches but the first and the last.
    bool standsOnFloor(int x, int yFeet, int w) const {
        if ((pixelHeight - yFeet) % CELL_SIZE != 0)
            return false;
        const int row = (pixelHeight - yFeet) / CELL_SIZE;
        for (int col = x / CELL_SIZE + 1; col < (x + w) / CELL_SIZE; ++col)
            if (row > 0 && isSolid(cell(col, row - 1)))
                return true;
        return false;
    }

    int count(char c) const {
        int n = 0;
        for (const std::string& column : columns)
            for (char cell : column)
                n += cell == c;
        return n;
    }
};

std::string columnKey(int col) {
    char key[16];
    std::snprintf(key, sizeof key, "c%x", static_cast<unsigned>(col));
    return key;
}

LevelFile readLevelFile(const std::string& path) {
    LevelFile level;
    level.path = path;
    set_config_file(repoPath(path).c_str());
    level.width = get_config_int("LevelLayout", "WIDTH", -1);
    level.pixelWidth = get_config_int("LevelLayout", "MAX_LEVEL_WIDTH", -1);
    level.pixelHeight = get_config_int("LevelLayout", "MAX_LEVEL_HEIGHT", -1);
    level.xStart = get_config_int("LevelLayout", "PLAYER_XSTART", -1);
    level.yStart = get_config_int("LevelLayout", "PLAYER_YSTART", -1);
    for (int col = 0; col < level.width; ++col) {
        const char* text = get_config_string("LevelLayout", columnKey(col).c_str(), "");
        level.columns.push_back(text);
    }
    set_config_file("");
    return level;
}

const std::vector<LevelFile>& shippedLevels() {
    static const std::vector<LevelFile> levels = [] {
        std::vector<LevelFile> all;
        for (const char* file : kLevelFiles)
            all.push_back(readLevelFile(file));
        return all;
    }();
    return levels;
}

class ShippedLevel : public ::testing::TestWithParam<int> {
protected:
    const LevelFile& level() const { return shippedLevels()[GetParam()]; }
};

TEST_P(ShippedLevel, SizeIsWithinTheGamesRangeAndMatchesItsColumns) {
    const LevelFile& l = level();
    ASSERT_GT(l.width, 0) << l.path << ": no WIDTH";
    EXPECT_GE(l.pixelWidth, 3072) << l.path;
    EXPECT_LE(l.pixelWidth, 40000) << l.path;
    EXPECT_GE(l.pixelHeight, 768) << l.path;
    EXPECT_LE(l.pixelHeight, 4096) << l.path;
    EXPECT_EQ(l.pixelWidth, l.width * CELL_SIZE) << l.path;
    EXPECT_EQ(l.pixelHeight % CELL_SIZE, 0) << l.path;
}

// A missing or empty column key reads as the default column "fts", which
// would spawn a disco ball and a sparkler at the bottom of the level.
TEST_P(ShippedLevel, EveryColumnIsStoredFullHeightWithKnownCells) {
    const LevelFile& l = level();
    const std::string known = "_o>%em.zxasrtn|";
    for (int col = 0; col < l.width; ++col) {
        const std::string& column = l.columns[col];
        ASSERT_EQ(static_cast<int>(column.size()), l.rows()) << l.path << ": column " << col;
        for (int row = 0; row < l.rows(); ++row)
            ASSERT_NE(known.find(column[row]), std::string::npos)
                << l.path << ": column " << col << " row " << row << " holds '" << column[row] << "'";
    }
}

TEST_P(ShippedLevel, HeroStartsInFreeSpaceOnSolidGround) {
    const LevelFile& l = level();
    EXPECT_GE(l.xStart, 0) << l.path;
    EXPECT_LE(l.xStart + kHeroWidth, l.pixelWidth) << l.path;
    EXPECT_GE(l.yStart - kHeroHeight, 0) << l.path;
    EXPECT_LE(l.yStart, l.pixelHeight) << l.path;
    EXPECT_FALSE(l.boxHitsSolid(l.xStart, l.yStart, kHeroWidth, kHeroHeight))
        << l.path << ": the hero's box at the start overlaps a solid cell";
    EXPECT_TRUE(l.standsOnFloor(l.xStart, l.yStart, kHeroWidth))
        << l.path << ": no floor under the hero's interior columns at the start";
}

// The hero touches a level end cell with the columns and rows its box covers;
// a column of end cells four high standing on the floor is sure to be touched
// by a hero walking into it.
TEST_P(ShippedLevel, HasAnEndColumnStandingOnTheFloor) {
    const LevelFile& l = level();
    bool found = false;
    for (int col = 0; col < l.width && !found; ++col)
        for (int row = 1; row < l.rows() && !found; ++row) {
            if (l.cell(col, row) != CELL_END || !isSolid(l.cell(col, row - 1)))
                continue;
            int height = 0;
            while (l.cell(col, row + height) == CELL_END)
                ++height;
            found = height >= 4;
        }
    EXPECT_TRUE(found) << l.path << ": no column of four end cells standing on solid ground";
}

// The exit gate, the same in every level, top row first: an archway of tiles
// over the end column; the hero walks in under its left post, its right post
// stands on the floor.
const char* const kExitGate[] = {
    "______________", "______________", "____......____", "___........___", "___....e...___",
    ".......e...___", ".......e...___", ".......e...___", ".......e...___", ".......e...___",
};
const int kExitGateEndColumn = 7;

bool exitGateAround(const LevelFile& l, int endCol, int endRow)
{
    const int rows = sizeof kExitGate / sizeof kExitGate[0];
    const int left = endCol - kExitGateEndColumn;
    const int top = endRow + rows - 1;
    for (int index = 0; index < rows; ++index)
        for (int offset = 0; kExitGate[index][offset]; ++offset)
            if (l.cell(left + offset, top - index) != kExitGate[index][offset])
                return false;
    return true;
}

// A player sees where the level ends: every end cell belongs to an end column
// standing on the floor inside the exit gate.
TEST_P(ShippedLevel, EveryEndCellIsInsideTheExitGate) {
    const LevelFile& l = level();
    for (int col = 0; col < l.width; ++col)
        for (int row = 1; row < l.rows(); ++row) {
            if (l.cell(col, row) != CELL_END)
                continue;
            int bottom = row;
            while (l.cell(col, bottom - 1) == CELL_END)
                --bottom;
            EXPECT_TRUE(isSolid(l.cell(col, bottom - 1)) && exitGateAround(l, col, bottom))
                << l.path << ": the end cell at column " << col << " row " << row << " is not inside an exit gate";
        }
}

TEST_P(ShippedLevel, HasHealthBoxes) { EXPECT_GE(level().count(CELL_HEALTH), 2) << level().path; }

TEST_P(ShippedLevel, IsClosedAtTheBottomAndTheTop) {
    const LevelFile& l = level();
    for (int col = 0; col < l.width; ++col) {
        EXPECT_TRUE(isSolid(l.cell(col, 0))) << l.path << ": open bottom at column " << col;
        EXPECT_TRUE(isSolid(l.cell(col, l.rows() - 1))) << l.path << ": open top at column " << col;
    }
}

// An enemy is created with its left edge at its start cell's left edge and its
// feet on the cell's bottom edge: there its box must be free, and the kinds
// that walk or jump need a floor under their interior columns.
TEST_P(ShippedLevel, EnemiesStartInFreeSpaceAndWalkersOnAFloor) {
    const LevelFile& l = level();
    for (const EnemyKind& kind : kEnemyKinds)
        for (int col = 0; col < l.width; ++col)
            for (int row = 0; row < l.rows(); ++row) {
                if (l.cell(col, row) != kind.letter)
                    continue;
                const int x = col * CELL_SIZE;
                const int y = l.pixelHeight - row * CELL_SIZE;
                EXPECT_FALSE(l.boxHitsSolid(x, y, kind.width, kind.height))
                    << l.path << ": " << kind.name << " at column " << col << " row " << row << " starts in a wall";
                if (kind.walksOnFloors) {
                    EXPECT_TRUE(l.standsOnFloor(x, y, kind.width))
                        << l.path << ": " << kind.name << " at column " << col << " row " << row << " has no floor";
                }
            }
}

// The game's own reader gives the same level: the sizes, the start and every
// cell in its place.
TEST_P(ShippedLevel, GameReaderGivesTheSameLevel) {
    const LevelFile& l = level();
    MapMaker maker;
    Map map;
    ::testing::internal::CaptureStdout();  // the reader traces every column it reads
    maker.loadMap(repoPath(l.path), map);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(MAX_LEVEL_WIDTH, l.pixelWidth);
    EXPECT_EQ(MAX_LEVEL_HEIGHT, l.pixelHeight);
    EXPECT_EQ(PLAYER_XSTART, l.xStart);
    EXPECT_EQ(PLAYER_YSTART, l.yStart);
    ASSERT_EQ(static_cast<int>(map.layout.size()), l.width);
    for (int col = 0; col < l.width; ++col)
        ASSERT_EQ(std::string(map.layout[col].begin(), map.layout[col].end()), l.columns[col])
            << l.path << ": column " << col;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(0, 6), [](const auto& info) {
    std::string name = kLevelFiles[info.param];
    name = name.substr(name.find('/') + 1);
    return name.substr(0, name.find('.'));
});

TEST(ShippedLevels, EveryEnemyKindAppearsSomewhere) {
    for (const EnemyKind& kind : kEnemyKinds) {
        int total = 0;
        for (const LevelFile& l : shippedLevels())
            total += l.count(kind.letter);
        EXPECT_GT(total, 0) << "no " << kind.name << " in any level";
    }
}

// The first rock level introduces the game gently; the last trance level is
// the hardest. Enemy numbers are the plainest measure of that.
TEST(ShippedLevels, FirstLevelHasFewestEnemiesAndLastTheMost) {
    std::vector<int> enemies;
    for (const LevelFile& l : shippedLevels()) {
        int n = 0;
        for (const EnemyKind& kind : kEnemyKinds)
            n += l.count(kind.letter);
        enemies.push_back(n);
    }
    for (size_t i = 1; i + 1 < enemies.size(); ++i) {
        EXPECT_LT(enemies.front(), enemies[i]) << kLevelFiles[i];
        EXPECT_GT(enemies.back(), enemies[i]) << kLevelFiles[i];
    }
}

// Every shipped level has its name, hints, and checkpoints no further apart
// than a player covers in 20 seconds at full run (15 pixels a tick, 30 ticks
// a second): 9000 pixels, 562 columns.
TEST(ShippedLevelsTeach, EachHasANameHintsAndCheckpointsAlongTheWay)
{
    for (const char* name : {"rock_1", "rock_2", "classical_1", "classical_2", "trance_1", "trance_2"}) {
        SCOPED_TRACE(name);
        Map map;
        readLevelFile(repoPath(std::string("Levels/") + name + ".lvl"), map, [](int, int) { return true; });
        EXPECT_FALSE(map.title.empty());
        EXPECT_GE(map.hints.size(), 2u);
        std::vector<int> columns;
        for (size_t col = 0; col < map.layout.size(); ++col)
            for (char cell : map.layout[col])
                if (cell == CELL_CHECKPOINT)
                    columns.push_back(static_cast<int>(col));
        ASSERT_FALSE(columns.empty());
        columns.push_back(map.firstColumnHolding(CELL_END));
        int previous = 0;
        for (int col : columns) {
            EXPECT_LE(col - previous, 562) << "from column " << previous << " to " << col;
            previous = col;
        }
    }
}

}  // namespace
