/*
 * Ties each action to at most two Allegro scancodes and translates keys to and from their names in
 * the settings and on the screen. Reading the settings starts from the default table, then
 * overlays each binding whose text parses completely. Parsing and writing share one table of
 * setting names, so a default written to the configuration reads back as the same keys. The held
 * queries look straight at Allegro's key[] and keep no state of their own.
 */
#include "platform/Controls.h"

#include <allegro.h>

#include <cctype>
#include <sstream>
#include <vector>

// The constructor reads ACTIONS, which is defined further down but is constant data, so it is
// ready before this object is built.
Controls controls;

namespace {

const char* const CONTROLS_SECTION = "controls";

// Rows are found by index: ACTION_JUMP is 4, so "jump" must stay the fifth row. A new action needs
// its row at the same position as in the enum.
struct ActionEntry {
    const char* settingName;
    int keys[KEYS_PER_ACTION];
};

// The game's own keys, in the order of Action.
const ActionEntry ACTIONS[ACTION_COUNT] = {
    {"left", {KEY_LEFT, NO_KEY}},
    {"right", {KEY_RIGHT, NO_KEY}},
    {"up", {KEY_UP, NO_KEY}},
    {"down", {KEY_DOWN, NO_KEY}},
    {"jump", {KEY_SPACE, NO_KEY}},
    {"strike", {KEY_Z, NO_KEY}},
    {"gravity", {KEY_LCONTROL, NO_KEY}},
    {"look", {KEY_LSHIFT, KEY_RSHIFT}},
    {"pause", {KEY_P, NO_KEY}},
    {"mute", {KEY_M, NO_KEY}},
};

// The setting name must be unique, in upper case and without spaces, because lookups upper-case
// the player's word and bindings are split at white space. Display names may repeat: KEY_TILDE and
// KEY_BACKQUOTE both show "`".
struct KeyName {
    int scancode;
    const char* setting;
    const char* display;
};

// Every key but the letters, digits and function keys, which are named by
// rule below.
const KeyName NAMED_KEYS[] = {
    {KEY_ESC, "ESC", "Escape"},
    {KEY_TILDE, "TILDE", "`"},
    {KEY_MINUS, "MINUS", "-"},
    {KEY_EQUALS, "EQUALS", "="},
    {KEY_BACKSPACE, "BACKSPACE", "Backspace"},
    {KEY_TAB, "TAB", "Tab"},
    {KEY_OPENBRACE, "OPENBRACE", "["},
    {KEY_CLOSEBRACE, "CLOSEBRACE", "]"},
    {KEY_ENTER, "ENTER", "Enter"},
    {KEY_COLON, "COLON", ";"},
    {KEY_QUOTE, "QUOTE", "'"},
    {KEY_BACKSLASH, "BACKSLASH", "\\"},
    {KEY_BACKSLASH2, "BACKSLASH2", "\\ (2)"},
    {KEY_COMMA, "COMMA", ","},
    {KEY_STOP, "STOP", "."},
    {KEY_SLASH, "SLASH", "/"},
    {KEY_SPACE, "SPACE", "Space"},
    {KEY_INSERT, "INSERT", "Insert"},
    {KEY_DEL, "DEL", "Delete"},
    {KEY_HOME, "HOME", "Home"},
    {KEY_END, "END", "End"},
    {KEY_PGUP, "PGUP", "Page Up"},
    {KEY_PGDN, "PGDN", "Page Down"},
    {KEY_LEFT, "LEFT", "Left"},
    {KEY_RIGHT, "RIGHT", "Right"},
    {KEY_UP, "UP", "Up"},
    {KEY_DOWN, "DOWN", "Down"},
    {KEY_SLASH_PAD, "SLASH_PAD", "Pad /"},
    {KEY_ASTERISK, "ASTERISK", "Pad *"},
    {KEY_MINUS_PAD, "MINUS_PAD", "Pad -"},
    {KEY_PLUS_PAD, "PLUS_PAD", "Pad +"},
    {KEY_DEL_PAD, "DEL_PAD", "Pad Del"},
    {KEY_ENTER_PAD, "ENTER_PAD", "Pad Enter"},
    {KEY_PRTSCR, "PRTSCR", "Print Screen"},
    {KEY_PAUSE, "PAUSE", "Pause"},
    {KEY_EQUALS_PAD, "EQUALS_PAD", "Pad ="},
    {KEY_BACKQUOTE, "BACKQUOTE", "`"},
    {KEY_SEMICOLON, "SEMICOLON", ";"},
    {KEY_LSHIFT, "LSHIFT", "Left Shift"},
    {KEY_RSHIFT, "RSHIFT", "Right Shift"},
    {KEY_LCONTROL, "LCONTROL", "Left Ctrl"},
    {KEY_RCONTROL, "RCONTROL", "Right Ctrl"},
    {KEY_ALT, "ALT", "Alt"},
    {KEY_ALTGR, "ALTGR", "AltGr"},
    {KEY_LWIN, "LWIN", "Left Windows"},
    {KEY_RWIN, "RWIN", "Right Windows"},
    {KEY_MENU, "MENU", "Menu"},
    {KEY_SCRLOCK, "SCRLOCK", "Scroll Lock"},
    {KEY_NUMLOCK, "NUMLOCK", "Num Lock"},
    {KEY_CAPSLOCK, "CAPSLOCK", "Caps Lock"},
};

// Names made by rule: "A".."Z", "0".."9", "0_PAD".."9_PAD", "F1".."F12".
// Allegro numbers each of these runs consecutively.
std::string ruleName(int scancode, bool forScreen)
{
    if (scancode >= KEY_A && scancode <= KEY_Z)
        return std::string(1, static_cast<char>('A' + scancode - KEY_A));
    if (scancode >= KEY_0 && scancode <= KEY_9)
        return std::string(1, static_cast<char>('0' + scancode - KEY_0));
    if (scancode >= KEY_0_PAD && scancode <= KEY_9_PAD) {
        const char digit = static_cast<char>('0' + scancode - KEY_0_PAD);
        // The pad's 7 becomes "Pad 7" on the screen and "7_PAD" in the settings, which keeps it
        // apart from "7" on the digit row.
        return forScreen ? std::string("Pad ") + digit : std::string(1, digit) + "_PAD";
    }
    if (scancode >= KEY_F1 && scancode <= KEY_F12)
        return "F" + std::to_string(scancode - KEY_F1 + 1);
    // Empty means no rule applies; keyDisplayName() then falls back to the number.
    return "";
}

const KeyName* namedKey(int scancode)
{
    for (const KeyName& name : NAMED_KEYS)
        if (name.scancode == scancode)
            return &name;
    return nullptr;
}

// Every scancode's name in the settings, "" where it has none.
const std::vector<std::string>& settingNames()
{
    // Built on the first call and never changed afterwards, so the pointers keySettingName()
    // returns into these strings stay valid. Entry 0, NO_KEY, keeps an empty name.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> table(KEY_MAX);
        for (int scancode = 1; scancode < KEY_MAX; ++scancode) {
            const KeyName* name = namedKey(scancode);
            table[scancode] = name ? name->setting : ruleName(scancode, false);
        }
        return table;
    }();
    return names;
}

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Escape leaves every screen and every level; no action may take it over.
bool bindable(int scancode) { return scancode != NO_KEY && scancode != KEY_ESC; }

// The keys named in `text` ("LSHIFT RSHIFT"); false when it names none, an
// unknown key, Escape, or more keys than an action holds.
bool parseBinding(const std::string& text, int (&keys)[KEYS_PER_ACTION])
{
    // Collected apart from `keys`, so a refused text leaves the caller's binding untouched;
    // readSettings() relies on this to keep the default.
    int parsed[KEYS_PER_ACTION] = {NO_KEY, NO_KEY};
    std::istringstream words(text);
    std::string word;
    int count = 0;
    while (words >> word) {
        const int scancode = keyFromSettingName(word);
        // An unknown word comes back as NO_KEY, which bindable() refuses. The count is tested
        // before anything is stored: "LEFT RIGHT UP" fails at its third word, with count at 2,
        // instead of writing past the array.
        if (count == KEYS_PER_ACTION || !bindable(scancode))
            return false;
        parsed[count++] = scancode;
    }
    if (count == 0)
        return false;
    // Unused places are copied as well: "LSHIFT" for look replaces both default keys with
    // KEY_LSHIFT and NO_KEY.
    for (int i = 0; i < KEYS_PER_ACTION; ++i)
        keys[i] = parsed[i];
    return true;
}

} // namespace

Controls::Controls() { setDefaults(); }

void Controls::setDefaults()
{
    for (int action = 0; action < ACTION_COUNT; ++action)
        for (int i = 0; i < KEYS_PER_ACTION; ++i)
            keys[action][i] = ACTIONS[action].keys[i];
}

bool Controls::held(Action action) const
{
    for (int scancode : keys[action])
        if (scancode != NO_KEY && key[scancode])
            return true;
    return false;
}

void Controls::readSettings()
{
    // Bindings from an earlier read must not survive where the new text is missing or refused.
    setDefaults();
    for (int action = 0; action < ACTION_COUNT; ++action) {
        const char* name = ACTIONS[action].settingName;
        // The null fallback tells an absent entry from a written one. Allegro also gives the
        // fallback for an empty value, so that is filled in with the default too.
        const char* text = get_config_string(CONTROLS_SECTION, name, nullptr);
        if (!text) {
            set_config_string(CONTROLS_SECTION, name, bindingSettingText(ACTIONS[action].keys).c_str());
            continue;
        }
        // The result can be ignored: on failure the defaults set above are still in place.
        parseBinding(text, keys[action]);
    }
}

std::string Controls::keysText(Action action) const
{
    std::string text;
    for (int scancode : keys[action]) {
        // An unused place would otherwise show up as "Key 0".
        if (scancode == NO_KEY)
            continue;
        if (!text.empty())
            text += " / ";
        text += keyDisplayName(scancode);
    }
    return text;
}

bool actionHeld(Action action) { return controls.held(action); }

bool menuDirectionHeld(Action direction)
{
    // The arrow keys work on the menus whatever the player has bound, so a rebinding can't take
    // them away. Actions that are not directions return false before key[] is read.
    int arrow = NO_KEY;
    switch (direction) {
    case ACTION_LEFT: arrow = KEY_LEFT; break;
    case ACTION_RIGHT: arrow = KEY_RIGHT; break;
    case ACTION_UP: arrow = KEY_UP; break;
    case ACTION_DOWN: arrow = KEY_DOWN; break;
    default: return false;
    }
    return key[arrow] || actionHeld(direction);
}

const char* actionSettingName(Action action) { return ACTIONS[action].settingName; }

const char* keySettingName(int scancode)
{
    // The range check comes before the table is indexed; zero and negative scancodes get "" as
    // well.
    if (scancode <= 0 || scancode >= KEY_MAX)
        return "";
    return settingNames()[scancode].c_str();
}

int keyFromSettingName(const std::string& name)
{
    const std::string wanted = upperCase(name);
    // Scancodes without a name hold "" in the table, so an empty name would match the first of
    // them.
    if (wanted.empty())
        return NO_KEY;
    for (int scancode = 1; scancode < KEY_MAX; ++scancode)
        if (wanted == keySettingName(scancode))
            return scancode;
    return NO_KEY;
}

std::string keyDisplayName(int scancode)
{
    // The table is asked before the rules, in the same order as for the setting names.
    if (const KeyName* name = namedKey(scancode))
        return name->display;
    const std::string byRule = ruleName(scancode, true);
    return byRule.empty() ? "Key " + std::to_string(scancode) : byRule;
}

std::string bindingSettingText(const int (&keys)[KEYS_PER_ACTION])
{
    std::string text;
    for (int scancode : keys) {
        if (scancode == NO_KEY)
            continue;
        // parseBinding() splits at white space, so a space must separate the names.
        if (!text.empty())
            text += ' ';
        text += keySettingName(scancode);
    }
    return text;
}
