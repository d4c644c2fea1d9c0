#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "app/LevelSelectScreen.h"
#include "app/TitleScreen.h"
#include "level/Map.h"
#include "platform/CloseRequest.h"
#include "platform/ScreenPicture.h"
#include "tests/support/AllegroTestEnvironment.h"

namespace {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetInput();
        g_levType = 0;
    }
    void TearDown() override { resetInput(); }
};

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
            continue;
        }
        ASSERT_NE(level, nullptr) << "y " << c.mouseY;
        EXPECT_STREQ(level->file, c.file) << "y " << c.mouseY;
        EXPECT_EQ(level->levType, c.levType) << "y " << c.mouseY;
    }
}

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
    std::string chosen = "unchanged";
    EXPECT_TRUE(select.pass(chosen));
    EXPECT_EQ(chosen, "Levels/trance_2.lvl");
    EXPECT_EQ(g_levType, 1);
}

TEST_F(MenuTest, ClickBelowTheLastRowKeepsTheScreen)
{
    ScopedTempCwd cwd;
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
        key[held] = held != 0;
        g_closeRequested = true;
        EXPECT_EQ(introLevelSelect(), "");
    }
    show_mouse(nullptr); // the level select leaves the pointer on the screen
}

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
        resetInput();
        if (c.keyCode)
            key[c.keyCode] = 1;
        else
            mouse_b = 2;
        EXPECT_EQ(titleLeaveKeyDown(), c.leavesTitle) << c.keyCode;
        EXPECT_EQ(creditsLeaveKeyDown(), c.leavesCredits) << c.keyCode;
    }
}

TEST_F(MenuTest, MissingScreenPictureGivesAPlainScreenOfScreenSize)
{
    BITMAP* picture = loadScreenPicture("data/no-such-picture.jpg", drawFallbackLevelSelect);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, SCREEN_W);
    EXPECT_EQ(picture->h, SCREEN_H);
    // The row frames are drawn, so the picture is not one flat colour.
    EXPECT_NE(getpixel(picture, 8, 64), getpixel(picture, 100, 64));
    destroy_bitmap(picture);
}

} // namespace
