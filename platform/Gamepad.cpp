/*
 * Turns joystick state into entries of Allegro's key[], so code that reads the keyboard also
 * answers a pad. Installing starts the driver and a repeating timer; on each tick the driver is
 * polled, the wanted keys are gathered from the pads, and the difference from the last tick is
 * applied to key[]. The setByPad table is the memory between ticks: it marks the entries the pad
 * raised and may therefore lower. Settings choose the button and stick numbers, while the current
 * controls choose the keys behind them.
 */
#include "platform/Gamepad.h"

#include <allegro.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/Controls.h"

// The header gives the size as a plain number because it does not include Allegro; this check ties
// it to the library's own.
static_assert(KEY_SLOTS == KEY_MAX, "setByPad has one place per entry of key[]");

Gamepad gamepad;

namespace {

const char* const GAMEPAD_SECTION = "gamepad";
const char* const STICKS_NAME = "sticks";
const int POLL_MSEC = 10;

// Rows are indexed by PadButton, so their order must match that enum.
struct ButtonEntry {
    const char* settingName;
    int defaultButton;
};

// Button numbers as the Linux joystick driver gives them for the common
// pads (A 0, B 1, X 2, Y 3, LB 4, RB 5, Back 6, Start 7).
const ButtonEntry BUTTONS[PAD_BUTTON_COUNT] = {
    {"jump", 0},    // A
    {"strike", 2},  // X
    {"gravity", 1}, // B
    {"look", 4},    // LB, held with the stick as Shift is with the arrows
    {"pause", 7},   // Start
    {"back", 6},    // Back
    {"confirm", 0}, // A again: Enter on the menus
};

// The left stick, and the cross of pads that report it as a fourth stick
// (after the triggers' axes, which rest at one end and must not steer).
const int DEFAULT_STICKS[STEERING_STICKS] = {0, 3, NO_STICK, NO_STICK};

// The key a button stands for: an action's first key, or a menu key.
int keyOfButton(int button)
{
    switch (button) {
    case PAD_JUMP: return controls.keys[ACTION_JUMP][0];
    case PAD_STRIKE: return controls.keys[ACTION_STRIKE][0];
    case PAD_GRAVITY: return controls.keys[ACTION_GRAVITY][0];
    case PAD_LOOK: return controls.keys[ACTION_LOOK][0];
    case PAD_PAUSE: return controls.keys[ACTION_PAUSE][0];
    case PAD_BACK: return KEY_ESC;
    case PAD_CONFIRM: return KEY_ENTER;
    }
    return NO_KEY;
}

// NO_BUTTON fails the first test; the other two bound the number by what this pad has and by the
// array's size.
bool buttonDown(const JOYSTICK_INFO& pad, int button)
{
    return button >= 0 && button < pad.num_buttons && button < MAX_JOYSTICK_BUTTONS && pad.button[button].b;
}

// Scan codes start at 1, so 0 is dropped here just as mirror skips it.
void want(bool (&wanted)[KEY_MAX], int scancode)
{
    if (scancode > 0 && scancode < KEY_MAX)
        wanted[scancode] = true;
}

// In each axis d1 is the left or up end and d2 the right or down end. A stick with one axis steers
// sideways only.
void wantSteering(bool (&wanted)[KEY_MAX], const JOYSTICK_STICK_INFO& stick)
{
    if (stick.num_axis >= 1) {
        if (stick.axis[0].d1)
            want(wanted, controls.keys[ACTION_LEFT][0]);
        if (stick.axis[0].d2)
            want(wanted, controls.keys[ACTION_RIGHT][0]);
    }
    if (stick.num_axis >= 2) {
        if (stick.axis[1].d1)
            want(wanted, controls.keys[ACTION_UP][0]);
        if (stick.axis[1].d2)
            want(wanted, controls.keys[ACTION_DOWN][0]);
    }
}

void pollGamepad()
{
    // Refreshes joy[], which mirror then reads, so it has to come first.
    poll_joystick();
    gamepad.mirror();
}

// A button number from the settings: a whole number from 0, or "none".
bool parseButton(const char* text, int& button)
{
    if (std::string(text) == "none") {
        button = NO_BUTTON;
        return true;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // "7" is taken; "7x", "-1" and empty text are refused, and the caller's button keeps its
    // value.
    if (end == text || *end != '\0' || value < 0 || value >= MAX_JOYSTICK_BUTTONS)
        return false;
    button = static_cast<int>(value);
    return true;
}

// Parses into a local array first, so one bad word or a fifth number leaves the caller's sticks
// untouched. "0 3" gives {0, 3, NO_STICK, NO_STICK}; blank text succeeds with no steering sticks.
bool parseSticks(const char* text, int (&sticks)[STEERING_STICKS])
{
    int parsed[STEERING_STICKS] = {NO_STICK, NO_STICK, NO_STICK, NO_STICK};
    std::istringstream words(text);
    int count = 0;
    std::string word;
    while (words >> word) {
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        if (*end != '\0' || value < 0 || value >= MAX_JOYSTICK_STICKS || count == STEERING_STICKS)
            return false;
        parsed[count++] = static_cast<int>(value);
    }
    for (int i = 0; i < STEERING_STICKS; ++i)
        sticks[i] = parsed[i];
    return true;
}

std::string sticksText(const int (&sticks)[STEERING_STICKS])
{
    std::string text;
    for (int stick : sticks) {
        if (stick == NO_STICK)
            continue;
        if (!text.empty())
            text += ' ';
        text += std::to_string(stick);
    }
    return text;
}

} // namespace

Gamepad::Gamepad() : setByPad(), installed(false) { setDefaults(); }

void Gamepad::setDefaults()
{
    for (int i = 0; i < PAD_BUTTON_COUNT; ++i)
        buttons[i] = BUTTONS[i].defaultButton;
    for (int i = 0; i < STEERING_STICKS; ++i)
        sticks[i] = DEFAULT_STICKS[i];
}

void Gamepad::readSettings()
{
    // Must come first: the parsers leave a place unchanged when they refuse a text, so the default
    // has to be there already.
    setDefaults();
    for (int i = 0; i < PAD_BUTTON_COUNT; ++i) {
        const char* text = get_config_string(GAMEPAD_SECTION, BUTTONS[i].settingName, nullptr);
        if (text)
            parseButton(text, buttons[i]);
        else
            set_config_int(GAMEPAD_SECTION, BUTTONS[i].settingName, BUTTONS[i].defaultButton);
    }
    const char* text = get_config_string(GAMEPAD_SECTION, STICKS_NAME, nullptr);
    if (text)
        parseSticks(text, sticks);
    else
        set_config_string(GAMEPAD_SECTION, STICKS_NAME, sticksText(DEFAULT_STICKS).c_str());
}

void Gamepad::mirror()
{
    // One set for all pads, so a key stays wanted while any stick or button asks for it. With the
    // defaults, button 0 asks for both the jump key and Enter.
    bool wanted[KEY_MAX] = {};
    for (int n = 0; n < num_joysticks && n < MAX_JOYSTICKS; ++n) {
        const JOYSTICK_INFO& pad = joy[n];
        for (int stick : sticks)
            if (stick >= 0 && stick < pad.num_sticks && stick < MAX_JOYSTICK_STICKS)
                wantSteering(wanted, pad.stick[stick]);
        for (int i = 0; i < PAD_BUTTON_COUNT; ++i)
            if (buttonDown(pad, buttons[i]))
                want(wanted, keyOfButton(i));
    }
    for (int scancode = 1; scancode < KEY_MAX; ++scancode) {
        // A key that is already down is not claimed, so letting go of the pad's button later
        // leaves it alone. A key still wanted and already claimed matches neither branch and stays
        // as it is.
        if (wanted[scancode] && !setByPad[scancode] && !key[scancode]) {
            key[scancode] = 1;
            setByPad[scancode] = true;
        } else if (!wanted[scancode] && setByPad[scancode]) {
            key[scancode] = 0;
            setByPad[scancode] = false;
        }
    }
}

void Gamepad::releaseAll()
{
    for (int scancode = 1; scancode < KEY_MAX; ++scancode) {
        if (setByPad[scancode])
            key[scancode] = 0;
        setByPad[scancode] = false;
    }
}

// Each failing step undoes the ones before it, and the flag is set last, so a later call can try
// again.
bool Gamepad::install()
{
    if (installed)
        return true;
    if (install_joystick(JOY_TYPE_AUTODETECT) != 0)
        return false;
    if (num_joysticks == 0) {
        remove_joystick();
        return false;
    }
    if (install_int_ex(pollGamepad, MSEC_TO_TIMER(POLL_MSEC)) != 0) {
        remove_joystick();
        return false;
    }
    installed = true;
    return true;
}

void Gamepad::remove()
{
    if (!installed)
        return;
    // The timer stops before the keys are released; otherwise another tick could press them again
    // or poll a driver already removed.
    remove_int(pollGamepad);
    releaseAll();
    remove_joystick();
    installed = false;
}

const char* padButtonSettingName(PadButton button) { return BUTTONS[button].settingName; }
