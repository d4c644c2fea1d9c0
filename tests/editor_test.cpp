// The level editor, one tick at a time: painting with the mouse, the start
// position, rectangles, insertion modes, the toggles and what it draws.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LevelPlay.h"
#include "app/PlayerInput.h"
#include "enemies/BasicEnemy.h"
#include "enemies/Oboeist.h"
#include "enemies/Valkyrie.h"
#include "tests/editor_support.h"

// This program is the editor build: F12 switches edit mode.
extern const bool EDIT_TOGGLE_ENABLED = true;

namespace {

using editor_test::EditorTest;

int countKind(const std::vector<BasicEnemy*>& enemies, bool (*isKind)(BasicEnemy*))
{
    int n = 0;
    for (BasicEnemy* enemy : enemies)
        n += isKind(enemy) ? 1 : 0;
    return n;
}
bool isValkyrie(BasicEnemy* e) { return dynamic_cast<Valkyrie*>(e) != nullptr; }
bool isOboeist(BasicEnemy* e) { return dynamic_cast<Oboeist*>(e) != nullptr; }

TEST_F(EditorTest, DoesNothingOutsideEditMode)
{
    g_levelEdit = 0;
    setGrid(10, "...");
    pointAt(2, 1);
    mouse_b = 1;
    key[KEY_Q] = key[KEY_W] = key[KEY_F1] = key[KEY_F2] = key[KEY_CAPSLOCK] = key[KEY_Z] = 1;
    BITMAP* before = create_bitmap(SCREEN_W, SCREEN_H);
    blit(screen, before, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    tick();
    EXPECT_EQ(columnAt(2), "...");
    EXPECT_EQ(maker.insertChar, '_');
    EXPECT_EQ(maker.anchorCol, 5);
    EXPECT_FALSE(map.drawGrid);
    EXPECT_FALSE(maker.showStart);
    EXPECT_FALSE(maker.editorPaused);
    EXPECT_FALSE(map.paused);
    int changed = 0;
    for (int y = 0; y < SCREEN_H; y += 4)
        for (int x = 0; x < SCREEN_W; x += 4)
            changed += getpixel(before, x, y) != getpixel(screen, x, y);
    EXPECT_EQ(changed, 0) << "nothing drawn on the screen";
    destroy_bitmap(before);
}

TEST_F(EditorTest, CellUnderTheMouseCountsRowsFromTheLevelsBottom)
{
    state.cameraX = 100;
    state.cameraY = 500;
    const struct {
        int mx, my, col, row;
    } cases[] = {
        // H - my - cameraY = 1536 - 1035 - 500 = 1 -> row 0
        {0, 1035, 6, 0},
        {27, 1020, 7, 1},   // (27 + 100) / 16 = 7; (1536 - 1020 - 500) / 16 = 1
        {1023, 0, 70, 64},  // (1123) / 16 = 70; 1036 / 16 = 64
        {12, 1036, 7, 0},   // 0 / 16
    };
    for (const auto& c : cases) {
        mouse_x = c.mx;
        mouse_y = c.my;
        const EditorCell cell = cellUnderMouse(state);
        EXPECT_EQ(cell.col, c.col) << c.mx << "," << c.my;
        EXPECT_EQ(cell.row, c.row) << c.mx << "," << c.my;
    }
}

TEST_F(EditorTest, ClickPaintsTheInsertionCharacterAndExtendsTheGrid)
{
    setGrid(4, "_..");
    pointAt(1, 1);
    mouse_b = 1;
    tick();
    EXPECT_EQ(columnAt(1), "__.");

    // A cell beyond the stored grid: columns appended empty, the clicked
    // column padded with empty cells up to the row.
    pointAt(7, 5);
    tick();
    ASSERT_EQ(map.layout.size(), 8u);
    for (int c = 4; c < 7; ++c)
        EXPECT_EQ(columnAt(c), "") << "column " << c;
    EXPECT_EQ(columnAt(7), "....._");

    // The right button does not paint.
    mouse_b = 2;
    pointAt(0, 2);
    tick();
    EXPECT_EQ(columnAt(0), "_..");
}

TEST_F(EditorTest, HeldButtonPaintsEveryCellTheMousePassesOver)
{
    setGrid(10, "....");
    tap(KEY_3); // spikes
    mouse_b = 1;
    for (int c = 2; c <= 6; ++c) {
        pointAt(c, 2);
        tick();
    }
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(columnAt(c), c >= 2 && c <= 6 ? "..>." : "....") << "column " << c;
}

// A held button writes "z" on every tick, yet the valkyrie appears once: the
// level drawing turns the letter into "Z" as it creates her, and painting "z"
// over "Z" keeps it spent.
TEST_F(EditorTest, HeldButtonWithValkyrieSpawnsOneValkyrie)
{
    setGrid(SCREEN_W / CELL_SIZE + 2, "_.....");
    tap(KEY_Z);
    ASSERT_EQ(maker.insertChar, 'z');
    pointAt(5, 2);
    mouse_b = 1;
    tick();
    EXPECT_EQ(map.layout[5][2], 'z');
    for (int frame = 0; frame < 5; ++frame) {
        map.bringOnView(state);
        tick();
        tick();
    }
    EXPECT_EQ(map.layout[5][2], 'Z');
    EXPECT_EQ(countKind(state.enemies, isValkyrie), 1);
    EXPECT_EQ(state.enemies.size(), 1u);
}

TEST_F(EditorTest, OboeistPaintedOverSpentValkyrieAppearsAndValkyrieStays)
{
    setGrid(SCREEN_W / CELL_SIZE + 2, "_.....");
    map.layout[3][1] = 'z';
    map.bringOnView(state);
    ASSERT_EQ(map.layout[3][1], 'Z');
    ASSERT_EQ(countKind(state.enemies, isValkyrie), 1);

    tap(KEY_X);
    pointAt(3, 1);
    mouse_b = 1;
    tick();
    EXPECT_EQ(map.layout[3][1], 'x');
    map.bringOnView(state);
    tick();
    map.bringOnView(state);
    EXPECT_EQ(map.layout[3][1], 'X');
    EXPECT_EQ(countKind(state.enemies, isOboeist), 1);
    EXPECT_EQ(countKind(state.enemies, isValkyrie), 1) << "the valkyrie already created stays";
    EXPECT_EQ(state.enemies.size(), 2u);
}

TEST_F(EditorTest, ClickOnACellBelowTheLevelIsIgnored)
{
    // A level lower than the screen: the pointer can be below its bottom row.
    MAX_LEVEL_HEIGHT = 256;
    state.cameraY = 0;
    setGrid(5, "..");
    mouse_x = 40;
    mouse_y = 700; // 256 - 700 = -444: row -27
    ASSERT_FALSE(cellUnderMouse(state).storable());
    mouse_b = 1;
    tick();
    tap(KEY_Q);
    EXPECT_LT(maker.anchorRow, 0);
    tap(KEY_W); // a rectangle that lies wholly below row 0
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(columnAt(c), "..") << "column " << c;

    // A rectangle from there up to row 1 writes only the rows that exist.
    pointAt(3, 1);
    tap(KEY_W);
    EXPECT_EQ(columnAt(2), "__");
    EXPECT_EQ(columnAt(3), "__");
    EXPECT_EQ(columnAt(1), "..");
}

TEST_F(EditorTest, StartPositionModeMovesTheStartAndLeavesTheGrid)
{
    setGrid(20, "_....");
    tap(KEY_4);
    ASSERT_EQ(maker.insertChar, 'P');
    pointAt(10, 3);
    mouse_b = 1;
    tick();
    EXPECT_EQ(PLAYER_XSTART, 160) << "the cell's left edge";
    EXPECT_EQ(PLAYER_YSTART, 1536 - 48) << "the cell's bottom edge";
    for (int c = 0; c < 20; ++c)
        EXPECT_EQ(columnAt(c), "_....") << "column " << c;
    pointAt(25, 9); // beyond the grid: still no cell written
    tick();
    EXPECT_EQ(PLAYER_XSTART, 400);
    EXPECT_EQ(map.layout.size(), 20u);

    // The start marker: a pink 32 x 32 square standing on the start.
    mouse_b = 0;
    pointAt(50, 40); // cursor far away
    clear_to_color(screen, makecol(0, 0, 0));
    tap(KEY_F2);
    ASSERT_TRUE(maker.showStart);
    frame();
    const int left = PLAYER_XSTART - state.cameraX;
    const int bottom = PLAYER_YSTART - state.cameraY;
    const int pink = makecol(255, 0, 255);
    EXPECT_EQ(getpixel(screen, left + 1, bottom - 1), pink);
    EXPECT_EQ(getpixel(screen, left + 31, bottom - 31), pink);
    EXPECT_NE(getpixel(screen, left + 34, bottom - 16), pink);
    EXPECT_NE(getpixel(screen, left + 16, bottom - 34), pink);
}

TEST_F(EditorTest, RectangleFillsAndClearsBetweenAnchorAndMouse)
{
    setGrid(10, "......");
    pointAt(6, 4);
    tap(KEY_Q);
    EXPECT_EQ(maker.anchorCol, 6);
    EXPECT_EQ(maker.anchorRow, 4);
    pointAt(3, 1); // the mouse on the other side of the anchor
    tap(KEY_W);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(columnAt(c), c >= 3 && c <= 6 ? ".____." : "......") << "column " << c;

    pointAt(5, 3);
    tap(KEY_E);
    EXPECT_EQ(columnAt(4), ".____.");
    EXPECT_EQ(columnAt(5), ".__...");
    EXPECT_EQ(columnAt(6), ".__...");

    // Both held in one tick: the fill, then the clear.
    pointAt(6, 1);
    key[KEY_W] = key[KEY_E] = 1;
    tick();
    key[KEY_W] = key[KEY_E] = 0;
    EXPECT_EQ(columnAt(6), "......");
}

TEST_F(EditorTest, RectangleBeyondTheStoredGridExtendsIt)
{
    setGrid(5, "_.");
    pointAt(3, 1);
    tap(KEY_Q);
    pointAt(7, 4);
    tap(KEY_W);
    ASSERT_EQ(map.layout.size(), 8u);
    EXPECT_EQ(columnAt(2), "_.");
    EXPECT_EQ(columnAt(3), "_____");
    EXPECT_EQ(columnAt(4), "_____");
    for (int c = 5; c <= 7; ++c)
        EXPECT_EQ(columnAt(c), ".____") << "column " << c;

    // A clear beyond it extends the same way, with empty cells.
    pointAt(9, 6);
    tap(KEY_E);
    ASSERT_EQ(map.layout.size(), 10u);
    EXPECT_EQ(columnAt(3), "_......");
    EXPECT_EQ(columnAt(9), ".......");
    EXPECT_EQ(columnAt(2), "_.");
}

TEST_F(EditorTest, ClearOverSpentLettersKeepsEnemiesAndSavesNoStart)
{
    ScopedTempCwd cwd;
    setGrid(8, "_zx.");
    map.layout[2] = {'_', 'Z', 'X', '.'};
    map.layout[3] = {'_', 'Z', 'X', '.'};
    state.enemies.push_back(new Valkyrie(32, 1520));
    state.enemies.push_back(new Oboeist(32, 1504));
    pointAt(2, 1);
    tap(KEY_Q);
    pointAt(3, 2);
    tap(KEY_E);
    EXPECT_EQ(columnAt(2), "_...");
    EXPECT_EQ(columnAt(3), "_...");
    EXPECT_EQ(state.enemies.size(), 2u) << "enemies already created stay in the world";

    testing::internal::CaptureStdout();
    maker.saveMap(map, "cleared.lvl");
    testing::internal::GetCapturedStdout();
    Map reread;
    testing::internal::CaptureStdout();
    maker.loadMap("cleared.lvl", reread);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(reread.layout.size(), 8u);
    EXPECT_EQ(std::string(reread.layout[2].begin(), reread.layout[2].end()), "_...");
    EXPECT_EQ(std::string(reread.layout[3].begin(), reread.layout[3].end()), "_...");
    EXPECT_EQ(std::string(reread.layout[4].begin(), reread.layout[4].end()), "_zx.");
}

struct ModeCase {
    int key;
    char insertChar;
    int imageGroup;
    const char* message;
};

const ModeCase MODE_CASES[] = {
    {KEY_1, '_', 0, "Now Inserting Tiles"},
    {KEY_2, 'o', 0, "Now Inserting Invisible Tiles"},
    {KEY_3, '>', 0, "Now Inserting Spikes"},
    {KEY_4, 'P', 0, "Now Inserting Player Start Position"},
    {KEY_5, 'e', 0, "Now Inserting Level END Trigger"},
    {KEY_6, 'm', 0, "Now Inserting Health Box"},
    {KEY_7, '%', 0, "Now Kill Blocks Position"},
    {KEY_Z, 'z', 7, "Now Inserting Valkyrie Start Position"},
    {KEY_X, 'x', 8, "Now Inserting Oboeist Start Position"},
    {KEY_C, 'a', 9, "Now Inserting Spitfire Start Position"},
    {KEY_V, 'n', 12, "Now Inserting HealthMonster Start Position"},
    {KEY_B, 'r', 11, "Now Inserting Fish Start Position"},
    {KEY_N, 't', 13, "Now Inserting Disco Ball Start Position"},
};

TEST_F(EditorTest, InsertionKeysChooseModeLoadPicturesAndSayIt)
{
    setGrid(4, "..");
    for (const ModeCase& c : MODE_CASES) {
        maker.insertChar = '?';
        imagePool.release();
        editor_test::clearScreen();
        tap(c.key);
        EXPECT_EQ(maker.insertChar, c.insertChar) << c.message;
        if (c.imageGroup) {
            EXPECT_TRUE(imagePool.groupLoaded[c.imageGroup]) << c.message;
        }
        EXPECT_TRUE(editor_test::bottomLineShows(c.message)) << c.message;
    }
    // The last key tested wins when several are held.
    key[KEY_1] = key[KEY_Z] = key[KEY_N] = 1;
    tick();
    EXPECT_EQ(maker.insertChar, 't');
    EXPECT_TRUE(editor_test::bottomLineShows("Now Inserting Disco Ball Start Position"));
}

// The editor writes its messages over the frame already on the screen, which
// the level play's next frame would cover at once: each message is written
// again over every frame for two seconds of the hundredths clock, or until
// the next message takes its place, and only in edit mode.
TEST_F(EditorTest, MessagesStayOnScreenForTwoSecondsOrUntilTheNext)
{
    setGrid(4, "_..");
    pointAt(2, 30); // the cursor well above the bottom line
    const struct {
        int clock;
        int keyTapped; // 0: none
        bool editMode;
        const char* shown; // null: the last message is gone
    } frames[] = {
        {1000, KEY_3, true, "Now Inserting Spikes"},
        {1001, 0, true, "Now Inserting Spikes"},
        {1199, 0, true, "Now Inserting Spikes"},
        {1200, 0, true, nullptr},
        {1300, KEY_Z, true, "Now Inserting Valkyrie Start Position"},
        {1450, KEY_1, true, "Now Inserting Tiles"},
        {1460, 0, true, "Now Inserting Tiles"},
        {1649, 0, true, "Now Inserting Tiles"},
        {1650, 0, true, nullptr},
        {1700, KEY_F1, true, "Toggling Grid Drawing"},
        {1710, 0, false, nullptr}, // edit mode switched off: the game shows none
    };
    std::string last;
    for (const auto& f : frames) {
        g_hSecCounter = f.clock;
        g_levelEdit = f.editMode;
        if (f.keyTapped)
            tap(f.keyTapped);
        showLevelFrame(state, map, maker);
        if (f.shown) {
            EXPECT_TRUE(editor_test::bottomLineShows(f.shown)) << "clock " << f.clock << ": " << f.shown;
            last = f.shown;
        } else {
            EXPECT_FALSE(editor_test::bottomLineShows(last)) << "clock " << f.clock << ": " << last;
        }
    }
}

TEST_F(EditorTest, SparklerHasNoInsertionKey)
{
    setGrid(4, "..");
    for (int k = 1; k < KEY_MAX; ++k) {
        if (k == KEY_LCONTROL || k == KEY_RCONTROL || k == KEY_CAPSLOCK)
            continue;
        key[k] = 1;
        tick();
        key[k] = 0;
        EXPECT_NE(maker.insertChar, 's') << "key " << k;
    }
}

TEST_F(EditorTest, GridStartAndPauseTogglesFlipOnEveryHeldTick)
{
    setGrid(4, "..");
    key[KEY_F1] = 1;
    const bool grid[] = {true, false, true, false, true};
    for (bool expected : grid) {
        tick();
        EXPECT_EQ(map.drawGrid, expected);
    }
    EXPECT_TRUE(editor_test::bottomLineShows("Toggling Grid Drawing"));
    key[KEY_F1] = 0;
    tick();
    EXPECT_TRUE(map.drawGrid);

    key[KEY_F2] = 1;
    tick();
    EXPECT_TRUE(maker.showStart);
    EXPECT_TRUE(editor_test::bottomLineShows("Toggling Start Drawing"));
    tick();
    EXPECT_FALSE(maker.showStart);
    key[KEY_F2] = 0;

    key[KEY_CAPSLOCK] = 1;
    for (int i = 0; i < 3; ++i) {
        tick();
        EXPECT_EQ(maker.editorPaused, i % 2 == 0);
        EXPECT_EQ(map.paused, i % 2 == 0);
    }
}

TEST_F(EditorTest, CapsLockPauseHoldsTheHundredthsClock)
{
    setGrid(4, "..");
    timer.RestartTimer();
    tap(KEY_CAPSLOCK);
    ASSERT_TRUE(maker.editorPaused);
    const int frozen = g_hSecCounter.load();
    rest(60);
    EXPECT_EQ(g_hSecCounter.load(), frozen) << "the clock stands still while paused";
    tap(KEY_CAPSLOCK);
    ASSERT_FALSE(maker.editorPaused);
    EXPECT_FALSE(map.paused);
    // Resumed: the clock goes on from where it stood.
    for (int i = 0; i < 200 && g_hSecCounter.load() == frozen; ++i)
        rest(5);
    EXPECT_GT(g_hSecCounter.load(), frozen);
}

// The marks are drawn with the frame, never by the tick: a frame drawn
// after the tick would cover them at once (they flickered).
TEST_F(EditorTest, TheTickDrawsNoMarks)
{
    setGrid(4, "..");
    maker.anchorCol = 9;
    maker.anchorRow = 2;
    maker.showStart = true;
    pointAt(12, 7);
    editor_test::clearScreen();
    BITMAP* before = create_bitmap(SCREEN_W, SCREEN_H);
    blit(screen, before, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    tick();
    int changed = 0;
    for (int y = 0; y < SCREEN_H - 10; y += 2) // the message line aside
        for (int x = 0; x < SCREEN_W; x += 2)
            changed += getpixel(screen, x, y) != getpixel(before, x, y);
    EXPECT_EQ(changed, 0);
    frame();
    EXPECT_EQ(getpixel(screen, 16 * 9 - state.cameraX + 1, 1536 - 32 - state.cameraY - 1), makecol(0, 0, 255))
        << "the frame shows the anchor";
    destroy_bitmap(before);
}

TEST_F(EditorTest, AnchorMarkerIsABlueCell)
{
    setGrid(4, "..");
    maker.anchorCol = 9;
    maker.anchorRow = 2;
    pointAt(30, 20);
    tick();
    frame();
    const int left = 16 * 9 - state.cameraX;
    const int bottom = 1536 - 32 - state.cameraY;
    const int blue = makecol(0, 0, 255);
    EXPECT_EQ(getpixel(screen, left + 1, bottom - 1), blue);
    EXPECT_EQ(getpixel(screen, left + 15, bottom - 15), blue);
    EXPECT_NE(getpixel(screen, left + 18, bottom - 8), blue);
    EXPECT_NE(getpixel(screen, left + 8, bottom - 18), blue);
}

TEST_F(EditorTest, TileCursorIsTheCellPictureInARedFrame)
{
    setGrid(4, "..");
    pointAt(12, 7);
    tick();
    frame();
    BITMAP* tile = imagePool.getImage("tile");
    const int left = 16 * 12 - state.cameraX;
    const int bottom = 1536 - 16 * 7 - state.cameraY;
    const int red = makecol(255, 0, 0);
    EXPECT_EQ(getpixel(screen, left, bottom), red);
    EXPECT_EQ(getpixel(screen, left + 16, bottom - 16), red);
    EXPECT_EQ(getpixel(screen, left + 8, bottom - 16), red);
    EXPECT_EQ(getpixel(screen, left + 5, bottom - 10), getpixel(tile, 5, 6)) << "the picture's top left square";
}

TEST_F(EditorTest, MonsterCursorStandsOnTheCellsBottomLeft)
{
    setGrid(4, "..");
    tap(KEY_6); // health box: "medical"
    pointAt(12, 7);
    editor_test::clearScreen();
    tick();
    frame();
    BITMAP* picture = imagePool.getImage("medical");
    ASSERT_NE(picture, nullptr);
    const int left = 16 * 12 - state.cameraX;
    const int top = 1536 - 16 * 7 - state.cameraY - picture->h;
    int differ = 0;
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x)
            differ += getpixel(screen, left + x, top + y) != getpixel(picture, x, y);
    EXPECT_EQ(differ, 0) << "the whole picture, unmasked";
}

// F12 in the editor build switches edit mode on; from the next tick the
// editor paints.
TEST_F(EditorTest, F12SwitchesEditModeThenTheMousePaints)
{
    g_levelEdit = 0;
    setGrid(10, "....");
    key[KEY_F12] = 1;
    state.update(map, sampleTickInput());
    key[KEY_F12] = 0;
    state.update(map, sampleTickInput());
    ASSERT_NE(g_levelEdit, 0);
    pointAt(4, 2);
    mouse_b = 1;
    tick();
    EXPECT_EQ(columnAt(4), ".._.");
}

} // namespace
