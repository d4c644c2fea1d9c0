#include "app/LevelSelectScreen.h"

#include <allegro.h>

#include "audio/sound.h"
#include "gfx/Theme.h"
#include "level/Map.h"
#include "platform/CloseRequest.h"
#include "platform/ScreenPicture.h"
#include "platform/UsageLog.h"

const LevelEntry LEVEL_TABLE[LEVEL_ROWS] = {
    {"Levels/rock_1.lvl", THEME_ROCK, "Rock 1"},
    {"Levels/rock_2.lvl", THEME_ROCK, "Rock 2"},
    {"Levels/classical_1.lvl", THEME_CLASSICAL, "Classical 1"},
    {"Levels/classical_2.lvl", THEME_CLASSICAL, "Classical 2"},
    {"Levels/trance_1.lvl", THEME_TRANCE, "Trance 1"},
    {"Levels/trance_2.lvl", THEME_TRANCE, "Trance 2"},
};

int hoveredRow(int mouseY) { return mouseY >> 7; }

// A click exactly on a multiple of 128 belongs to the row above it, and
// anything above the top row (even a negative y) to the first level.
const LevelEntry* levelForClick(int mouseY)
{
    for (int row = 0; row < LEVEL_ROWS; ++row)
        if (mouseY <= (row + 1) * LEVEL_ROW_HEIGHT)
            return &LEVEL_TABLE[row];
    return nullptr;
}

LevelSelectScreen::LevelSelectScreen() : previousRow(-5), currentRow(hoveredRow(mouse_y)), escapeSeen(false) {}

bool LevelSelectScreen::pass(std::string& chosen)
{
    if (escapeSeen) {
        chosen.clear();
        return true;
    }
    sound.playQueuedSounds();
    if (currentRow != previousRow)
        playEffect(SFX_ROW_CHANGE);
    previousRow = currentRow;
    currentRow = hoveredRow(mouse_y);
    // Escape takes effect on the next pass, so a click in this pass still wins.
    // Closing the window is taken as Escape.
    if (key[KEY_ESC] || g_closeRequested)
        escapeSeen = true;
    if (mouse_b & 1) {
        playEffect(SFX_LEVEL_CHOSEN);
        sound.playQueuedSounds();
        countUsage("10leavingMenu");
        if (const LevelEntry* level = levelForClick(mouse_y)) {
            g_levType = level->levType;
            chosen = level->file;
            return true;
        }
    }
    return false;
}

void drawFallbackLevelSelect(BITMAP* bmp)
{
    clearToFallbackBackground(bmp);
    for (int row = 0; row < LEVEL_ROWS; ++row) {
        const int top = row * LEVEL_ROW_HEIGHT;
        rect(bmp, 8, top + 4, bmp->w - 9, top + LEVEL_ROW_HEIGHT - 5, makecol(120, 110, 160));
        drawCentredLine(bmp, LEVEL_TABLE[row].title, top + LEVEL_ROW_HEIGHT / 2 - 4,
                        makecol(255, 255, 255));
    }
    textout_ex(bmp, font, "Click a level - Esc to quit", 16, bmp->h - 14, makecol(200, 200, 200), -1);
}


std::string LevelSelect()
{
    scare_mouse();
    BITMAP* picture = loadScreenPicture(LEVEL_SELECT_PICTURE, drawFallbackLevelSelect);
    showFullScreen(picture);
    if (picture)
        destroy_bitmap(picture);
    show_mouse(screen);

    LevelSelectScreen selectScreen;
    std::string chosen;
    while (!selectScreen.pass(chosen)) {
    }
    return chosen;
}
