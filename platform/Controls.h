#pragma once
// The player's keys. Each action of the hero is held while any key bound to
// it is held in Allegro's key[]. The bindings come from the "controls" section
// of "settings.ini"; their defaults are the game's own keys, so with them a
// test or a replay that writes key[KEY_LEFT] still runs left.
#include <string>

enum Action {
    ACTION_LEFT,    // run left; with look held, scroll the view left
    ACTION_RIGHT,
    ACTION_UP,      // with look held, scroll the view up
    ACTION_DOWN,
    ACTION_JUMP,    // hold for the higher jump; also ends the victory picture
    ACTION_STRIKE,  // the combo on the ground, a shot in the air
    ACTION_GRAVITY,
    ACTION_LOOK,    // brake, and the direction keys move the view
    ACTION_PAUSE,
    ACTION_MUTE,    // sound off and on again, on every screen
    ACTION_COUNT
};

// An action may have a second key ("look" is either Shift).
const int KEYS_PER_ACTION = 2;
const int NO_KEY = 0;

class Controls {
public:
    // Allegro scancodes; NO_KEY in an unused place.
    int keys[ACTION_COUNT][KEYS_PER_ACTION];

    Controls(); // the game's own keys
    void setDefaults();
    bool held(Action action) const;
    // Reads the "controls" section of the current configuration file (the
    // caller makes "settings.ini" current). A name missing from the file is
    // written with its default; a value naming no usable key leaves the
    // action on its default key and the player's text in the file.
    void readSettings();
    // The keys of an action as the controls screen shows them ("Left Shift /
    // Right Shift").
    std::string keysText(Action action) const;
};

extern Controls controls;

bool actionHeld(Action action);
// A direction on the menus (ACTION_LEFT, _RIGHT, _UP or _DOWN): its arrow key,
// or the player's own key for it, which is also what a gamepad presses.
bool menuDirectionHeld(Action direction);

// The action's name in section "controls" ("left", "jump", ...).
const char* actionSettingName(Action action);
// A key's name in the settings: Allegro's constant without "KEY_" ("SPACE",
// "LCONTROL", "A"); "" for a scancode without one.
const char* keySettingName(int scancode);
// The scancode of a name in the settings (any case), or NO_KEY.
int keyFromSettingName(const std::string& name);
// A key's name on the screen ("Space", "Left Ctrl").
std::string keyDisplayName(int scancode);
// "SPACE" or "LSHIFT RSHIFT": the text of a binding in the settings.
std::string bindingSettingText(const int (&keys)[KEYS_PER_ACTION]);
