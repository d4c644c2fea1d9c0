// Level drawing: autotiling, the pictures of the cells, layout growth and the
// spawning of enemies as their start positions come into view.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "enemies/DiscoBall.h"
#include "enemies/Fish.h"
#include "enemies/MonsterHealth.h"
#include "enemies/Oboeist.h"
#include "enemies/Sparkler.h"
#include "enemies/Spitfire.h"
#include "enemies/Valkyrie.h"
#include "gfx/ImagePool.h"
#include "level/Autotile.h"
#include "level/Map.h"
#include "level/TileSpriteCache.h"
#include "platform/ScreenBitmaps.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "world/GameState.h"

namespace {

// A layout drawn as text, top row first. A space is a cell the column does not
// store: columns end at their first space from the bottom up.
std::vector<std::vector<char>> layoutFromRows(const std::vector<std::string>& topFirst)
{
    size_t width = 0;
    for (const std::string& row : topFirst)
        width = std::max(width, row.size());
    std::vector<std::vector<char>> columns(width);
    for (size_t col = 0; col < width; ++col) {
        // Walks from the last text row upwards, so index 0 of a column is the level's bottom row.
        // The test i-- > 0 lets the unsigned counter stop after row 0 without wrapping. For {" .",
        // "__"} column 0 becomes {'_'} and column 1 becomes {'_', '.'}.
        for (size_t i = topFirst.size(); i-- > 0;) {
            const std::string& row = topFirst[i];
            if (col >= row.size() || row[col] == ' ')
                break;
            columns[col].push_back(row[col]);
        }
    }
    return columns;
}

// The piece at each of the 16 positions of a tile with tiles on all sides. Positions run row by
// row, four to a row, so position p holds 10 * (p / 4) + p % 4; position 6, for instance, holds
// 12.
const int INTERIOR[16] = {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};

// Joins the pieces into one string, with a slash after every fourth except the last, so that a
// failed comparison prints both whole patterns instead of a single differing number.
std::string piecesText(const int* pieces)
{
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += std::to_string(pieces[i]) + (i % 4 == 3 ? (i == 15 ? "" : " / ") : ", ");
    return text;
}

TEST(Autotiling, PiecesFollowTheNeighbourhood)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows; // top row first
        // The cell to examine. The row counts from the bottom although the text is written top
        // first, so in {"..", "_."} the tile is at column 0, row 0.
        int col, row;
        std::map<int, int> changed; // position -> piece, against the interior pattern
    };
    // A missing neighbour changes the four positions along its side: 0, 4, 8 and 12 on the left, 0
    // to 3 at the top. A diagonal neighbour matters only when both sides next to it are tiles, and
    // then only the corner position changes. That is why "top left inner" lists one change, while
    // "top left side only" lists the same changes as "top edge".
    const Case cases[] = {
        {"single tile", {"...", "._.", "..."}, 1, 1,
         {{0, 6}, {1, 8}, {2, 18}, {3, 16}, {4, 39}, {7, 28}, {8, 29}, {11, 38},
          {12, 36}, {13, 19}, {14, 9}, {15, 26}}},
        {"interior", {"___", "___", "___"}, 1, 1, {}},
        {"left edge", {"___", ".__", "___"}, 1, 1, {{0, 5}, {4, 39}, {8, 29}, {12, 35}}},
        {"right edge", {"___", "__.", "___"}, 1, 1, {{3, 15}, {7, 28}, {11, 38}, {15, 25}}},
        {"top edge", {"_._", "___", "___"}, 1, 1, {{0, 4}, {1, 8}, {2, 18}, {3, 14}}},
        {"bottom edge", {"___", "___", "_._"}, 1, 1, {{12, 34}, {13, 19}, {14, 9}, {15, 24}}},
        // Top left corner: inner, side only, vertical only, neither.
        {"top left inner", {".__", "___", "___"}, 1, 1, {{0, 7}}},
        {"top left side only", {".._", "___", "___"}, 1, 1, {{0, 4}, {1, 8}, {2, 18}, {3, 14}}},
        {"top left vertical only", {"._.", ".__", "___"}, 1, 1, {{0, 5}, {3, 17}, {4, 39}, {8, 29}, {12, 35}}},
        {"top left neither", {"_._", ".__", "___"}, 1, 1,
         {{0, 6}, {1, 8}, {2, 18}, {3, 14}, {4, 39}, {8, 29}, {12, 35}}},
        // Top right corner.
        {"top right inner", {"__.", "___", "___"}, 1, 1, {{3, 17}}},
        {"top right side only", {"_..", "___", "___"}, 1, 1, {{0, 4}, {1, 8}, {2, 18}, {3, 14}}},
        {"top right vertical only", {"._.", "__.", "___"}, 1, 1, {{0, 7}, {3, 15}, {7, 28}, {11, 38}, {15, 25}}},
        {"top right neither", {"_._", "__.", "___"}, 1, 1,
         {{0, 4}, {1, 8}, {2, 18}, {3, 16}, {7, 28}, {11, 38}, {15, 25}}},
        // Bottom left corner.
        {"bottom left inner", {"___", "___", ".__"}, 1, 1, {{12, 37}}},
        {"bottom left side only", {"___", "___", ".._"}, 1, 1, {{12, 34}, {13, 19}, {14, 9}, {15, 24}}},
        {"bottom left vertical only", {"___", ".__", "._."}, 1, 1, {{0, 5}, {4, 39}, {8, 29}, {12, 35}, {15, 27}}},
        {"bottom left neither", {"___", ".__", "_._"}, 1, 1,
         {{0, 5}, {4, 39}, {8, 29}, {12, 36}, {13, 19}, {14, 9}, {15, 24}}},
        // Bottom right corner.
        {"bottom right inner", {"___", "___", "__."}, 1, 1, {{15, 27}}},
        {"bottom right side only", {"___", "___", "_.."}, 1, 1, {{12, 34}, {13, 19}, {14, 9}, {15, 24}}},
        {"bottom right vertical only", {"___", "__.", "._."}, 1, 1, {{3, 15}, {7, 28}, {11, 38}, {12, 37}, {15, 25}}},
        {"bottom right neither", {"___", "__.", "_._"}, 1, 1,
         {{3, 15}, {7, 28}, {11, 38}, {12, 34}, {13, 19}, {14, 9}, {15, 26}}},
        // Outside the stored layout counts as tile.
        {"alone in a one-cell level", {"_"}, 0, 0, {}},
        {"column 0 and row 0 show no left or bottom edge", {"..", "_."}, 0, 0,
         {{1, 8}, {2, 18}, {3, 16}, {7, 28}, {11, 38}, {15, 25}, {0, 4}}},
        {"above a short column counts as tile", {" .", "__"}, 0, 0, {{3, 17}}},
        {"beyond the last column counts as tile", {" .", "__"}, 1, 0, {{0, 4}, {1, 8}, {2, 18}, {3, 14}}},
        // Only "_" joins up: other solid cells leave the edge showing.
        {"spikes, invisible tile and kill block around", {"...", "o_>", ".%."}, 1, 1,
         {{0, 6}, {1, 8}, {2, 18}, {3, 16}, {4, 39}, {7, 28}, {8, 29}, {11, 38},
          {12, 36}, {13, 19}, {14, 9}, {15, 26}}},
        {"monster letters and health boxes do not join", {"zmx", "e_n", "aPr"}, 1, 1,
         {{0, 6}, {1, 8}, {2, 18}, {3, 16}, {4, 39}, {7, 28}, {8, 29}, {11, 38},
          {12, 36}, {13, 19}, {14, 9}, {15, 26}}},
    };
    for (const Case& c : cases) {
        Map map;
        // Replaces the columns the constructor made from the global width, so the edges of the
        // level are those of the small text layout.
        map.layout = layoutFromRows(c.rows);
        int expected[16];
        for (int i = 0; i < 16; ++i)
            expected[i] = INTERIOR[i];
        // Starts from the full interior pattern and overwrites only the listed positions, so a
        // position that changes without being listed fails the case too.
        for (const auto& change : c.changed)
            expected[change.first] = change.second;
        int pieces[16];
        autotilePieces(map, c.col, c.row, pieces);
        EXPECT_EQ(piecesText(pieces), piecesText(expected)) << c.what;
    }
}

// The drawing reads the neighbours a column at a time: on random layouts with
// columns of every length (none at all included), and views starting below
// the level's bottom, each cell's pattern is the one read cell by cell.
TEST(Autotiling, NeighboursReadByColumnEqualThoseReadByCell)
{
    // A fixed seed repeats the same sequence of layouts on each run with the same C library, so a
    // failing layout number can be reproduced.
    srand(31);
    for (int layoutNumber = 0; layoutNumber < 40; ++layoutNumber) {
        Map map;
        map.layout.resize(rand() % 12);
        for (auto& column : map.layout) {
            column.resize(rand() % 24);
            for (char& cell : column)
                cell = rand() % 3 ? CELL_TILE : (rand() % 2 ? CELL_EMPTY : CELL_SPIKES);
        }
        // The first row ranges from -3 to 4 and the number of rows from 3 to 32, which fits the
        // 64-bit masks. Columns hold at most 23 cells, so many views also reach above their top.
        const int firstRow = rand() % 8 - 3;
        const int rows = 3 + rand() % 30;
        // Starts two columns left of the layout and ends two past it, so that the column itself
        // and its neighbours are also read where nothing is stored.
        for (int col = -2; col < static_cast<int>(map.layout.size()) + 2; ++col) {
            const std::uint64_t left = joinedRows(map, col - 1, firstRow, rows);
            const std::uint64_t middle = joinedRows(map, col, firstRow, rows);
            const std::uint64_t right = joinedRows(map, col + 1, firstRow, rows);
            // The index i counts from firstRow, not from the level's bottom. The first and last
            // rows are left out because a pattern needs the row below and the row above; with 3
            // rows only i = 1 is compared.
            for (int i = 1; i < rows - 1; ++i)
                ASSERT_EQ(neighbourPatternOfRows(left, middle, right, i), neighbourPattern(map, col, firstRow + i))
                    << "layout " << layoutNumber << ", column " << col << ", row " << firstRow + i;
        }
    }
}

// ---------------------------------------------------------------------------

const int W = 1024, H = 768;

// Gives each test a fresh game state, known level globals and a cleared db. Tests put pictures
// into the shared image pool through the helpers, which also record the names, and TearDown uses
// that list to take them out again.
class MapDrawTest : public ::testing::Test {
protected:
    GameState* state = nullptr;
    std::vector<std::string> addedImages;

    void SetUp() override
    {
        resetInput();
        MAX_LEVEL_WIDTH = 3072;
        MAX_LEVEL_HEIGHT = 1536;
        g_levType = 0;
        g_levelEdit = 0;
        state = new GameState();
        // Overwrites what an earlier test drew, so a cell that the code under test fails to paint
        // cannot pass on old pixels.
        clear_to_color(db, makecol(40, 80, 120));
    }
    void TearDown() override
    {
        // The enemies spawned by drawing are freed here, and the list is cleared before the state
        // is deleted so that it holds no dangling pointers at that moment.
        for (BasicEnemy* e : state->enemies)
            delete e;
        state->enemies.clear();
        delete state;
        // Looks each name up again rather than keeping a pointer, so a name that is already gone
        // from the pool, or was recorded twice, is skipped and not destroyed a second time.
        for (const std::string& name : addedImages) {
            auto it = imagePool.images.find(name);
            if (it != imagePool.images.end()) {
                if (it->second)
                    destroy_bitmap(it->second);
                imagePool.images.erase(it);
            }
        }
        addedImages.clear();
        g_levelEdit = 0;
        resetInput();
    }

    // A picture in the pool under `name`, every pixel a colour of its position.
    BITMAP* addPicture(const std::string& name, int w, int h, int seed)
    {
        BITMAP* bmp = create_bitmap(w, h);
        // Red steps by 7 per column and green by 5 per row. Both are odd, so before packing into
        // the screen's colour depth the values repeat only after 256 pixels, and a square copied
        // from a wrong offset shows up. The | 8 keeps blue at 8 or more, so no pixel is pure
        // black, which the grid test uses as its line colour.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                putpixel(bmp, x, y, makecol((x * 7 + seed * 50) & 255, (y * 5 + seed * 30) & 255, ((x + y + seed) & 255) | 8));
        imagePool.images[name] = bmp;
        addedImages.push_back(name);
        return bmp;
    }

    BITMAP* addSolid(const std::string& name, int w, int h, int colour)
    {
        BITMAP* bmp = create_bitmap(w, h);
        clear_to_color(bmp, colour);
        imagePool.images[name] = bmp;
        // Must accompany each insertion into the pool; TearDown frees only the pictures named in
        // this list.
        addedImages.push_back(name);
        return bmp;
    }

    // The 16 x 16 square of db at (x, y) equals the picture's square at (px, py).
    ::testing::AssertionResult squareShows(int x, int y, BITMAP* picture, int px, int py)
    {
        // Returns at the first difference, so a failure names one pixel instead of up to 256. Both
        // squares must lie inside their bitmaps: Allegro's getpixel gives -1 outside, and two
        // outside pixels would compare equal.
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i)
                if (getpixel(db, x + i, y + j) != getpixel(picture, px + i, py + j))
                    return ::testing::AssertionFailure()
                           << "pixel (" << x + i << ", " << y + j << ") differs from the picture's ("
                           << px + i << ", " << py + j << ")";
        return ::testing::AssertionSuccess();
    }
};

int cellLeft(int col) { return 16 * col; }
// Rows count upwards while y grows downwards. With a height of 1536, row 0 starts at y 1520 and
// row 40 at y 880. The height is read at each call, so it must be set first.
int cellTop(int row) { return MAX_LEVEL_HEIGHT - 16 * (row + 1); }

TEST_F(MapDrawTest, ViewRangeFollowsTheCamera)
{
    Map map;
    state->cameraX = 100;
    state->cameraY = 300;
    map.bringOnView(*state);
    EXPECT_EQ(g_l, 100 / 16);
    EXPECT_EQ(g_r, (100 + W) / 16 + 1);
    EXPECT_EQ(g_t, (1536 - 300 - H) / 16);
    EXPECT_EQ(g_b, (1536 - 300) / 16 + 1);
}

TEST_F(MapDrawTest, LayoutGrowsAsTheViewMovesRight)
{
    Map map;
    map.layout = layoutFromRows({"__________"}); // ten columns of one tile
    state->cameraX = 0;
    state->cameraY = 1536 - H;
    map.bringOnView(*state);
    ASSERT_EQ(map.layout.size(), 65u);
    for (int col = 0; col < 65; ++col) {
        ASSERT_EQ(map.layout[col].size(), 49u) << "column " << col;
        EXPECT_EQ(map.layout[col][1], '.');
    }
    EXPECT_EQ(map.layout[3][0], '_');
    EXPECT_EQ(map.layout[40][0], '.');

    state->cameraX = 2048;
    map.bringOnView(*state);
    ASSERT_EQ(map.layout.size(), 193u);
    EXPECT_EQ(map.layout[100].size(), 0u) << "columns skipped over are appended empty";
    EXPECT_EQ(map.layout[128].size(), 49u);
    EXPECT_EQ(map.layout[192].size(), 49u);
    EXPECT_EQ(map.layout[150][48], '.');
}

TEST_F(MapDrawTest, EachStartPositionSpawnsOnceInViewOrder)
{
    Map map;
    map.layout.assign(200, std::vector<char>(60, '.'));
    map.layout[2][0] = 'z';
    map.layout[2][3] = 'x';
    map.layout[1][5] = 'a';
    map.layout[70][0] = 'n'; // right of the first view
    map.layout[5][60 - 1] = 's'; // above the first view
    state->cameraX = 0;
    state->cameraY = 1536 - H;
    map.bringOnView(*state);

    ASSERT_EQ(state->enemies.size(), 3u);
    EXPECT_EQ(typeid(*state->enemies[0]), typeid(Spitfire));
    EXPECT_EQ(typeid(*state->enemies[1]), typeid(Valkyrie));
    EXPECT_EQ(typeid(*state->enemies[2]), typeid(Oboeist));
    EXPECT_FLOAT_EQ(state->enemies[0]->x, 16);
    EXPECT_FLOAT_EQ(state->enemies[0]->y, 1536 - 80);
    EXPECT_FLOAT_EQ(state->enemies[1]->x, 32);
    EXPECT_FLOAT_EQ(state->enemies[1]->y, 1536);
    EXPECT_FLOAT_EQ(state->enemies[2]->x, 32);
    EXPECT_FLOAT_EQ(state->enemies[2]->y, 1536 - 48);
    EXPECT_EQ(map.layout[2][0], 'Z');
    EXPECT_EQ(map.layout[2][3], 'X');
    EXPECT_EQ(map.layout[1][5], 'A');
    EXPECT_EQ(map.layout[70][0], 'n');
    EXPECT_EQ(map.layout[5][59], 's');

    map.bringOnView(*state);
    EXPECT_EQ(state->enemies.size(), 3u) << "a spent start position spawns nothing";

    state->cameraX = 1024;
    map.bringOnView(*state);
    ASSERT_EQ(state->enemies.size(), 4u);
    EXPECT_EQ(typeid(*state->enemies[3]), typeid(MonsterHealth));
    EXPECT_FLOAT_EQ(state->enemies[3]->x, 70 * 16);
    EXPECT_EQ(map.layout[70][0], 'N');

    state->cameraX = 0;
    map.bringOnView(*state);
    state->cameraY = 0; // the top of the level: row 59 comes into view
    map.bringOnView(*state);
    ASSERT_EQ(state->enemies.size(), 5u);
    EXPECT_EQ(typeid(*state->enemies[4]), typeid(Sparkler));
    EXPECT_FLOAT_EQ(state->enemies[4]->y, 1536 - 16 * 59);
    state->cameraY = 1536 - H;
    map.bringOnView(*state);
    EXPECT_EQ(state->enemies.size(), 5u);
}

TEST_F(MapDrawTest, EveryMonsterLetterMakesItsKind)
{
    const struct {
        char letter;
        const std::type_info& kind;
    } kinds[] = {
        {'z', typeid(Valkyrie)}, {'x', typeid(Oboeist)}, {'a', typeid(Spitfire)}, {'s', typeid(Sparkler)},
        {'r', typeid(Fish)},     {'t', typeid(DiscoBall)}, {'n', typeid(MonsterHealth)},
    };
    Map map;
    map.layout.assign(70, std::vector<char>(49, '.'));
    for (int i = 0; i < 7; ++i)
        map.layout[3 * i][2] = kinds[i].letter;
    map.layout[30][2] = 'Z'; // spent letters, "P" and unknown letters make nothing
    map.layout[31][2] = 'P';
    map.layout[32][2] = 'q';
    state->cameraY = 1536 - H;
    map.bringOnView(*state);
    ASSERT_EQ(state->enemies.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(typeid(*state->enemies[i]), kinds[i].kind) << kinds[i].letter;
        EXPECT_FLOAT_EQ(state->enemies[i]->x, 48 * i) << kinds[i].letter;
        EXPECT_FLOAT_EQ(state->enemies[i]->y, 1536 - 32) << kinds[i].letter;
        EXPECT_EQ(map.layout[3 * i][2], kinds[i].letter - 32);
    }
}

TEST_F(MapDrawTest, SpawningHappensInEditModeToo)
{
    g_levelEdit = 1;
    Map map;
    map.layout.assign(70, std::vector<char>(49, '.'));
    map.layout[4][4] = 'r';
    state->cameraY = 1536 - H;
    map.bringOnView(*state);
    ASSERT_EQ(state->enemies.size(), 1u);
    EXPECT_EQ(typeid(*state->enemies[0]), typeid(Fish));
}

TEST_F(MapDrawTest, BackgroundIsFixedToTheScreen)
{
    for (int theme : {0, 1, 2}) {
        BITMAP* rock = addPicture("bg-r", W, H, 1);
        BITMAP* trance = addPicture("bg-t", W, H, 2);
        BITMAP* classical = addPicture("bg-c", W, H, 3);
        // All three pictures are in the pool in each round, so choosing the wrong one shows
        // different pixels instead of a missing image.
        BITMAP* expected = theme == 0 ? rock : theme == 1 ? trance : classical;
        g_levType = theme;
        Map map;
        map.layout.assign(200, std::vector<char>(96, '.'));
        // Neither offset is a multiple of 16, so a background aligned to the cells instead of the
        // camera would not match. db is addressed in level coordinates, and the picture in level
        // coordinates minus the camera.
        state->cameraX = 100;
        state->cameraY = 301;
        map.draw(*state);
        // The cell at column 10, row 40 lies at (160, 1536 - 656) in the
        // level, on the screen at (60, 579).
        EXPECT_TRUE(squareShows(cellLeft(10), cellTop(40), expected, cellLeft(10) - 100, cellTop(40) - 301))
            << "theme " << theme;
        EXPECT_TRUE(squareShows(cellLeft(7), cellTop(48), expected, cellLeft(7) - 100, cellTop(48) - 301))
            << "theme " << theme;
        // Run by hand so that each theme gets a new state and newly made pictures. SetUp comes
        // last in the round, so the framework's own TearDown after the final theme again has
        // something to undo.
        TearDown();
        SetUp();
    }
}

TEST_F(MapDrawTest, BlockPicturesAndEditModePictures)
{
    BITMAP* background = addPicture("bg-r", W, H, 1);
    // Larger than a cell; the check covers the 16 x 16 pixels at the cell's place, which must show
    // the picture's top left part.
    BITMAP* kill = addPicture("kill_block", 20, 20, 4);
    BITMAP* spikes = addPicture("spikes", 16, 16, 5);
    BITMAP* invisible = addPicture("invisible", 16, 16, 6);
    BITMAP* ending = addPicture("ending", 32, 16, 7);
    Map map;
    map.layout.assign(70, std::vector<char>(49, '.'));
    map.layout[3][2] = '%';
    map.layout[4][2] = '>';
    map.layout[5][2] = 'o';
    map.layout[6][2] = 'e';
    state->cameraY = 1536 - H;
    map.draw(*state);
    EXPECT_TRUE(squareShows(cellLeft(3), cellTop(2), kill, 0, 0));
    EXPECT_TRUE(squareShows(cellLeft(4), cellTop(2), spikes, 0, 0));
    EXPECT_TRUE(squareShows(cellLeft(5), cellTop(2), background, cellLeft(5), cellTop(2) - (1536 - H)))
        << "an invisible tile looks like background while playing";
    EXPECT_TRUE(squareShows(cellLeft(6), cellTop(2), background, cellLeft(6), cellTop(2) - (1536 - H)))
        << "the level end looks like background while playing";

    // The second draw goes over the first frame without clearing db, so the edit pictures have to
    // replace the background already painted in those cells.
    g_levelEdit = 1;
    map.draw(*state);
    EXPECT_TRUE(squareShows(cellLeft(5), cellTop(2), invisible, 0, 0));
    EXPECT_TRUE(squareShows(cellLeft(6), cellTop(2), ending, 0, 0));
    EXPECT_TRUE(squareShows(cellLeft(4), cellTop(2), spikes, 0, 0));
}

// A spike cell beside open space shows teeth on that side (it hurts from
// there); beside rock it shows none. The end's top left cell has a sign over
// it, on the cells above, while the end itself stays background.
TEST_F(MapDrawTest, SpikedSidesAndTheExitSign)
{
    BITMAP* background = addPicture("bg-r", W, H, 1);
    addPicture("spikes", 16, 16, 5);
    Map map;
    map.layout.assign(70, std::vector<char>(49, '.'));
    map.layout[10][2] = '>';   // open on both sides
    map.layout[20][2] = '>';
    map.layout[21][2] = '_';   // rock on its right
    for (int row = 2; row < 5; ++row)
        map.layout[40][row] = 'e';
    state->cameraY = 1536 - H;
    map.draw(*state);
    const auto shows = [&](int col, int row) {
        return squareShows(cellLeft(col), cellTop(row), background, cellLeft(col), cellTop(row) - (1536 - H));
    };
    EXPECT_FALSE(shows(9, 2)) << "teeth reach into the open cell left of the spikes";
    EXPECT_FALSE(shows(11, 2)) << "and right of them";
    EXPECT_FALSE(shows(19, 2));
    EXPECT_TRUE(shows(40, 2)) << "the end is background";
    EXPECT_FALSE(shows(41, 6)) << "the sign stands over the end's top cell";
    EXPECT_TRUE(shows(45, 6)) << "and no further";
}

TEST_F(MapDrawTest, HealthBoxIsDrawnUpAndLeftOfItsCell)
{
    // A plain blue background cannot match the red of the cross by chance, which the check for
    // pixels outside the cross depends on.
    addSolid("bg-r", W, H, makecol(0, 0, 200));
    BITMAP* medical = create_bitmap(16, 16);
    clear_to_color(medical, makecol(255, 0, 255)); // transparent...
    rectfill(medical, 2, 3, 9, 12, makecol(200, 10, 10)); // ...but for a red cross
    imagePool.images["medical"] = medical;
    addedImages.push_back("medical");
    Map map;
    map.layout.assign(70, std::vector<char>(49, '.'));
    // In the middle, in the bottom row and in the first column.
    const int boxes[][2] = {{10, 10}, {20, 0}, {0, 30}};
    for (const auto& b : boxes)
        map.layout[b[0]][b[1]] = 'm';
    state->cameraY = 1536 - H;
    map.draw(*state);
    const int red = makecol(200, 10, 10);
    for (const auto& b : boxes) {
        const int left = cellLeft(b[0]) - 8, top = cellTop(b[1]) - 8;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inCross = x >= 2 && x <= 9 && y >= 3 && y <= 12;
                // The box in column 0 starts at x = -8, so its first 8 pixel columns lie outside
                // db. Of its cross, only picture columns 8 and 9 can be checked.
                if (left + x < 0)
                    continue;
                const int pixel = getpixel(db, left + x, top + y);
                if (inCross)
                    EXPECT_EQ(pixel, red) << "box " << b[0] << "," << b[1] << " at " << x << "," << y;
                else
                    EXPECT_NE(pixel, red) << "box " << b[0] << "," << b[1] << " at " << x << "," << y;
            }
    }
}

TEST_F(MapDrawTest, GridLinesWhenAsked)
{
    addPicture("bg-r", W, H, 1);
    Map map;
    map.layout.assign(70, std::vector<char>(49, '.'));
    state->cameraX = 0;
    state->cameraY = 1536 - H;
    const int black = makecol(0, 0, 0);
    map.draw(*state);
    // Without the grid both points must not be black, which shows that the black found later comes
    // from the lines. 160 is the left edge of column 10, and the second point lies on the top edge
    // of row 20.
    EXPECT_NE(getpixel(db, 160, 1536 - 100), black);
    EXPECT_NE(getpixel(db, 165, cellTop(20)), black);

    map.drawGrid = true;
    map.draw(*state);
    // The steps of 37 and 41 share no factor with 16, so the samples fall at changing offsets
    // within the cells.
    for (int y = 1536 - H; y < 1536; y += 37)
        EXPECT_EQ(getpixel(db, 160, y), black) << "vertical line at x = 160, y " << y;
    for (int x = 0; x < W; x += 41)
        EXPECT_EQ(getpixel(db, x, cellTop(20)), black) << "horizontal line of row 20, x " << x;
    // Five pixels in from both lines, so the grid must leave the inside of a cell alone.
    EXPECT_NE(getpixel(db, 165, cellTop(20) + 5), black);
}

// ---------------------------------------------------------------------------
// Composed tile sprites against the sixteen pieces drawn one by one.

class TileSpriteTest : public MapDrawTest {
protected:
    // The pool's own piece pointers, set aside during the test; 40 pieces for each of 3 themes.
    BITMAP* saved[40][3] = {};

    // Leaves the pool without pieces, so a test draws only those it makes, and one that makes none
    // runs with every pointer null.
    void SetUp() override
    {
        MapDrawTest::SetUp();
        for (int k = 0; k < 40; ++k)
            for (int t = 0; t < 3; ++t) {
                saved[k][t] = imagePool.tilePieces[k][t];
                imagePool.tilePieces[k][t] = nullptr;
            }
    }
    void TearDown() override
    {
        // The order matters: the composed sprites go first, then the test's pieces are destroyed,
        // and only then do the saved pointers return. Restoring them before freePieces would
        // destroy the pool's own bitmaps.
        tileSprites.dropAll();
        freePieces();
        for (int k = 0; k < 40; ++k)
            for (int t = 0; t < 3; ++t)
                imagePool.tilePieces[k][t] = saved[k][t];
        MapDrawTest::TearDown();
    }

    // Forty 4 x 4 pieces for `theme`, each with its own colours and a few
    // transparent pixels, as a tile sheet would be cut.
    void makePieces(int theme, int seed)
    {
        const int mask = makecol(255, 0, 255);
        for (int k = 0; k < 40; ++k) {
            BITMAP* piece = create_bitmap(4, 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    // Each piece gets 3 or 4 holes along diagonals that shift with k and seed.
                    // Through them whatever lies underneath must stay visible, so a composed
                    // sprite has to keep the transparency of its pieces.
                    const bool hole = (x + y + k + seed) % 5 == 0;
                    putpixel(piece, x, y, hole ? mask : makecol((k * 6 + seed * 40) & 255, (x * 60 + seed) & 255, y * 60 + 10));
                }
            imagePool.tilePieces[k][theme] = piece;
        }
    }
    void freePieces()
    {
        for (int k = 0; k < 40; ++k)
            for (int t = 0; t < 3; ++t) {
                if (imagePool.tilePieces[k][t])
                    destroy_bitmap(imagePool.tilePieces[k][t]);
                imagePool.tilePieces[k][t] = nullptr;
            }
    }

    // A view full of tiles in random shapes, every column tall enough that the
    // drawing adds no cell.
    Map randomTileMap(unsigned seed)
    {
        // Fixes the shapes and also the noise drawn afterwards, because prepareReference continues
        // the same rand() sequence.
        srand(seed);
        Map map;
        // A view aligned to the cells needs 65 columns of 49 rows, so 70 by 60 is enough.
        map.layout.assign(70, std::vector<char>(60, '.'));
        for (auto& column : map.layout)
            for (char& cell : column)
                cell = rand() % 2 ? '_' : (rand() % 4 ? '.' : '>');
        return map;
    }

    // Fills db with noise (what earlier frames left under the tiles) and
    // returns a copy of it with the tile cells of the view drawn piece by piece.
    BITMAP* prepareReference(Map& map, int theme)
    {
        for (int y = 1536 - H; y < 1536; ++y)
            for (int x = 0; x < W + 16; ++x)
                putpixel(db, x, y, makecol(rand() & 255, rand() & 255, rand() & 255));
        BITMAP* reference = create_bitmap(db->w, db->h);
        blit(db, reference, 0, 0, 0, 0, db->w, db->h);
        // The bounds are inclusive to match the drawn range, columns 0 to 64 and rows 0 to 48. Row
        // 48 lies at y 752, above the noise, yet it still compares properly because the whole of
        // db was copied.
        for (int col = 0; col <= W / 16; ++col)
            for (int row = 0; row <= H / 16; ++row)
                if (map.layout[col][row] == '_') {
                    int pieces[16];
                    autotilePieces(map, col, row, pieces);
                    imagePool.drawTile(reference, pieces, theme, cellLeft(col), cellTop(row));
                }
        return reference;
    }

    // Compares the tile cells of the view; returns how many pixels they hold
    // that differ from the noise, so a test sees that pieces were drawn at all.
    int expectTileCellsEqual(Map& map, BITMAP* reference, BITMAP* noise)
    {
        int drawn = 0;
        for (int col = 0; col <= W / 16; ++col)
            for (int row = 0; row <= H / 16; ++row) {
                // The reference holds only tiles on noise, so other cells, which the map paints
                // with background or spikes, would differ and are skipped.
                if (map.layout[col][row] != '_')
                    continue;
                for (int y = cellTop(row); y < cellTop(row) + 16; ++y)
                    for (int x = cellLeft(col); x < cellLeft(col) + 16; ++x) {
                        const int pixel = getpixel(db, x, y);
                        if (pixel != getpixel(reference, x, y)) {
                            ADD_FAILURE() << "tile cell " << col << "," << row << " differs at " << x << "," << y;
                            // Gives up after one differing pixel, as a wrong sprite would
                            // otherwise report thousands.
                            return drawn;
                        }
                        // A null noise bitmap turns the count off, and the result is then 0.
                        if (noise && pixel != getpixel(noise, x, y))
                            ++drawn;
                    }
            }
        return drawn;
    }
};

TEST_F(TileSpriteTest, ComposedTilesDrawExactlyThePieces)
{
    for (int theme : {0, 1, 2}) {
        makePieces(theme, theme + 1);
        g_levType = theme;
        Map map = randomTileMap(100 + theme);
        state->cameraX = 0;
        state->cameraY = 1536 - H;
        // Each frame gets new noise, so a cached sprite that had taken in the pixels under its
        // holes would show the first frame's noise in the second.
        for (int frame = 0; frame < 2; ++frame) { // composing, then from the cache
            BITMAP* reference = prepareReference(map, theme);
            // The copy must be taken before drawing; afterwards db no longer holds the noise.
            BITMAP* noise = create_bitmap(db->w, db->h);
            blit(db, noise, 0, 0, 0, 0, db->w, db->h);
            map.draw(*state);
            // If neither way drew anything, both bitmaps would hold the same noise and compare
            // equal. Asking for more than 1000 changed pixels, about four full cells, rules that
            // out.
            EXPECT_GT(expectTileCellsEqual(map, reference, noise), 1000) << "theme " << theme;
            destroy_bitmap(reference);
            destroy_bitmap(noise);
        }
    }
}

// kept: the column right of the one drawn is read as it was before the
// frame's view step lengthened it. Ten tiles on the bottom row, each column
// one cell tall: in the first frame each tile sees the column to its right as
// stored (the rows above it, and the whole column right of the last tile,
// join up); from the next frame on, as lengthened with empty cells.
TEST_F(TileSpriteTest, AColumnFirstSeenShowsItsLeftNeighbourJoinedForOneFrame)
{
    makePieces(0, 1);
    g_levType = 0;
    Map map;
    map.layout.assign(10, std::vector<char>(1, '_'));
    state->cameraX = 0;
    state->cameraY = 1536 - H;
    const int rowsInView = (1536 - state->cameraY) / 16 + 1;
    std::vector<Map> seenInTheFirstFrame;
    for (int col = 0; col < 10; ++col) {
        Map seen = map;
        for (int c = 0; c <= col; ++c)
            seen.layout[c].resize(rowsInView, '.');
        seenInTheFirstFrame.push_back(seen);
    }
    const auto expectTilesAsIn = [&](const std::function<Map&(int)>& seenBy, const char* frame) {
        BITMAP* reference = create_bitmap(db->w, db->h);
        blit(db, reference, 0, 0, 0, 0, db->w, db->h);
        for (int col = 0; col < 10; ++col) {
            int pieces[16];
            autotilePieces(seenBy(col), col, 0, pieces);
            imagePool.drawTile(reference, pieces, 0, cellLeft(col), cellTop(0));
        }
        for (int col = 0; col < 10; ++col)
            for (int y = cellTop(0); y < cellTop(0) + 16; ++y)
                for (int x = cellLeft(col); x < cellLeft(col) + 16; ++x)
                    ASSERT_EQ(getpixel(db, x, y), getpixel(reference, x, y))
                        << frame << ": tile " << col << " at " << x << "," << y;
        destroy_bitmap(reference);
    };

    map.bringOnView(*state);
    clear_bitmap(db);
    map.draw(*state);
    expectTilesAsIn([&](int col) -> Map& { return seenInTheFirstFrame[col]; }, "first frame");
    BITMAP* firstFrame = create_bitmap(db->w, db->h);
    blit(db, firstFrame, 0, 0, 0, 0, db->w, db->h);

    map.bringOnView(*state);
    clear_bitmap(db);
    map.draw(*state);
    expectTilesAsIn([&](int) -> Map& { return map; }, "second frame");
    int changed = 0;
    for (int y = cellTop(0); y < cellTop(0) + 16; ++y)
        for (int x = cellLeft(9); x < cellLeft(9) + 16; ++x)
            changed += getpixel(db, x, y) != getpixel(firstFrame, x, y);
    EXPECT_GT(changed, 0) << "the last tile shows its right edge only from the second frame";
    destroy_bitmap(firstFrame);
}

// The drawing reads the level and the world and changes neither: pending
// start letters stay pending, short columns stay short, nobody comes on.
TEST_F(MapDrawTest, DrawingChangesNothing)
{
    Map map;
    map.layout = layoutFromRows({"__z_", "____"});
    state->cameraX = 0;
    state->cameraY = 1536 - H;
    const std::vector<std::vector<char>> before = map.layout;
    map.draw(*state);
    EXPECT_EQ(map.layout, before);
    EXPECT_TRUE(state->enemies.empty());
    map.bringOnView(*state);
    EXPECT_EQ(state->enemies.size(), 1u) << "the view step brings the valkyrie on";
}

TEST_F(TileSpriteTest, NewPiecesAfterTheLevelEndsAreDrawn)
{
    makePieces(0, 1);
    Map map = randomTileMap(7);
    state->cameraY = 1536 - H;
    // Fills the sprite cache from the first set of pieces, so that there is something outdated to
    // be shown later.
    map.draw(*state);

    // The level ends: the world empties and the pool releases the pieces
    // (this pool frees them itself if it did not).
    state->unloadAll();
    freePieces();
    makePieces(0, 9); // the next level's pieces, possibly at the same addresses
    BITMAP* reference = prepareReference(map, 0);
    map.draw(*state);
    // If the allocator hands out the old addresses again, a cache that went by address alone would
    // draw the first level's tiles here.
    expectTileCellsEqual(map, reference, nullptr);
    destroy_bitmap(reference);
}

TEST_F(TileSpriteTest, PiecesReplacedInThePoolAreDrawn)
{
    makePieces(0, 1);
    Map map = randomTileMap(8);
    state->cameraY = 1536 - H;
    map.draw(*state);

    BITMAP* old[40];
    for (int k = 0; k < 40; ++k)
        old[k] = imagePool.tilePieces[k][0];
    // The new pieces are made while the old ones still exist, so their addresses are certain to
    // differ. There is no unloadAll in between: the drawing has to notice the change from the pool
    // itself.
    makePieces(0, 5);
    for (BITMAP* piece : old)
        destroy_bitmap(piece);
    BITMAP* reference = prepareReference(map, 0);
    map.draw(*state);
    expectTileCellsEqual(map, reference, nullptr);
    destroy_bitmap(reference);
}

TEST_F(TileSpriteTest, MissingPiecesDoNotStopTheDrawing)
{
    // No pieces loaded: the pool's drawTile deals with that; the cells
    // around the tiles are drawn all the same.
    BITMAP* background = addPicture("bg-r", W, H, 1);
    Map map = randomTileMap(9);
    // Forces a tile next to the cell that is checked, whatever the random shapes gave, so that
    // column 1 is drawn right after a tile without pieces.
    map.layout[0][0] = '_';
    map.layout[1][0] = '.';
    state->cameraY = 1536 - H;
    map.draw(*state);
    EXPECT_TRUE(squareShows(cellLeft(1), cellTop(0), background, cellLeft(1), cellTop(0) - (1536 - H)));
}

} // namespace
