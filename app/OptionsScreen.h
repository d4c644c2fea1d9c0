#pragma once
// The options screen, reached by F2 from the title: music volume, effect
// volume and mute, the display (full screen or a window), its scale and the
// frame limit, changed with the arrow keys and heard or seen at once. Escape
// goes back to the title; the settings are written to "settings.ini" on the
// way.
#include <string>
#include <vector>

#include "audio/sound.h"

struct BITMAP;

enum OptionRow {
    OPTION_MUSIC,
    OPTION_EFFECTS,
    OPTION_MUTE,
    OPTION_DISPLAY,
    OPTION_SCALE,
    OPTION_FRAME_LIMIT,
    OPTION_ROWS
};

// One press of Left or Right moves a volume by this much (0 to 255 each).
const int VOLUME_STEP = 16;
// Effects are at their loudest at the default effect volume (see
// sound_typ::effectVolume): their setting runs from 0 to here.
const int EFFECT_VOLUME_TOP = DEFAULT_VOLUME_SOUNDS;
// A held Left or Right steps again after this long, then every
// REPEAT_EVERY_HSECS (hundredths of a second). Half a second: a plain press
// of a player in no hurry must not count twice.
const int REPEAT_DELAY_HSECS = 50;
const int REPEAT_EVERY_HSECS = 8;

// The keys of the screen: the directions (see menuDirectionHeld), and Enter or
// Space for the mute.
enum MenuKey { MENU_UP, MENU_DOWN, MENU_LEFT, MENU_RIGHT, MENU_TOGGLE, MENU_KEYS };

class OptionsScreen {
public:
    int row;
    bool keyDown[MENU_KEYS];
    int nextRepeat[MENU_KEYS];

    OptionsScreen();
    // One pass of the screen's loop at hundredths time `now`: reads the keys
    // and changes the sound at once. True when Escape leaves the screen.
    bool pass(int now);
    void draw(BITMAP* target) const;

private:
    enum Press { NOT_PRESSED, PRESSED, REPEATED };
    Press press(MenuKey menuKey, int now);
    void moveRow(int step);
    void change(int step, Press how);
};

// The frame limits offered, in order: none (0), 30, 60, 120, 144, and the
// screen's own rate `refreshRate` among them where the driver gives one.
std::vector<int> frameLimitChoices(int refreshRate);
// The choice `steps` places from `current` in `choices` (ascending), held to
// the ends; a current value between two choices counts from its place.
int stepThroughChoices(const std::vector<int>& choices, int current, int steps);
// What the screen shows for each video setting ("Full screen", "2x",
// "60 a second").
std::string displayModeText(int mode);
std::string scaleText(int scale);
std::string frameLimitText(int limit);

// A volume as the screen shows it: 0 to 100 percent of its top.
int musicPercent(int volume);
int effectPercent(int volume);

// Runs the screen over a dimmed `backdrop` (the title picture, may be null)
// until Escape, waits for Escape's release so the title does not take it,
// and writes the settings.
void showOptions(BITMAP* backdrop);
