// The editor build's F12: it switches edit mode once per press and takes the
// Left Control latch with it. In edit mode Left Control also starts the
// editor's Control commands, which must leave gravity alone.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PlayerInput.h"
#include "audio/sound.h"
#include "level/Map.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/EffectLog.h"
#include "world/GameState.h"

// This program is the editor build.
extern const bool EDIT_TOGGLE_ENABLED = true;

namespace {

class EditToggleTest : public ::testing::Test {
protected:
    GameState state;
    Map map;

    void SetUp() override
    {
        resetInput();
        g_levelEdit = 0;
        GRAVITY = 2;
    }
    void TearDown() override
    {
        g_levelEdit = 0;
        GRAVITY = 2;
        resetInput();
    }
    EffectLog effects;
    void clearSoundMarks() { EffectLog::played().clear(); }
};

TEST_F(EditToggleTest, F12SwitchesEditModeOncePerPress)
{
    key[KEY_F12] = 1;
    key[KEY_LCONTROL] = 1;
    clearSoundMarks();
    state.update(map, sampleTickInput());
    EXPECT_EQ(g_levelEdit, 1);
    EXPECT_TRUE(effects.heard(SFX_EDIT_TOGGLE)) << "the toggle's blip";
    EXPECT_EQ(GRAVITY, 2) << "Left Control is not handled in that tick";
    for (int tick = 0; tick < 5; ++tick)
        state.update(map, sampleTickInput());
    EXPECT_EQ(g_levelEdit, 1);

    // Left Control alone finds the latch still set by F12.
    key[KEY_F12] = 0;
    state.update(map, sampleTickInput());
    EXPECT_EQ(GRAVITY, 2);
    key[KEY_LCONTROL] = 0;
    state.update(map, sampleTickInput());
    EXPECT_FALSE(state.ctrlHeldDown);

    key[KEY_F12] = 1;
    state.update(map, sampleTickInput());
    EXPECT_EQ(g_levelEdit, 0);
}

// Keys held in one tick: "C" Left Control, "S" "O" "R" "T" the editor's
// command letters.
void holdKeys(const std::string& held)
{
    key[KEY_LCONTROL] = held.find('C') != std::string::npos;
    key[KEY_S] = held.find('S') != std::string::npos;
    key[KEY_O] = held.find('O') != std::string::npos;
    key[KEY_R] = held.find('R') != std::string::npos;
    key[KEY_T] = held.find('T') != std::string::npos;
}

// A designer presses Control a moment before the letter: in edit mode the
// reversal waits for Control's release and is dropped once a command key has
// joined it. In play, Control reverses at once as it always did.
TEST_F(EditToggleTest, EditorControlCommandsLeaveGravityAlone)
{
    const struct {
        const char* what;
        bool editMode;
        int groove;
        std::vector<std::string> ticks;
        std::vector<int> gravity; // after each tick
        int reversals;
        int refusals;
    } cases[] = {
        {"Ctrl+S pressed together", true, 100, {"CS", "CS", "", ""}, {2, 2, 2, 2}, 0, 0},
        {"Control a tick ahead of S", true, 100, {"C", "CS", "C", ""}, {2, 2, 2, 2}, 0, 0},
        {"Control ahead of O", true, 100, {"C", "C", "CO", ""}, {2, 2, 2, 2}, 0, 0},
        {"Control ahead of R", true, 100, {"C", "CR", ""}, {2, 2, 2}, 0, 0},
        {"Control ahead of T", true, 100, {"C", "CT", "T", ""}, {2, 2, 2, 2}, 0, 0},
        {"too little groove: no refusal either", true, 10, {"C", "CS", ""}, {2, 2, 2}, 0, 0},
        {"Control alone reverses on its release", true, 100, {"C", "C", "", "S"}, {2, 2, -2, -2}, 1, 0},
        {"Control alone with too little groove is refused", true, 10, {"C", ""}, {2, 2}, 0, 1},
        {"a letter after the release changes nothing", true, 100, {"C", "", "CS", ""}, {2, -2, -2, -2}, 1, 0},
        {"in play Control reverses at once", false, 100, {"C", "CS", ""}, {-2, -2, -2}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        GameState world;
        world.player.groove = c.groove;
        g_levelEdit = c.editMode;
        clearSoundMarks();
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            holdKeys(c.ticks[i]);
            world.update(map, sampleTickInput());
            EXPECT_EQ(GRAVITY, c.gravity[i]) << "tick " << i << " holding \"" << c.ticks[i] << "\"";
        }
        EXPECT_EQ(effects.count(SFX_GRAVITY_REVERSE), c.reversals);
        EXPECT_EQ(effects.count(SFX_REFUSED), c.refusals);
    }
}

} // namespace
