// The player's keys: the game's own keys as the defaults, the "controls"
// section of settings.ini, and every action of the hero following a key the
// player chose while the key it replaced does nothing.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/PlayerInput.h"
#include "app/TitleScreen.h"
#include "app/Victory.h"
#include "platform/Controls.h"
#include "platform/SettingsFile.h"
#include "tests/actors_support.h"
#include "tests/support/ScopedControls.h"
#include "tests/support/SettingsFile.h"

using namespace actors_test;

namespace {

// The jump test uses this as both the hero's starting y and the expected y when no jump happens,
// so it has to agree with the floor that openLevel(40, 30, 2) lays.
const float FLOOR_TOP = 448;

// Replaces whatever the file held. The stream closes when the function returns, so the text is on
// disk before a caller hands the path to Allegro. A file that can't be opened goes unreported here
// and shows up only in the caller's checks.
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
}

// Reads the "controls" section of `text` as the game does at start-up, then
// writes the file back as Allegro does when the next configuration file is
// chosen.
void readControlsFrom(const std::string& text)
{
    // Writes into the current directory, so a test creates its ScopedTempCwd before calling this.
    writeText(SETTINGS_FILE, text);
    set_config_file(SETTINGS_FILE);
    controls.readSettings();
    // Without this switch the changes would stay in Allegro's memory, and a test reading the file
    // from disk would see the old text.
    set_config_file("");
}

// gtest builds a new fixture for each test, so the two saved members are constructed before SetUp
// and destroyed after TearDown, around everything a test does to the global controls and GRAVITY.
class ControlsTest : public ::testing::Test {
protected:
    ScopedControls savedControls;
    SavedLevelGlobals saved;

    // Tests set entries of key[] by hand and leave them down, so input is cleared on both sides of
    // each test. Tests that loop over cases also clear it between cases.
    void SetUp() override { resetInput(); }
    void TearDown() override { resetInput(); }
};

TEST_F(ControlsTest, DefaultsAreTheGamesOwnKeys)
{
    const struct {
        Action action;
        const char* name;
        const char* setting;
        const char* shown;
    } cases[] = {
        {ACTION_LEFT, "left", "LEFT", "Left"},
        {ACTION_RIGHT, "right", "RIGHT", "Right"},
        {ACTION_UP, "up", "UP", "Up"},
        {ACTION_DOWN, "down", "DOWN", "Down"},
        {ACTION_JUMP, "jump", "SPACE", "Space"},
        {ACTION_STRIKE, "strike", "Z", "Z"},
        {ACTION_GRAVITY, "gravity", "LCONTROL", "Left Ctrl"},
        {ACTION_LOOK, "look", "LSHIFT RSHIFT", "Left Shift / Right Shift"},
        {ACTION_PAUSE, "pause", "P", "P"},
        {ACTION_MUTE, "mute", "M", "M"},
    };
    // A newly built object, not the global controls, so the result doesn't depend on any settings
    // read earlier.
    const Controls fresh;
    // Fails when an action is added to the enum without a row in the table above.
    ASSERT_EQ(sizeof cases / sizeof cases[0], static_cast<size_t>(ACTION_COUNT));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(actionSettingName(c.action), c.name);
        // The same binding has two spellings: the file separates keys with a space (LSHIFT
        // RSHIFT), the screen with a slash (Left Shift / Right Shift).
        EXPECT_EQ(bindingSettingText(fresh.keys[c.action]), c.setting);
        EXPECT_EQ(fresh.keysText(c.action), c.shown);
    }
}

TEST_F(ControlsTest, ActionHeldWhileAnyOfItsKeysIsHeld)
{
    const struct {
        int scancode;
        Action action;
    } cases[] = {
        {KEY_LEFT, ACTION_LEFT},   {KEY_SPACE, ACTION_JUMP},    {KEY_LCONTROL, ACTION_GRAVITY},
        {KEY_LSHIFT, ACTION_LOOK}, {KEY_RSHIFT, ACTION_LOOK},   {KEY_Z, ACTION_STRIKE},
    };
    for (const auto& c : cases) {
        resetInput();
        key[c.scancode] = 1;
        // Checks every action, not just the expected one, so a key that also sets off a second
        // action fails.
        for (int action = 0; action < ACTION_COUNT; ++action)
            EXPECT_EQ(actionHeld(static_cast<Action>(action)), action == c.action)
                << keySettingName(c.scancode) << " and " << actionSettingName(static_cast<Action>(action));
    }
    // The right Control key is not the gravity key.
    resetInput();
    key[KEY_RCONTROL] = 1;
    EXPECT_FALSE(actionHeld(ACTION_GRAVITY));
}

TEST_F(ControlsTest, KeyNamesGoBothWays)
{
    int named = 0;
    // Scancode 0 is not a key in Allegro, so the walk starts at 1.
    for (int scancode = 1; scancode < KEY_MAX; ++scancode) {
        const std::string name = keySettingName(scancode);
        if (name.empty())
            continue;
        ++named;
        EXPECT_EQ(keyFromSettingName(name), scancode) << name;
    }
    // Scancodes without a name are skipped above, so if the names vanished the loop would pass
    // having checked nothing. This count prevents that.
    EXPECT_GT(named, 100);
    // Lookup ignores case, and a misspelt name, an empty one or one with the KEY_ prefix gives
    // NO_KEY.
    const struct {
        const char* name;
        int scancode;
    } cases[] = {
        {"space", KEY_SPACE}, {"w", KEY_W},     {"F12", KEY_F12},   {"7_pad", KEY_7_PAD},
        {"LControl", KEY_LCONTROL}, {"SPCE", NO_KEY}, {"", NO_KEY}, {"KEY_SPACE", NO_KEY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyFromSettingName(c.name), c.scancode) << c.name;
    EXPECT_EQ(keyDisplayName(KEY_7_PAD), "Pad 7");
    EXPECT_EQ(keyDisplayName(KEY_F2), "F2");
}

TEST_F(ControlsTest, FirstRunWritesTheDefaultsAndKeepsTheRestOfTheFile)
{
    ScopedTempCwd cwd;
    readControlsFrom("[audio]\nlastUsed = DIGI_ALSA\nmaxvolumemusic = 40\n\n[mine]\nnote = kept\n");
    for (int action = 0; action < ACTION_COUNT; ++action) {
        const Action a = static_cast<Action>(action);
        // The expected text comes from a fresh Controls, so this test checks only that the
        // defaults reach the file; DefaultsAreTheGamesOwnKeys pins what they are.
        EXPECT_EQ(readConfigValue(SETTINGS_FILE, "controls", actionSettingName(a)),
                  bindingSettingText(Controls().keys[a]))
            << actionSettingName(a);
    }
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "audio", "lastUsed"), "DIGI_ALSA");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "audio", "maxvolumemusic"), "40");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "mine", "note"), "kept");
}

TEST_F(ControlsTest, ThePlayersKeysAreReadAndAnUnusableOneKeepsTheDefault)
{
    const struct {
        const char* text;
        int first, second;
    } cases[] = {
        {"W", KEY_W, NO_KEY},
        {"w", KEY_W, NO_KEY},
        {"UP W", KEY_UP, KEY_W},
        {"SPCE", KEY_SPACE, NO_KEY},     // no such key
        {"ESC", KEY_SPACE, NO_KEY},      // Escape stays the way out
        {"A B C", KEY_SPACE, NO_KEY},    // more keys than an action holds
        {"", KEY_SPACE, NO_KEY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScopedTempCwd cwd;
        // The global controls still hold the previous case's keys, so reading must replace them:
        // SPCE comes after UP W and must give Space, not Up. The strike line follows the jump line
        // to show that a bad value doesn't spoil its neighbour.
        readControlsFrom(std::string("[controls]\njump = ") + c.text + "\nstrike = X\n");
        EXPECT_EQ(controls.keys[ACTION_JUMP][0], c.first);
        EXPECT_EQ(controls.keys[ACTION_JUMP][1], c.second);
        EXPECT_EQ(controls.keys[ACTION_STRIKE][0], KEY_X);
        EXPECT_EQ(controls.keys[ACTION_LEFT][0], KEY_LEFT) << "missing names take the default";
        // The player's own text stays for the player to mend.
        if (*c.text) {
            EXPECT_EQ(readConfigValue(SETTINGS_FILE, "controls", "jump"), c.text);
        }
    }
}

TEST_F(ControlsTest, RemappedJumpKeyJumpsAndTheOldOneDoesNot)
{
    // Replacing the first slot is enough, because jump has only one key by default.
    controls.keys[ACTION_JUMP][0] = KEY_W;
    const struct {
        int held;
        bool takesOff;
    } cases[] = {{KEY_W, true}, {KEY_SPACE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(keySettingName(c.held));
        resetInput();
        GRAVITY = 2;
        Map map = openLevel(40, 30, 2);
        Player hero;
        hero.width = 48;
        hero.height = 64;
        hero.x = 200;
        hero.y = FLOOR_TOP;
        key[c.held] = 1;
        // Held for the whole boost: four ticks at take-off speed, each tick
        // handed the actions the level loop samples from the keys.
        for (int tick = 0; tick < 4; ++tick) {
            hero.update(map, sampleTickInput());
            // y grows downwards, so take-off speed is negative.
            EXPECT_FLOAT_EQ(hero.yVel, c.takesOff ? -26.0f : 0.0f) << "tick " << tick + 1;
        }
        // Four ticks at 26 pixels each: 448 - 104 = 344.
        EXPECT_FLOAT_EQ(hero.y, c.takesOff ? FLOOR_TOP - 4 * 26 : FLOOR_TOP);
    }
}

// Each of the world's actions on a key of the player's choosing: the new key
// acts, the design's key no longer does.
TEST_F(ControlsTest, EveryActionFollowsItsRemappedKey)
{
    struct Case {
        const char* what;
        Action action;
        int newKey, oldKey;
    };
    const Case cases[] = {
        {"run right", ACTION_RIGHT, KEY_D, KEY_RIGHT},
        {"strike", ACTION_STRIKE, KEY_J, KEY_Z},
        {"gravity", ACTION_GRAVITY, KEY_G, KEY_LCONTROL},
        {"look with up", ACTION_LOOK, KEY_TAB, KEY_LSHIFT},
    };
    for (const Case& c : cases) {
        for (bool useNew : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (useNew ? ": new key" : ": old key"));
            resetInput();
            // The remapping of the previous run is still in the global controls and would
            // otherwise carry over into this one.
            controls.setDefaults();
            controls.keys[c.action][0] = c.newKey;
            // Look has two default keys; clearing the second slot leaves the new key as the only
            // one.
            controls.keys[c.action][1] = NO_KEY;
            GRAVITY = 2;
            Map map = openLevel(200, 96, 2);
            GameState state;
            state.player.width = 48;
            state.player.height = 64;
            state.player.x = 1500;
            state.player.y = MAX_LEVEL_HEIGHT - 32;
            // The view at the level's foot, the hero in it.
            state.cameraX = 1000;
            state.cameraY = MAX_LEVEL_HEIGHT - SCREEN_H;
            const int held = useNew ? c.newKey : c.oldKey;
            key[held] = 1;
            if (c.action == ACTION_LOOK)
                key[KEY_UP] = 1; // the view steps up by hand only while look is held
            // A single tick must be enough for each action to show its effect.
            state.update(map, sampleTickInput());
            bool acted = false;
            switch (c.action) {
            case ACTION_RIGHT: acted = state.player.xVel > 0; break;
            case ACTION_STRIKE: acted = state.player.state == STATE_ATTACK1; break;
            case ACTION_GRAVITY: acted = GRAVITY < 0; break;
            // One tick of looking up moves the view 12 pixels from where it was placed above.
            case ACTION_LOOK: acted = state.cameraY == MAX_LEVEL_HEIGHT - SCREEN_H - 12; break;
            default: break;
            }
            // Covers both halves: the new key must act and the old key must not.
            EXPECT_EQ(acted, useNew);
            state.unloadAll();
        }
    }
}

// The arrows keep working in menus even after up and down move to other keys, so a remapping can't
// leave the menus without directions.
TEST_F(ControlsTest, MenuDirectionsAnswerTheArrowsAndThePlayersKeys)
{
    controls.keys[ACTION_UP][0] = KEY_W;
    controls.keys[ACTION_DOWN][0] = KEY_S;
    const struct {
        int held;
        Action direction;
        bool answers;
    } cases[] = {
        {KEY_UP, ACTION_UP, true},     {KEY_W, ACTION_UP, true},       {KEY_S, ACTION_DOWN, true},
        {KEY_DOWN, ACTION_DOWN, true}, {KEY_LEFT, ACTION_LEFT, true},  {KEY_W, ACTION_DOWN, false},
        {KEY_UP, ACTION_DOWN, false},  {KEY_SPACE, ACTION_JUMP, false}, // not a direction
    };
    for (const auto& c : cases) {
        resetInput();
        key[c.held] = 1;
        EXPECT_EQ(menuDirectionHeld(c.direction), c.answers)
            << keySettingName(c.held) << " for " << actionSettingName(c.direction);
    }
}

TEST_F(ControlsTest, TheControlsScreenShowsTheKeysInForce)
{
    std::vector<ControlsRow> table = controlsTable();
    // Stops the test here if rows are missing, since the lines below index into the table.
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[0].what, "Run left / right");
    EXPECT_EQ(table[0].keys, "Left / Right");
    EXPECT_EQ(table[1].keys, "Space");
    EXPECT_EQ(table[4].keys, "Left Shift / Right Shift");
    controls.keys[ACTION_JUMP][0] = KEY_W;
    controls.keys[ACTION_LEFT][0] = KEY_A;
    // The table is a copy of the texts at the time of the call, so it is fetched again after the
    // keys change.
    table = controlsTable();
    EXPECT_EQ(table[0].keys, "A / Right");
    EXPECT_EQ(table[1].what, "Jump");
    EXPECT_EQ(table[1].keys, "W");
}

TEST_F(ControlsTest, TheVictoryPictureEndsOnTheJumpKeyInForce)
{
    controls.keys[ACTION_JUMP][0] = KEY_W;
    // The key is down before the wait begins, and Space is not, so a wait that still listened for
    // the default key would not see a press.
    key[KEY_W] = 1;
    EXPECT_EQ(waitForVictoryPicture(), 0);
}

} // namespace
