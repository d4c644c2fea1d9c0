// The gamepad as the keyboard: joy[] written as Allegro's joystick driver
// fills it, then one mirror into key[], as each 10 ms poll does.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/PlayerInput.h"
#include "platform/Controls.h"
#include "platform/Gamepad.h"
#include "platform/SettingsFile.h"
#include "tests/actors_support.h"
#include "tests/support/ScopedControls.h"
#include "tests/support/SettingsFile.h"

using namespace actors_test;

namespace {

// A pad as the Linux driver reports a common one: 8 axes in four sticks
// (left stick, left trigger with the right stick's x, ..., the cross) and 11
// buttons.
void connectPads(int count)
{
    num_joysticks = count;
    for (int n = 0; n < MAX_JOYSTICKS; ++n) {
        JOYSTICK_INFO& pad = joy[n];
        pad = JOYSTICK_INFO();
        pad.num_sticks = 4;
        pad.num_buttons = 11;
        for (int s = 0; s < pad.num_sticks; ++s)
            pad.stick[s].num_axis = 2;
    }
}

void pressButton(int button, bool down = true, int pad = 0) { joy[pad].button[button].b = down; }

// Direction: -1 toward d1 (left, up), +1 toward d2 (right, down), 0 centred.
void pushStick(int stick, int axis, int direction, int pad = 0)
{
    joy[pad].stick[stick].axis[axis].d1 = direction < 0;
    joy[pad].stick[stick].axis[axis].d2 = direction > 0;
}

std::vector<int> keysHeld()
{
    std::vector<int> held;
    for (int k = 1; k < KEY_MAX; ++k)
        if (key[k])
            held.push_back(k);
    return held;
}

class GamepadTest : public ::testing::Test {
protected:
    ScopedControls savedControls;

    void SetUp() override
    {
        resetInput();
        controls.setDefaults();
        gamepad.setDefaults();
        gamepad.releaseAll();
        connectPads(1);
    }
    void TearDown() override
    {
        connectPads(0);
        gamepad.releaseAll();
        resetInput();
    }
};

TEST_F(GamepadTest, EachButtonAndDirectionHoldsItsKeyAndLetsItGo)
{
    const struct {
        const char* what;
        int button;            // or -1
        int stick, axis, direction;
        std::vector<int> keys; // held while the pad is
    } cases[] = {
        {"A: jump, and Enter on the menus", 0, 0, 0, 0, {KEY_ENTER, KEY_SPACE}},
        {"B: gravity", 1, 0, 0, 0, {KEY_LCONTROL}},
        {"X: strike / shoot", 2, 0, 0, 0, {KEY_Z}},
        {"LB: look", 4, 0, 0, 0, {KEY_LSHIFT}},
        {"Back: Escape", 6, 0, 0, 0, {KEY_ESC}},
        {"Start: pause", 7, 0, 0, 0, {KEY_P}},
        {"Y: nothing", 3, 0, 0, 0, {}},
        {"stick left", -1, 0, 0, -1, {KEY_LEFT}},
        {"stick right", -1, 0, 0, 1, {KEY_RIGHT}},
        {"stick up", -1, 0, 1, -1, {KEY_UP}},
        {"stick down", -1, 0, 1, 1, {KEY_DOWN}},
        {"cross left", -1, 3, 0, -1, {KEY_LEFT}},
        {"cross down", -1, 3, 1, 1, {KEY_DOWN}},
        {"a trigger at rest steers nothing", -1, 1, 0, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.button >= 0)
            pressButton(c.button);
        else
            pushStick(c.stick, c.axis, c.direction);
        gamepad.mirror();
        std::vector<int> expected = c.keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keysHeld(), expected);
        connectPads(1); // everything let go
        gamepad.mirror();
        EXPECT_TRUE(keysHeld().empty());
    }
}

TEST_F(GamepadTest, TheKeyboardKeepsTheKeysItHolds)
{
    // The keyboard first: the pad does not take the key over, and letting go
    // of the pad leaves it held.
    key[KEY_SPACE] = 1;
    pressButton(0);
    gamepad.mirror();
    pressButton(0, false);
    gamepad.mirror();
    EXPECT_EQ(key[KEY_SPACE], 1);
    EXPECT_EQ(key[KEY_ENTER], 0);
    // A key the keyboard lets go while the pad holds its button is the pad's
    // from the next poll on.
    pressButton(0);
    gamepad.mirror();
    key[KEY_SPACE] = 0;
    gamepad.mirror();
    EXPECT_EQ(key[KEY_SPACE], 1);
    pressButton(0, false);
    gamepad.mirror();
    EXPECT_EQ(key[KEY_SPACE], 0);
}

TEST_F(GamepadTest, ThePadPressesThePlayersOwnKeys)
{
    controls.keys[ACTION_JUMP][0] = KEY_W;
    controls.keys[ACTION_LEFT][0] = KEY_A;
    controls.keys[ACTION_LOOK][0] = KEY_TAB;
    pressButton(0);
    pressButton(4);
    pushStick(0, 0, -1);
    gamepad.mirror();
    EXPECT_EQ(keysHeld(), (std::vector<int>{KEY_A, KEY_W, KEY_TAB, KEY_ENTER}));
}

TEST_F(GamepadTest, AnyConnectedPadCountsAndWithoutOneNothingChanges)
{
    connectPads(2);
    pressButton(2, true, 1);
    gamepad.mirror();
    EXPECT_EQ(key[KEY_Z], 1);

    // No joystick: whatever joy[] holds, key[] is the keyboard's alone.
    connectPads(0);
    gamepad.mirror();
    EXPECT_EQ(key[KEY_Z], 0) << "the pad that went away lets go";
    pressButton(0);
    pushStick(0, 0, 1);
    key[KEY_LEFT] = 1;
    gamepad.mirror();
    EXPECT_EQ(keysHeld(), std::vector<int>{KEY_LEFT});
}

TEST_F(GamepadTest, ThePadJumpsTheHero)
{
    SavedLevelGlobals saved;
    GRAVITY = 2;
    Map map = openLevel(40, 30, 2);
    Player hero;
    hero.width = 48;
    hero.height = 64;
    hero.x = 200;
    hero.y = 448;
    pressButton(0);
    pushStick(0, 0, 1);
    gamepad.mirror();
    // The level loop samples the actions the pad pressed and hands them down.
    hero.update(map, sampleTickInput());
    EXPECT_FLOAT_EQ(hero.yVel, -26.0f);
    EXPECT_FLOAT_EQ(hero.xVel, 4.0f);
}

class GamepadSettingsTest : public GamepadTest {
protected:
    void readFrom(const std::string& text)
    {
        std::ofstream(SETTINGS_FILE) << text;
        set_config_file(SETTINGS_FILE);
        gamepad.readSettings();
        set_config_file("");
    }
};

TEST_F(GamepadSettingsTest, FirstRunWritesTheDefaultsBesideTheOtherSections)
{
    ScopedTempCwd cwd;
    readFrom("[audio]\nlastUsed = DIGI_ALSA\n");
    const struct {
        const char* name;
        const char* value;
    } written[] = {{"jump", "0"},  {"strike", "2"}, {"gravity", "1"}, {"look", "4"},
                   {"pause", "7"}, {"back", "6"},   {"confirm", "0"}, {"sticks", "0 3"}};
    for (const auto& w : written)
        EXPECT_EQ(readConfigValue(SETTINGS_FILE, "gamepad", w.name), w.value) << w.name;
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "audio", "lastUsed"), "DIGI_ALSA");
}

TEST_F(GamepadSettingsTest, ThePlayersButtonsAreReadAndNonsenseKeepsTheDefault)
{
    ScopedTempCwd cwd;
    readFrom("[gamepad]\njump = 3\nstrike = none\ngravity = B\nlook = -2\npause = 40\nsticks = 1\n");
    EXPECT_EQ(gamepad.buttons[PAD_JUMP], 3);
    EXPECT_EQ(gamepad.buttons[PAD_STRIKE], NO_BUTTON);
    EXPECT_EQ(gamepad.buttons[PAD_GRAVITY], 1) << "not a number";
    EXPECT_EQ(gamepad.buttons[PAD_LOOK], 4) << "below 0";
    EXPECT_EQ(gamepad.buttons[PAD_PAUSE], 7) << "beyond Allegro's 32 buttons";
    EXPECT_EQ(gamepad.buttons[PAD_BACK], 6) << "missing";
    EXPECT_EQ(gamepad.sticks[0], 1);
    EXPECT_EQ(gamepad.sticks[1], NO_STICK);

    // What was read is what the pad does.
    pressButton(3);
    pressButton(2);
    pushStick(0, 0, 1);
    pushStick(1, 0, -1);
    gamepad.mirror();
    EXPECT_EQ(keysHeld(), (std::vector<int>{KEY_SPACE, KEY_LEFT}));
}

} // namespace
