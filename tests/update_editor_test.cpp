// The editor build's F12: it switches edit mode once per press and takes the
// Left Control latch with it.
#include <allegro.h>
#include <gtest/gtest.h>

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
    state.update(map);
    EXPECT_EQ(g_levelEdit, 1);
    EXPECT_TRUE(effects.heard(SFX_EDIT_TOGGLE)) << "the toggle's blip";
    EXPECT_EQ(GRAVITY, 2) << "Left Control is not handled in that tick";
    for (int tick = 0; tick < 5; ++tick)
        state.update(map);
    EXPECT_EQ(g_levelEdit, 1);

    // Left Control alone finds the latch still set by F12.
    key[KEY_F12] = 0;
    state.update(map);
    EXPECT_EQ(GRAVITY, 2);
    key[KEY_LCONTROL] = 0;
    state.update(map);
    EXPECT_FALSE(state.ctrlHeldDown);

    key[KEY_F12] = 1;
    state.update(map);
    EXPECT_EQ(g_levelEdit, 0);
}

} // namespace
