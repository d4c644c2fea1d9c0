// The options screen: rows chosen with Up and Down, volumes changed with Left
// and Right (a held arrow repeats), the mute switched once per press, Escape
// leaving; every change reaches the sound at once.
#include <allegro.h>
#include <gtest/gtest.h>

#include "app/OptionsScreen.h"
#include "audio/ogg.h"
#include "audio/sound.h"
#include "platform/CloseRequest.h"
#include "platform/Controls.h"
#include "platform/Display.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/EffectLog.h"
#include "tests/support/ScopedControls.h"

namespace {

// Drives the options screen pass by pass: a test writes Allegro's `key` array, calls
// `options.pass` with a time of its own choosing, then checks the chosen row and what reached the
// global `sound`, `music` and `display`. `pass` returns true only when the screen is to be left,
// so ordinary passes are expected to return false. Volumes and input outlive a test, so the
// fixture resets them before and after each one, and some loops call `SetUp` again to begin a case
// from the defaults. `SetUp` leaves `options.row` and `display.wanted` alone; tests that depend on
// those set them themselves. The last tests check the choice lists, texts and percentages
// directly, without a pass.
class OptionsTest : public ::testing::Test {
protected:
    ScopedControls savedControls;
    EffectLog effects;
    OptionsScreen options;
    int now = 0;

    void SetUp() override
    {
        resetInput();
        sound.maxVolumeMusic = DEFAULT_VOLUME_MUSIC;
        sound.maxVolumeSounds = DEFAULT_VOLUME_SOUNDS;
        sound.maxVolumeMaster = DEFAULT_VOLUME_MASTER;
        sound.muted = false;
    }
    // `sound` is shared with the other tests, so the default volumes and the unmuted state are put
    // back here.
    void TearDown() override
    {
        SetUp();
        resetInput();
    }

    // One press: down for one pass, up for the next.
    void tap(int scancode)
    {
        key[scancode] = 1;
        EXPECT_FALSE(options.pass(now++));
        // The screen must see the key up, or the next tap of the same key would count as one long
        // hold. A tap takes two units of `now`, far short of the repeat delay.
        key[scancode] = 0;
        EXPECT_FALSE(options.pass(now++));
    }
};

TEST_F(OptionsTest, UpAndDownChooseTheRowRoundAndRound)
{
    EXPECT_EQ(options.row, OPTION_MUSIC);
    const struct {
        int scancode;
        int row;
    } taps[] = {{KEY_DOWN, OPTION_EFFECTS},   {KEY_DOWN, OPTION_MUTE},  {KEY_DOWN, OPTION_DISPLAY},
                {KEY_DOWN, OPTION_SCALE},     {KEY_DOWN, OPTION_FRAME_LIMIT}, {KEY_DOWN, OPTION_MUSIC},
                {KEY_UP, OPTION_FRAME_LIMIT}, {KEY_UP, OPTION_SCALE},   {KEY_UP, OPTION_DISPLAY},
                {KEY_UP, OPTION_MUTE},        {KEY_UP, OPTION_EFFECTS}};
    for (const auto& t : taps) {
        tap(t.scancode);
        EXPECT_EQ(options.row, t.row);
    }
    // One sound for each of the 11 taps above, counted before the held key below adds its own.
    EXPECT_EQ(effects.count(SFX_ROW_CHANGE), 11) << "each row change is heard, as on the level select";
    // Held, a row key moves once however long it is held.
    key[KEY_DOWN] = 1;
    // Twenty passes over 200 units, well past the delay at which a volume would repeat: the row
    // moves from effects to mute and no further.
    for (int t = 0; t < 200; t += 10)
        options.pass(now + t);
    EXPECT_EQ(options.row, OPTION_MUTE);
}

TEST_F(OptionsTest, LeftAndRightStepEachVolumeWithinItsRange)
{
    // Each case starts from music 127 and effects 160, and a tap is worth 16. Seven taps left give
    // 127 - 112 = 15, and the eighth stops at 0 instead of going to -1. Effects reach 0 on the
    // tenth tap, so the eleventh changes nothing.
    const struct {
        int row;
        int scancode;
        int taps;
        int music, effectsVolume;
    } cases[] = {
        {OPTION_MUSIC, KEY_RIGHT, 1, 143, 160},
        {OPTION_MUSIC, KEY_RIGHT, 8, 255, 160}, // 127 + 8 x 16 = 255, the top
        {OPTION_MUSIC, KEY_RIGHT, 9, 255, 160},
        {OPTION_MUSIC, KEY_LEFT, 7, 15, 160},
        {OPTION_MUSIC, KEY_LEFT, 8, 0, 160},
        {OPTION_EFFECTS, KEY_LEFT, 2, 127, 128},
        {OPTION_EFFECTS, KEY_LEFT, 11, 127, 0},
        {OPTION_EFFECTS, KEY_RIGHT, 1, 127, 160}, // the default is the loudest effects play
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.taps) + " taps");
        SetUp();
        // A new screen as well as new volumes, so no row or key state carries over from the case
        // before.
        options = OptionsScreen();
        options.row = c.row;
        for (int i = 0; i < c.taps; ++i)
            tap(c.scancode);
        EXPECT_EQ(sound.maxVolumeMusic, c.music);
        EXPECT_EQ(sound.maxVolumeSounds, c.effectsVolume);
        // The music's volume is set at once, without waiting for a new song.
        if (c.row == OPTION_MUSIC) {
            // The master volume scales the music in 256ths, rounded down.
            EXPECT_EQ(music.volume, (c.music * DEFAULT_VOLUME_MASTER) >> 8);
        }
    }
}

TEST_F(OptionsTest, AnEffectPlaysAtEachNewEffectVolume)
{
    options.row = OPTION_EFFECTS;
    tap(KEY_LEFT);
    tap(KEY_LEFT);
    EXPECT_EQ(effects.count(SFX_ROW_CHANGE), 2);
}

TEST_F(OptionsTest, AHeldArrowRepeatsAfterADelay)
{
    key[KEY_RIGHT] = 1;
    // The key stays down throughout: a step at once, the next at 50, then one every 8. The passes
    // at 49 and 57 are each one unit too early.
    const struct {
        int now;
        int music;
    } passes[] = {{0, 143}, {20, 143}, {49, 143}, {50, 159}, {57, 159}, {58, 175}, {66, 191}};
    for (const auto& p : passes) {
        EXPECT_FALSE(options.pass(p.now));
        EXPECT_EQ(sound.maxVolumeMusic, p.music) << "at " << p.now;
    }
}

TEST_F(OptionsTest, TheMuteSwitchesOncePerPress)
{
    options.row = OPTION_MUTE;
    tap(KEY_RIGHT);
    EXPECT_TRUE(sound.muted);
    EXPECT_EQ(music.volume, 0);
    // Held through the repeat time: no flicker.
    key[KEY_LEFT] = 1;
    // The press switches once, to unmuted. Had the hold repeated as a volume does, the passes from
    // 50 to 90 would add five switches, six in all, and leave the sound muted.
    for (int t = 0; t < 100; t += 10)
        options.pass(now + t);
    key[KEY_LEFT] = 0;
    options.pass(now + 100);
    EXPECT_FALSE(sound.muted);
    EXPECT_EQ(music.volume, 114);
    tap(KEY_ENTER);
    EXPECT_TRUE(sound.muted);
    tap(KEY_SPACE);
    EXPECT_FALSE(sound.muted);
    // Enter on a volume row changes nothing.
    options.row = OPTION_MUSIC;
    tap(KEY_ENTER);
    EXPECT_FALSE(sound.muted);
    EXPECT_EQ(sound.maxVolumeMusic, 127);
}

TEST_F(OptionsTest, ThePlayersDirectionKeysWorkBesideTheArrows)
{
    // A gamepad presses the keys of the player's controls.
    controls.keys[ACTION_DOWN][0] = KEY_S;
    controls.keys[ACTION_LEFT][0] = KEY_A;
    tap(KEY_S);
    EXPECT_EQ(options.row, OPTION_EFFECTS);
    tap(KEY_A);
    // Both keys work on the same row: A takes 160 to 144, then the left arrow takes 144 to 128.
    EXPECT_EQ(sound.maxVolumeSounds, 144);
    tap(KEY_LEFT);
    EXPECT_EQ(sound.maxVolumeSounds, 128);
}

TEST_F(OptionsTest, EscapeOrTheCloseButtonLeaves)
{
    const struct {
        const char* how;
        bool escape;
        bool close;
    } ways[] = {{"Escape", true, false}, {"the close button", false, true}};
    for (const auto& way : ways) {
        // Puts the music back to 127, so that one tap gives 143 for each way; without it the
        // second would reach 159.
        SetUp();
        tap(KEY_RIGHT);
        EXPECT_FALSE(options.pass(now)) << way.how << ": nothing yet asks to leave";
        key[KEY_ESC] = way.escape;
        g_closeRequested = way.close;
        EXPECT_TRUE(options.pass(now)) << way.how;
        EXPECT_EQ(sound.maxVolumeMusic, 143) << way.how << ": leaving keeps what was chosen";
    }
}

// The display is not opened in the tests (they have their own window): the
// rows change what the display is asked for, which the game's open display
// takes at once.
TEST_F(OptionsTest, TheVideoRowsStepThroughTheirChoicesOncePerPress)
{
    // The fixture does not reset the display settings, so this test saves them here and puts them
    // back at its end.
    const VideoSettings before = display.wanted;
    display.wanted = DEFAULT_VIDEO_SETTINGS;
    // The steps build on each other, with nothing reset between them: each row expects the
    // settings left by the one before, changed in one field at most.
    const struct {
        int row;
        int scancode;
        VideoSettings want;
    } steps[] = {
        {OPTION_DISPLAY, KEY_RIGHT, {DISPLAY_WINDOW, SCALE_FIT, 0}},
        {OPTION_DISPLAY, KEY_ENTER, {DISPLAY_FULLSCREEN, SCALE_FIT, 0}},
        {OPTION_DISPLAY, KEY_LEFT, {DISPLAY_WINDOW, SCALE_FIT, 0}},
        {OPTION_SCALE, KEY_RIGHT, {DISPLAY_WINDOW, 1, 0}},
        {OPTION_SCALE, KEY_RIGHT, {DISPLAY_WINDOW, 2, 0}},
        {OPTION_SCALE, KEY_RIGHT, {DISPLAY_WINDOW, 3, 0}},
        {OPTION_SCALE, KEY_RIGHT, {DISPLAY_WINDOW, 3, 0}}, // the largest stays
        {OPTION_SCALE, KEY_LEFT, {DISPLAY_WINDOW, 2, 0}},
        {OPTION_FRAME_LIMIT, KEY_RIGHT, {DISPLAY_WINDOW, 2, 30}},
        {OPTION_FRAME_LIMIT, KEY_RIGHT, {DISPLAY_WINDOW, 2, 60}},
        {OPTION_FRAME_LIMIT, KEY_LEFT, {DISPLAY_WINDOW, 2, 30}},
        {OPTION_FRAME_LIMIT, KEY_LEFT, {DISPLAY_WINDOW, 2, 0}},
        {OPTION_FRAME_LIMIT, KEY_LEFT, {DISPLAY_WINDOW, 2, 0}},
    };
    for (const auto& step : steps) {
        options.row = step.row;
        tap(step.scancode);
        EXPECT_EQ(display.wanted.mode, step.want.mode) << "row " << step.row;
        EXPECT_EQ(display.wanted.scale, step.want.scale) << "row " << step.row;
        EXPECT_EQ(display.wanted.frameLimit, step.want.frameLimit) << "row " << step.row;
    }
    // Held past the repeat time, a video row still steps only once.
    options.row = OPTION_SCALE;
    key[KEY_LEFT] = 1;
    for (int t = 0; t < 200; t += 10)
        options.pass(now + t);
    key[KEY_LEFT] = 0;
    // The steps above left the scale at 2, so a single step gives 1.
    EXPECT_EQ(display.wanted.scale, 1);
    EXPECT_EQ(sound.maxVolumeMusic, DEFAULT_VOLUME_MUSIC) << "the volumes stay as they were";
    display.wanted = before;
}

TEST(FrameLimitChoices, TheScreensOwnRateJoinsTheOfferedLimitsInOrder)
{
    // A rate of 0 adds nothing, and 60 is already offered so it is not listed twice; 75 goes in
    // between 60 and 120, and 240 at the end.
    EXPECT_EQ(frameLimitChoices(0), (std::vector<int>{0, 30, 60, 120, 144}));
    EXPECT_EQ(frameLimitChoices(60), (std::vector<int>{0, 30, 60, 120, 144}));
    EXPECT_EQ(frameLimitChoices(75), (std::vector<int>{0, 30, 60, 75, 120, 144}));
    EXPECT_EQ(frameLimitChoices(240), (std::vector<int>{0, 30, 60, 120, 144, 240}));
    // A limit typed into the file between two choices steps to its neighbours.
    const std::vector<int> choices = frameLimitChoices(0);
    // 50 is not in the list, so a step goes to the nearest choice on that side. Above the last
    // choice, both directions give 144.
    EXPECT_EQ(stepThroughChoices(choices, 50, 1), 60);
    EXPECT_EQ(stepThroughChoices(choices, 50, -1), 30);
    EXPECT_EQ(stepThroughChoices(choices, 500, 1), 144);
    EXPECT_EQ(stepThroughChoices(choices, 500, -1), 144);
    EXPECT_EQ(stepThroughChoices(choices, 144, -1), 120);
}

TEST(VideoRowTexts, EachSettingInThePlayersWords)
{
    // `SCALE_FIT` and a limit of 0 have words of their own; other values are shown as numbers.
    EXPECT_EQ(displayModeText(DISPLAY_FULLSCREEN), "Full screen");
    EXPECT_EQ(displayModeText(DISPLAY_WINDOW), "Window");
    EXPECT_EQ(scaleText(SCALE_FIT), "Fit");
    EXPECT_EQ(scaleText(2), "2x");
    EXPECT_EQ(frameLimitText(0), "None");
    EXPECT_EQ(frameLimitText(60), "60 a second");
}

TEST_F(OptionsTest, PercentShownOfEachRange)
{
    // Music is a share of 255 and effects of 160, rounded to the nearest: 127 is 49.8, shown as
    // 50, and 79.4, shown as 79. An effect volume of 255 is past its range and is held at 100.
    const struct {
        int volume, music, effectsPercent;
    } cases[] = {{0, 0, 0}, {80, 31, 50}, {127, 50, 79}, {160, 63, 100}, {255, 100, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(musicPercent(c.volume), c.music) << c.volume;
        EXPECT_EQ(effectPercent(c.volume), c.effectsPercent) << c.volume;
    }
}

} // namespace
