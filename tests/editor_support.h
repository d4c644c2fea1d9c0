#pragma once
// Helpers for the level editor tests: a level in edit mode with the bottom of
// the level in view, the mouse put over a cell, keys typed at the prompts,
// and what the editor wrote on the screen.
#include <allegro.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "gfx/ImagePool.h"
#include "level/LevelFile.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "platform/Seam.h"
#include "platform/timer.h"
#include "stage/MapMaker.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "world/GameState.h"

namespace editor_test {

// ---------------------------------------------------------------------------
// Keys typed at a prompt. Each key goes through Allegro's own key buffer
// (simulate_keypress, then readkey), the way a key typed by the player
// arrives. The keyboard driver marks Enter as held when it is pressed: with
// `holdEnter` the Enter key stays held as the prompt tests it, without it the
// key is tapped and already released by then.

struct TypedKey {
    int code; // scan code << 8 | character
    bool holdAfter;
};

inline std::deque<TypedKey>& typedKeys()
{
    static std::deque<TypedKey> keys;
    return keys;
}

inline int& keysRead()
{
    static int count = 0;
    return count;
}

// Called at every key the prompt waits for, before the key is given.
inline void (*&beforeEachKey())()
{
    static void (*hook)() = nullptr;
    return hook;
}

inline int scancodeOf(char c)
{
    if (c >= 'a' && c <= 'z')
        return KEY_A + (c - 'a');
    if (c >= 'A' && c <= 'Z')
        return KEY_A + (c - 'A');
    if (c >= '1' && c <= '9')
        return KEY_1 + (c - '1');
    switch (c) {
    case '0': return KEY_0;
    case '\r': return KEY_ENTER;
    case '.': return KEY_STOP;
    case '/': return KEY_SLASH;
    case '-': return KEY_MINUS;
    case '_': return KEY_MINUS;
    case ' ': return KEY_SPACE;
    case '+': return KEY_EQUALS;
    case 8: return KEY_BACKSPACE;
    default: return KEY_SPACE;
    }
}

// Queues `text` to be typed; "\r" is the Enter key.
inline void typeText(const std::string& text, bool holdEnter = true)
{
    for (char c : text)
        typedKeys().push_back({scancodeOf(c) << 8 | static_cast<unsigned char>(c), c == '\r' && holdEnter});
}

inline int scriptedReadKey()
{
    if (beforeEachKey())
        beforeEachKey()();
    ++keysRead();
    if (typedKeys().empty()) {
        ADD_FAILURE() << "the prompt waited for a key the test did not type";
        key[KEY_ENTER] = 1;
        return KEY_ENTER << 8 | '\r';
    }
    const TypedKey typed = typedKeys().front();
    typedKeys().pop_front();
    simulate_keypress(typed.code);
    const int got = readkey();
    if (typed.holdAfter)
        key[typed.code >> 8] = 1;
    return got;
}

// The prompts' key reader while a test runs: the scripted keys above.
class ScriptedPromptKeys : public PromptKeys {
public:
    int readKey() override { return scriptedReadKey(); }
};

// ---------------------------------------------------------------------------
// The screen

// Does the bottom line of the screen show `text` at its left end, pink on
// black, exactly as the editor writes its messages?
inline bool bottomLineShows(const std::string& text)
{
    const int w = text_length(font, text.c_str());
    const int h = text_height(font);
    BITMAP* expected = create_bitmap(w, h);
    textout_ex(expected, font, text.c_str(), 0, 0, makecol(255, 0, 255), makecol(0, 0, 0));
    bool same = true;
    for (int y = 0; y < h && same; ++y)
        for (int x = 0; x < w && same; ++x)
            same = getpixel(expected, x, y) == getpixel(screen, x, SCREEN_H - 10 + y);
    destroy_bitmap(expected);
    return same;
}

inline void clearScreen() { clear_to_color(screen, makecol(10, 20, 30)); }

// ---------------------------------------------------------------------------
// A level in edit mode

class EditorTest : public ::testing::Test {
protected:
    GameState state;
    Map map;
    MapMaker maker;
    ScriptedPromptKeys scriptedKeys;
    ScopedSeam<PromptKeys> promptKeys{g_editorKeys, scriptedKeys};

    void SetUp() override
    {
        saved = {MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT, PLAYER_XSTART, PLAYER_YSTART};
        resetInput();
        g_levelEdit = 1;
        MAX_LEVEL_WIDTH = 3072;
        MAX_LEVEL_HEIGHT = 1536;
        PLAYER_XSTART = 512;
        PLAYER_YSTART = 752;
        recreateLevelBitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
        // The bottom left of the level is in view.
        state.cameraX = 0;
        state.cameraY = MAX_LEVEL_HEIGHT - SCREEN_H;
        typedKeys().clear();
        keysRead() = 0;
        beforeEachKey() = nullptr;
        clearScreen();
    }
    void TearDown() override
    {
        remove_int(HSecCounterUpdate); // a prompt restarts the hundredths clock
        g_levelEdit = 0;
        resetInput();
        for (BasicEnemy* enemy : state.enemies)
            delete enemy;
        state.enemies.clear();
        MAX_LEVEL_WIDTH = saved[0];
        MAX_LEVEL_HEIGHT = saved[1];
        PLAYER_XSTART = saved[2];
        PLAYER_YSTART = saved[3];
        recreateLevelBitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
        imagePool.release();
    }

    // A grid of `cols` columns, each holding `column` from row 0 up.
    void setGrid(int cols, const std::string& column)
    {
        map.layout.assign(cols, std::vector<char>(column.begin(), column.end()));
    }
    std::string columnAt(int col) const
    {
        return std::string(map.layout[col].begin(), map.layout[col].end());
    }

    // The mouse over the middle of cell (col, row).
    void pointAt(int col, int row)
    {
        mouse_x = CELL_SIZE * col - state.cameraX + CELL_SIZE / 2;
        mouse_y = MAX_LEVEL_HEIGHT - CELL_SIZE * row - state.cameraY - CELL_SIZE / 2;
    }
    void tick() { maker.update(state, map); }
    // What the frame shows of the editor over the level: its marks.
    void frame() { maker.drawOverlay(state); }
    // Holds `k` for one tick, then lets it go.
    void tap(int k)
    {
        key[k] = 1;
        tick();
        key[k] = 0;
    }
    // Holds Control and `k` for one tick, with the prompt's keys typed.
    void controlCommand(int k)
    {
        key[KEY_LCONTROL] = 1;
        key[k] = 1;
        tick();
        key[KEY_LCONTROL] = 0;
        key[k] = 0;
        key[KEY_ENTER] = 0;
    }

private:
    std::vector<int> saved;
};

} // namespace editor_test
