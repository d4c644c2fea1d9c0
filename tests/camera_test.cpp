// The camera: easing toward the hero, looking around with Shift and the
// arrows, and the four rules that keep the hero in view.
#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "level/Map.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/HeldInput.h"
#include "world/GameState.h"

namespace {

// The camera is the window's top left corner in the level, so its limits are 3072 - 1024 = 2048
// across and 1536 - 768 = 768 down.
const int W = 1024, H = 768;
const int LEVEL_W = 3072, LEVEL_H = 1536;

class CameraTest : public ::testing::Test {
protected:
    GameState state;

    // The level's size is global, so it is set again for each test. The hero's width and height
    // differ, which lets the keep-in-view cases tell which of them a rule uses.
    void SetUp() override
    {
        resetInput();
        MAX_LEVEL_WIDTH = LEVEL_W;
        MAX_LEVEL_HEIGHT = LEVEL_H;
        state.player.width = 32;
        state.player.height = 48;
    }
    void TearDown() override { resetInput(); }

    // Sets hero and camera outright, so a table row does not depend on where the row before left
    // them.
    void place(float x, float y, int cameraX, int cameraY)
    {
        state.player.x = x;
        state.player.y = y;
        state.cameraX = cameraX;
        state.cameraY = cameraY;
    }
};

TEST_F(CameraTest, HeroAtTheCentreKeepsTheCameraStill)
{
    place(1000 + W / 2, 300 + H / 2, 1000, 300);
    for (int tick = 0; tick < 5; ++tick)
        state.updateCamera(heldInput());
    EXPECT_EQ(state.cameraX, 1000);
    EXPECT_EQ(state.cameraY, 300);
}

// The step is a sixteenth of the offset with the fraction dropped: 20 / 16 = 1.25 moves one pixel,
// 15 / 16 moves none. Dropping it toward zero makes left and up mirror right and down; rounding
// down would turn -1.25 into -2.
TEST_F(CameraTest, EasesOnePixelATickUntilUnderSixteenPixelsOff)
{
    const struct {
        const char* what;
        float dx, dy;         // hero's offset from the screen's centre
        int stepX, stepY;     // expected camera step per tick while moving
    } cases[] = {
        {"right", 20, 0, 1, 0},
        {"left", -20, 0, -1, 0},
        {"down", 0, 20, 0, 1},
        {"up", 0, -20, 0, -1},
    };
    for (const auto& c : cases) {
        place(1000 + W / 2 + c.dx, 300 + H / 2 + c.dy, 1000, 300);
        // 20, 19, 18, 17 and 16 pixels off move one pixel; 15 is under the step.
        std::vector<int> xs, ys;
        for (int tick = 0; tick < 8; ++tick) {
            state.updateCamera(heldInput());
            xs.push_back(state.cameraX);
            ys.push_back(state.cameraY);
        }
        for (int tick = 0; tick < 8; ++tick) {
            // Counts the pixels moved so far: 1 to 5 over the first five ticks, then 5 for the
            // rest, when the camera must stay put.
            const int moved = tick < 5 ? tick + 1 : 5;
            EXPECT_EQ(xs[tick], 1000 + c.stepX * moved) << c.what << " tick " << tick;
            EXPECT_EQ(ys[tick], 300 + c.stepY * moved) << c.what << " tick " << tick;
        }
    }
}

// A y of 684 is 300 + 384, the centre, so those rows move only across. At the bottom the hero is
// 1530 - 760 - 384 = 386 pixels off, a step of 24 that would reach 784 and is clamped to 768. An
// offset of 31.9 gives 1.99, which moves one pixel.
TEST_F(CameraTest, EasingIsASixteenthOfTheDistanceClampedToTheLevel)
{
    const struct {
        const char* what;
        float x, y;
        int cameraX, cameraY;
        int expectX, expectY;
    } cases[] = {
        // 200 pixels right of centre: 12.5 -> 12.
        {"far right", 1712, 684, 1000, 300, 1012, 300},
        // 516 pixels left of centre from 5: clamped at 0.
        {"at the left edge", 0, 684, 5, 300, 0, 300},
        // 448 pixels right of centre: 28, clamped at the level's width.
        {"at the right edge", 3000, 684, 2040, 300, 2048, 300},
        {"at the bottom", 1512, 1530, 1000, 760, 1000, 768},
        {"truncated toward zero", 1000 + 512 + 31.9f, 684, 1000, 300, 1001, 300},
    };
    for (const auto& c : cases) {
        place(c.x, c.y, c.cameraX, c.cameraY);
        state.updateCamera(heldInput());
        EXPECT_EQ(state.cameraX, c.expectX) << c.what;
        EXPECT_EQ(state.cameraY, c.expectY) << c.what;
    }
}

// The limit is tested before the step, not after. From 2043, still under 2048, a step of 12 lands
// on 2055, seven past the limit, and from there no further step is taken. Going left, 5 becomes -7
// in the same way.
TEST_F(CameraTest, ShiftAndArrowsStepTwelvePixelsAndMayOvershootOnce)
{
    place(2500, 800, LEVEL_W - W - 5, 400);
    hold(ACTION_LOOK);
    hold(ACTION_RIGHT);
    state.updateCamera(heldInput());
    EXPECT_EQ(state.cameraX, LEVEL_W - W + 7);
    state.updateCamera(heldInput());
    state.updateCamera(heldInput());
    EXPECT_EQ(state.cameraX, LEVEL_W - W + 7) << "no step beyond the limit";
    EXPECT_EQ(state.cameraY, 400) << "the hero is not followed while Shift is held";

    // Look stays held throughout; only the arrows change. Right has to be released first, or it
    // would act together with left.
    hold(ACTION_RIGHT, false);
    hold(ACTION_LEFT);
    hold(ACTION_UP);
    place(600, 500, 5, 430);
    state.updateCamera(heldInput());
    EXPECT_EQ(state.cameraX, -7);
    EXPECT_EQ(state.cameraY, 418);
    state.updateCamera(heldInput());
    EXPECT_EQ(state.cameraX, -7);

    hold(ACTION_LEFT, false);
    hold(ACTION_UP, false);
    hold(ACTION_DOWN);
    // One pixel short of the lower limit still allows a full step: 767 + 12 = 779, which is 11
    // past it.
    place(600, 1500, 100, LEVEL_H - H - 1);
    state.updateCamera(heldInput());
    EXPECT_EQ(state.cameraY, LEVEL_H - H + 11);
}

TEST_F(CameraTest, KeepInViewRules)
{
    // Shift without arrows: only the keep-in-view rules act.
    hold(ACTION_LOOK);
    // Positions lose their fraction: 1100.9 gives 1100 + 32 + 40 - 1024 = 148. The right rule
    // stops on the hero's height of 48: 3025 + 48 = 3073 is past the level's 3072 and nothing
    // moves, while 3023 + 48 = 3071 still moves the camera. A y of 1168 is exactly the window's
    // lower edge, 400 + 768, and counts as inside.
    const struct {
        const char* what;
        float x, y;
        int cameraX, cameraY;
        int expectX, expectY;
    } cases[] = {
        {"right: beyond the window's right margin", 1100.9f, 800, 0, 400, 148, 400},
        {"right: not while x + height reaches the level's width", 3032, 800, 1900, 400, 1900, 400},
        {"right: x + width under the level's width is not enough", 3025, 800, 1900, 400, 1900, 400},
        {"right: x + height just under the level's width", 3023, 800, 1900, 400, 3023 + 32 + 40 - W, 400},
        {"left: left of the window", 99.7f, 800, 200, 400, 99, 400},
        {"bottom: below the window", 500, 1300.5f, 0, 400, 0, 1300 - H},
        {"bottom: not at the level's bottom", 500, 1536, 0, 400, 0, 400},
        {"bottom: just inside the window", 500, 1168, 0, 400, 0, 400},
        {"top: above the window", 500, 300.5f, 0, 500, 0, 252 + 40},
        {"top: head at or above the level's top", 500, 48, 0, 500, 0, 500},
        {"top: head 40 pixels inside the window", 500, 588, 0, 500, 0, 500},
    };
    for (const auto& c : cases) {
        place(c.x, c.y, c.cameraX, c.cameraY);
        state.updateCamera(heldInput());
        EXPECT_EQ(state.cameraX, c.expectX) << c.what;
        EXPECT_EQ(state.cameraY, c.expectY) << c.what;
    }
}

// The hero stands 200 pixels right of centre, so a camera that ignored the pause would move at
// once. Afterwards only the direction is checked, which holds even if the full update moves the
// hero too.
TEST_F(CameraTest, UpdateMovesTheCameraButNotWhenPaused)
{
    Map map;
    place(1712, 684, 1000, 300);
    map.paused = true;
    state.update(map, heldInput());
    EXPECT_EQ(state.cameraX, 1000);
    map.paused = false;
    state.player.x = 1712;
    state.player.y = 684;
    state.update(map, heldInput());
    EXPECT_GT(state.cameraX, 1000);
}

} // namespace
