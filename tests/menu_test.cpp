/*
 * Exercises the level-select and title screens without a player: tests write Allegro's input
 * globals (key, mouse_y, mouse_b) and call pass() once for each simulated turn of the screen's
 * loop. Since a pass sees only what those globals hold at that moment, input must be set before
 * the pass meant to notice it. Choices come back through the chosen string, while the theme and
 * the remembered rows travel through globals that outlive a screen object, which is how one screen
 * affects the next. The last tests draw into memory bitmaps and count changed pixels.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "app/LevelSelectScreen.h"
#include "app/Progress.h"
#include "app/TitleScreen.h"
#include "level/Map.h"
#include "platform/CloseRequest.h"
#include "platform/ScreenPicture.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/EffectLog.h"

namespace {

// Input and the remembered rows are process-wide, so each test starts from a known state and
// clears them again afterwards. Without this, a row chosen in one test would already be lit when
// the next one builds its screen.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetInput();
        g_levType = 0;
        g_lastRowChosenByKeys = NO_ROW;
        g_lastRowPlayed = NO_ROW;
    }
    void TearDown() override
    {
        resetInput();
        g_lastRowChosenByKeys = NO_ROW;
        g_lastRowPlayed = NO_ROW;
    }
};

// One press of a key on the level-select screen: a pass with it down, then a
// pass with it up. Returns true when a pass ended the screen.
bool press(LevelSelectScreen& select, int keyCode, std::string& chosen)
{
    // The key must be down for one pass and up for another, because a screen treats a key that
    // stays down as a single press. The key is up again on return, even when the first pass ended
    // the screen.
    key[keyCode] = 1;
    const bool done = select.pass(chosen);
    key[keyCode] = 0;
    // The short circuit matters: once a pass has ended the screen, no further pass is run on it.
    return done || select.pass(chosen);
}

// Only U and D are told apart; E, like any other letter, becomes Enter.
int keyFor(char letter)
{
    switch (letter) {
    case 'U': return KEY_UP;
    case 'D': return KEY_DOWN;
    default: return KEY_ENTER;
    }
}

// Number of pixels that differ between two bitmaps of one size in a rectangle.
int differingPixels(BITMAP* a, BITMAP* b, int left, int top, int right, int bottom)
{
    // All four bounds are inclusive, so callers pass the last row or column, not one past it. A
    // rectangle whose bottom is above its top runs no iterations and counts 0.
    int differ = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            differ += getpixel(a, x, y) != getpixel(b, x, y);
    return differ;
}

// Pins both sides of each click boundary. A click row includes its lower edge: 128 is still the
// first row and 129 the second. Positions above the screen fall to the first row, but those past
// 768 give no level. Themes do not follow row order: the rows go 0, 0, 2, 2, 1, 1.
TEST_F(MenuTest, ClickRowsChooseTheLevelAndTheme)
{
    const struct {
        int mouseY;
        const char* file; // null: nothing chosen
        int levType;
    } cases[] = {
        {-40, "Levels/rock_1.lvl", 0},        {0, "Levels/rock_1.lvl", 0},
        {128, "Levels/rock_1.lvl", 0},        {129, "Levels/rock_2.lvl", 0},
        {256, "Levels/rock_2.lvl", 0},        {257, "Levels/classical_1.lvl", 2},
        {384, "Levels/classical_1.lvl", 2},   {500, "Levels/classical_2.lvl", 2},
        {512, "Levels/classical_2.lvl", 2},   {513, "Levels/trance_1.lvl", 1},
        {640, "Levels/trance_1.lvl", 1},      {641, "Levels/trance_2.lvl", 1},
        {768, "Levels/trance_2.lvl", 1},      {769, nullptr, 0},
        {5000, nullptr, 0},
    };
    for (const auto& c : cases) {
        const LevelEntry* level = levelForClick(c.mouseY);
        if (!c.file) {
            EXPECT_EQ(level, nullptr) << "y " << c.mouseY;
            // Leaves the case here, since there is no entry whose fields could be read.
            continue;
        }
        // An ASSERT, not an EXPECT, because the next lines dereference the pointer.
        ASSERT_NE(level, nullptr) << "y " << c.mouseY;
        EXPECT_STREQ(level->file, c.file) << "y " << c.mouseY;
        EXPECT_EQ(level->levType, c.levType) << "y " << c.mouseY;
    }
}

// Hovering splits rows differently from clicking: y 128 is already row 1 here, while
// levelForClick(128) still gives the first level.
TEST_F(MenuTest, HoverRowsChangeAtMultiplesOf128)
{
    EXPECT_EQ(hoveredRow(0), 0);
    EXPECT_EQ(hoveredRow(127), 0);
    EXPECT_EQ(hoveredRow(128), 1);
    EXPECT_EQ(hoveredRow(767), 5);
}

TEST_F(MenuTest, ClickSetsThemeAndReturnsTheFileAtOnce)
{
    ScopedTempCwd cwd; // the click counts itself in "log.txt"
    mouse_y = 700;
    mouse_b = 1;
    LevelSelectScreen select;
    // A non-empty start shows that the pass really wrote the result. The Escape tests do the same,
    // as an untouched empty string would look like the expected one.
    std::string chosen = "unchanged";
    EXPECT_TRUE(select.pass(chosen));
    EXPECT_EQ(chosen, "Levels/trance_2.lvl");
    EXPECT_EQ(g_levType, 1);
}

TEST_F(MenuTest, ClickBelowTheLastRowKeepsTheScreen)
{
    ScopedTempCwd cwd;
    // Starts from a non-zero theme, so a pass that wrote the theme for a click on no row would be
    // noticed unless it wrote 2.
    g_levType = 2;
    mouse_y = 800;
    mouse_b = 1;
    LevelSelectScreen select;
    std::string chosen;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(select.pass(chosen));
    EXPECT_EQ(g_levType, 2);
}

TEST_F(MenuTest, EscapeEndsTheScreenOnTheNextPassWithTheEmptyName)
{
    key[KEY_ESC] = 1;
    LevelSelectScreen select;
    std::string chosen = "unchanged";
    EXPECT_FALSE(select.pass(chosen)) << "Escape takes effect on the next pass";
    EXPECT_TRUE(select.pass(chosen));
    EXPECT_EQ(chosen, "");
}

// The close button reaches the level select as Escape does, and from the
// title the way to it waits for nothing: not for Enter's release either.
TEST_F(MenuTest, ClosingTheWindowLeavesTheMenusWithTheEmptyName)
{
    ScopedTempCwd cwd; // no pictures, no songs: the plain screens
    g_closeRequested = true;
    LevelSelectScreen select;
    std::string chosen = "unchanged";
    EXPECT_FALSE(select.pass(chosen)) << "as Escape, on the next pass";
    EXPECT_TRUE(select.pass(chosen));
    EXPECT_EQ(chosen, "");

    const int heldKeys[] = {0, KEY_ENTER, KEY_SPACE};
    for (int held : heldKeys) {
        SCOPED_TRACE(testing::Message() << "key held " << held);
        resetInput();
        // For held 0 this writes 0 to key[0], which means no key is down; the other two entries
        // hold their key.
        key[held] = held != 0;
        // Set after resetInput, so the request stands whatever the reset clears.
        g_closeRequested = true;
        // Nothing here ever releases the held key, so a wait for its release would show up as a
        // test that never returns.
        EXPECT_EQ(introLevelSelect(), "");
    }
    show_mouse(nullptr); // the level select leaves the pointer on the screen
}

// Escape only takes effect on the pass after it is seen, whereas a click ends the screen within
// its own pass, so the click gets there first.
TEST_F(MenuTest, ClickAndEscapeInTheSamePassTheClickWins)
{
    ScopedTempCwd cwd;
    key[KEY_ESC] = 1;
    mouse_y = 10;
    mouse_b = 1;
    LevelSelectScreen select;
    std::string chosen;
    EXPECT_TRUE(select.pass(chosen));
    EXPECT_EQ(chosen, "Levels/rock_1.lvl");
}

TEST_F(MenuTest, HoverCountsOneChangePerRowCrossedAndOneOnEntry)
{
    mouse_y = 10;
    LevelSelectScreen select;
    std::string chosen;
    // The row the pass compares is the one read on the previous pass.
    int changes = 0;
    // The comparison comes before each pass, so a move is counted one step after it is read. The
    // second 20 at the end is needed for that: the seventh pass reads row 0, and only the eighth
    // turn counts the change from 2 to 0.
    const int path[] = {10, 20, 130, 140, 300, 300, 20, 20};
    for (int y : path) {
        if (select.currentRow != select.previousRow)
            ++changes;
        mouse_y = y;
        EXPECT_FALSE(select.pass(chosen));
    }
    // Entry (-5 -> 0), 0 -> 1, 1 -> 2, 2 -> 0.
    EXPECT_EQ(changes, 4);
}

// Escape is the key that separates the two screens: it leaves the title but not the credits.
TEST_F(MenuTest, LeaveKeysOfTitleAndCredits)
{
    const struct {
        int keyCode; // 0: a mouse button instead
        bool leavesTitle;
        bool leavesCredits;
    } cases[] = {
        {KEY_ESC, true, false}, {KEY_ENTER, true, true}, {KEY_SPACE, true, true},
        {0, true, true},        {KEY_F1, false, false},  {KEY_A, false, false},
    };
    for (const auto& c : cases) {
        // Clears the previous case's key or button, which would otherwise still be down and decide
        // this case too.
        resetInput();
        if (c.keyCode)
            key[c.keyCode] = 1;
        else
            mouse_b = 2;
        EXPECT_EQ(titleLeaveKeyDown(), c.leavesTitle) << c.keyCode;
        EXPECT_EQ(creditsLeaveKeyDown(), c.leavesCredits) << c.keyCode;
    }
}

// Each case replays a string of key presses. For "DDDDDDDDE" the first D lights row 0, the next
// five move to row 5 and the last two do nothing, which makes 6 row changes before Enter chooses
// trance_2.
TEST_F(MenuTest, UpDownMoveTheLitRowAndEnterChoosesIt)
{
    const struct {
        int lastPlayed;   // the row of the last level played, or NO_ROW
        int mouseY;       // the pointer stays on this row throughout
        const char* keys; // U, D, E (Enter), pressed one after another
        int litRow;       // lit as the last key is pressed
        int keyRowChanges; // row-change effects the keys played
        const char* file;
        int levType;
    } cases[] = {
        // The first press lights the first row, wherever the pointer is.
        {NO_ROW, 10, "DDE", 1, 2, "Levels/rock_2.lvl", 0},
        {NO_ROW, 300, "DDE", 1, 2, "Levels/rock_2.lvl", 0},
        // The highlight stops at the top and bottom rows, silently.
        {NO_ROW, 10, "UUE", 0, 1, "Levels/rock_1.lvl", 0},
        {NO_ROW, 700, "DDUE", 0, 3, "Levels/rock_1.lvl", 0},
        {NO_ROW, 300, "DDDDDDDDE", 5, 6, "Levels/trance_2.lvl", 1},
        {NO_ROW, 300, "UUUUDE", 1, 2, "Levels/rock_2.lvl", 0},
        // An Enter with nothing lit only lights a row: three Enters from
        // the title start the first level, not the one under the pointer.
        {NO_ROW, 300, "EE", 0, 1, "Levels/rock_1.lvl", 0},
        {NO_ROW, -40, "EE", 0, 1, "Levels/rock_1.lvl", 0},
        // After a level, the first press lights that level's row.
        {3, 10, "EE", 3, 1, "Levels/classical_2.lvl", 2},
        {3, 10, "DE", 3, 1, "Levels/classical_2.lvl", 2},
        {3, 700, "DDE", 4, 2, "Levels/trance_1.lvl", 1},
    };
    for (const auto& c : cases) {
        resetInput();
        // No level has theme -1, so even the cases expecting 0 prove that the choice wrote the
        // theme.
        g_levType = -1;
        // The case before this one ended with a choice by Enter, which would otherwise leave its
        // row lit on the new screen. It has to be cleared before the screen is built.
        g_lastRowChosenByKeys = NO_ROW;
        g_lastRowPlayed = NO_ROW;
        g_lastRowPlayed = c.lastPlayed;
        mouse_y = c.mouseY;
        EffectLog effects;
        LevelSelectScreen select;
        std::string chosen;
        const std::string keys = c.keys;
        // Plays all keys but the last, none of which may end the screen. The last is pressed
        // separately, so that the lit row can be checked just before the choice.
        for (size_t i = 0; i + 1 < keys.size(); ++i)
            ASSERT_FALSE(press(select, keyFor(keys[i]), chosen)) << c.keys << " chose at key " << i;
        EXPECT_EQ(select.selectedRow, c.litRow) << c.keys << " from y " << c.mouseY;
        EXPECT_TRUE(press(select, keyFor(keys.back()), chosen)) << c.keys;
        EXPECT_EQ(chosen, c.file) << c.keys << " from y " << c.mouseY;
        EXPECT_EQ(g_levType, c.levType) << c.keys;
        // The row under the pointer counts once on entry, as the design has it.
        EXPECT_EQ(effects.count(SFX_ROW_CHANGE), 1 + c.keyRowChanges) << c.keys << " from y " << c.mouseY;
        EXPECT_EQ(effects.count(SFX_LEVEL_CHOSEN), 1) << c.keys;
        EXPECT_EQ(g_lastRowChosenByKeys, c.litRow) << c.keys;
    }
}

TEST_F(MenuTest, EnterStillHeldFromTheTitleIsNotTakenAsAChoice)
{
    mouse_y = 300;
    // Held before the screen is built, as it is when Enter has just left the title.
    key[KEY_ENTER] = 1;
    LevelSelectScreen select;
    std::string chosen;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(select.pass(chosen));
    EXPECT_EQ(select.selectedRow, NO_ROW) << "the held Enter did not even light a row";
    key[KEY_ENTER] = 0;
    // This pass with the key up is what lets the next Enter count as a new press.
    EXPECT_FALSE(select.pass(chosen));
    EXPECT_FALSE(press(select, KEY_ENTER, chosen)) << "the first new press lights the row";
    EXPECT_EQ(select.selectedRow, 0);
    EXPECT_TRUE(press(select, KEY_ENTER, chosen));
    EXPECT_EQ(chosen, "Levels/rock_1.lvl");
}

TEST_F(MenuTest, AHeldArrowMovesOneRow)
{
    mouse_y = 10;
    LevelSelectScreen select;
    std::string chosen;
    press(select, KEY_DOWN, chosen); // lights the first row
    // Twenty passes with the arrow down move from row 0 to row 1 and no further; another move
    // needs a release first.
    key[KEY_DOWN] = 1;
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(select.pass(chosen));
    EXPECT_EQ(select.selectedRow, 1);
}

TEST_F(MenuTest, ThePointerTakesTheLitRowAlongOnceTheKeysAreUsed)
{
    mouse_y = 10;
    LevelSelectScreen select;
    std::string chosen;
    const int path[] = {200, 600};
    for (int y : path) {
        mouse_y = y;
        EXPECT_FALSE(select.pass(chosen));
    }
    EXPECT_EQ(select.selectedRow, NO_ROW) << "the mouse alone lights nothing";
    // The pointer rests on row 4 at y 600, yet the first key press lights row 0, and the highlight
    // stays there while the pointer is still.
    EXPECT_FALSE(press(select, KEY_UP, chosen));
    EXPECT_EQ(select.selectedRow, 0);
    // Moving the pointer to row 1 now shifts the highlight there within one pass, because a row is
    // already lit.
    mouse_y = 140;
    EXPECT_FALSE(select.pass(chosen));
    EXPECT_EQ(select.selectedRow, 1);
    EXPECT_TRUE(press(select, KEY_ENTER, chosen));
    EXPECT_EQ(chosen, "Levels/rock_2.lvl");
}

TEST_F(MenuTest, TheRowChosenByEnterIsLitOnTheNextScreenAndAClickLeavesItAlone)
{
    ScopedTempCwd cwd; // the click counts itself in "log.txt"
    mouse_y = 10;
    std::string chosen;
    {
        LevelSelectScreen select;
        EXPECT_EQ(select.selectedRow, NO_ROW);
        // The first press lights row 0 and the next two move to row 2, the row the later screens
        // are expected to remember.
        press(select, KEY_DOWN, chosen);
        press(select, KEY_DOWN, chosen);
        press(select, KEY_DOWN, chosen);
        ASSERT_TRUE(press(select, KEY_ENTER, chosen));
    }
    {
        LevelSelectScreen select;
        EXPECT_EQ(select.selectedRow, 2);
        ASSERT_TRUE(press(select, KEY_ENTER, chosen)) << "one Enter plays the level again";
        EXPECT_EQ(chosen, "Levels/classical_1.lvl");
    }
    {
        LevelSelectScreen select;
        mouse_y = 700;
        mouse_b = 1;
        ASSERT_TRUE(select.pass(chosen));
        EXPECT_EQ(chosen, "Levels/trance_2.lvl");
        mouse_b = 0;
    }
    // The click chose row 5, but a new screen still opens on row 2: only choices made by key are
    // remembered this way.
    EXPECT_EQ(LevelSelectScreen().selectedRow, 2);
}

TEST_F(MenuTest, AfterAWinTheNextLevelIsLitAndSpaceChoosesIt)
{
    ScopedTempCwd cwd; // the click counts itself in "log.txt"
    std::string chosen;
    mouse_y = 300;
    {
        LevelSelectScreen select;
        mouse_b = 1;
        ASSERT_TRUE(select.pass(chosen));
        mouse_b = 0;
        ASSERT_EQ(chosen, "Levels/classical_1.lvl");
    }
    // The click played row 2, so a win moves the highlight on to row 3.
    noteLevelEnded(true);
    LevelSelectScreen select;
    EXPECT_EQ(select.selectedRow, 3) << "the next level's row";
    ASSERT_TRUE(press(select, KEY_SPACE, chosen));
    EXPECT_EQ(chosen, "Levels/classical_2.lvl");
    noteLevelEnded(false);
    EXPECT_EQ(LevelSelectScreen().selectedRow, 3) << "a loss leaves the row lit as it was";
    // Pretends the last row was just played; one more than that would be LEVEL_ROWS, which is not
    // a row, so the win must stay where it is.
    g_lastRowPlayed = LEVEL_ROWS - 1;
    noteLevelEnded(true);
    EXPECT_EQ(LevelSelectScreen().selectedRow, LEVEL_ROWS - 1) << "after the last level, still the last";
}

TEST_F(MenuTest, EnterAndEscapeInTheSamePassEnterWins)
{
    mouse_y = 10;
    LevelSelectScreen select;
    std::string chosen;
    // Two presses light row 1; Enter then needs no further press to choose it, and it ends the
    // screen before Escape's delayed effect.
    press(select, KEY_DOWN, chosen);
    press(select, KEY_DOWN, chosen);
    key[KEY_ESC] = 1;
    key[KEY_ENTER] = 1;
    EXPECT_TRUE(select.pass(chosen));
    EXPECT_EQ(chosen, "Levels/rock_2.lvl");
}

TEST_F(MenuTest, WonLevelsAreMarkedOnTheirRowsAndTheOthersLeftAsTheyWere)
{
    BITMAP* plain = create_bitmap(SCREEN_W, SCREEN_H);
    BITMAP* marked = create_bitmap(SCREEN_W, SCREEN_H);
    ASSERT_TRUE(plain && marked);
    drawFallbackLevelSelect(plain);
    // Both bitmaps start out identical, so any difference found later comes from the marks alone.
    blit(plain, marked, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    Progress progress;
    progress.noteWin("Levels/rock_2.lvl", 415);
    progress.noteWin("Levels/trance_1.lvl", 3762);
    // A win for a file that has no row must mark nothing, which the zero counts for the unwon rows
    // confirm.
    progress.noteWin("Levels/not_listed.lvl", 100);
    drawProgressMarks(marked, progress);
    for (int row = 0; row < LEVEL_ROWS; ++row) {
        const int top = row * LEVEL_ROW_HEIGHT;
        const int changed = differingPixels(plain, marked, 0, top, SCREEN_W - 1, top + LEVEL_ROW_HEIGHT - 1);
        const bool won = row == 1 || row == 4;
        if (won)
            EXPECT_GT(changed, 2000) << "row " << row;
        else
            EXPECT_EQ(changed, 0) << "row " << row;
    }
    // The two times differ, and so do their badges.
    int badgesDiffer = 0;
    // Compares the same strip of rows 1 and 4 within one bitmap; differingPixels cannot do this,
    // as it reads both bitmaps at the same coordinates.
    for (int y = 0; y < LEVEL_ROW_HEIGHT; ++y)
        for (int x = 560; x < 830; ++x)
            badgesDiffer += getpixel(marked, x, LEVEL_ROW_HEIGHT + y) != getpixel(marked, x, 4 * LEVEL_ROW_HEIGHT + y);
    EXPECT_GT(badgesDiffer, 100);
    destroy_bitmap(plain);
    destroy_bitmap(marked);
}

TEST_F(MenuTest, TheHighlightFramesItsRowOnly)
{
    BITMAP* plain = create_bitmap(SCREEN_W, SCREEN_H);
    BITMAP* lit = create_bitmap(SCREEN_W, SCREEN_H);
    ASSERT_TRUE(plain && lit);
    drawFallbackLevelSelect(plain);
    for (int row = 0; row < LEVEL_ROWS; ++row) {
        // Copies the plain picture afresh for each row, or the previous row's frame would count as
        // a change outside this one.
        blit(plain, lit, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        drawRowHighlight(lit, row);
        const int top = row * LEVEL_ROW_HEIGHT;
        // The floor equals eight full-width lines of pixels, so a faint or partial frame would
        // fail.
        EXPECT_GT(differingPixels(plain, lit, 0, top, SCREEN_W - 1, top + LEVEL_ROW_HEIGHT - 1), 4 * 2 * SCREEN_W)
            << "row " << row;
        // Counts everything above and below the row. For row 0 the upper rectangle ends at y -1
        // and adds nothing.
        EXPECT_EQ(differingPixels(plain, lit, 0, 0, SCREEN_W - 1, top - 1) +
                      differingPixels(plain, lit, 0, top + LEVEL_ROW_HEIGHT, SCREEN_W - 1, SCREEN_H - 1),
                  0)
            << "row " << row;
    }
    destroy_bitmap(plain);
    destroy_bitmap(lit);
}

TEST_F(MenuTest, MissingScreenPictureGivesAPlainScreenOfScreenSize)
{
    // With no file to load, the drawing function passed as the second argument supplies the
    // picture. The bitmap belongs to the caller, which destroys it below.
    BITMAP* picture = loadScreenPicture("data/no-such-picture.jpg", drawFallbackLevelSelect);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, SCREEN_W);
    EXPECT_EQ(picture->h, SCREEN_H);
    // The row frames are drawn, so the picture is not one flat colour.
    EXPECT_NE(getpixel(picture, 8, 64), getpixel(picture, 100, 64));
    destroy_bitmap(picture);
}

} // namespace
