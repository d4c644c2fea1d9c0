#pragma once
// A gamepad through Allegro's joystick driver, played as if it were the
// keyboard: stick or pad = the direction keys, one button each for jump,
// strike / shoot, gravity and look, Start = pause, Back = Escape, and the
// jump button also Enter on the menus. The buttons come from the "gamepad"
// section of "settings.ini".
//
// How the pad reaches the game: every poll mirrors it into key[], into the
// keys the player's controls bind to each action. The other way, asking the
// pad inside actionHeld, would reach only the hero's actions: the menus,
// Escape and any screen that reads key[] itself would not answer the pad. The
// mirror sets and clears only the entries the pad itself set, so a key held
// on the keyboard is never let go by the pad. It runs on Allegro's timer
// thread, every 10 ms, the way the keyboard driver fills key[] on its own
// thread: every screen sees the pad without a line of its own.
// Without a joystick nothing is installed and key[] is the keyboard's alone.

// What a button of the pad does; the keys behind the actions follow the
// player's controls.
enum PadButton {
    PAD_JUMP,
    PAD_STRIKE,
    PAD_GRAVITY,
    PAD_LOOK,
    PAD_PAUSE,   // Start
    PAD_BACK,    // Back: Escape
    PAD_CONFIRM, // Enter on the menus
    PAD_BUTTON_COUNT
};

const int NO_BUTTON = -1;
// Sticks whose two axes steer (a pad often reports its cross as a stick of
// its own); NO_STICK in an unused place.
const int STEERING_STICKS = 4;
const int NO_STICK = -1;
// Allegro's key[] has this many entries (KEY_MAX).
const int KEY_SLOTS = 127;

class Gamepad {
public:
    int buttons[PAD_BUTTON_COUNT]; // Allegro's button numbers, from 0
    int sticks[STEERING_STICKS];
    bool setByPad[KEY_SLOTS];
    bool installed;

    Gamepad(); // the default buttons, nothing held
    void setDefaults();
    // Reads the "gamepad" section of the current configuration file, writing
    // the defaults of missing names. A value that is not a number keeps the
    // default.
    void readSettings();
    // One poll's share after Allegro has read the pads: joy[] (for
    // num_joysticks pads) into key[].
    void mirror();
    // Lets go of every key the pad holds.
    void releaseAll();
    // Starts the joystick driver and the 10 ms poll when a pad is there;
    // false (and nothing running) without one.
    bool install();
    void remove();
};

extern Gamepad gamepad;

// The name of a button in section "gamepad" ("jump", "back", ...).
const char* padButtonSettingName(PadButton button);
