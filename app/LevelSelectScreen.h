#pragma once
// The level-select screen: six rows, one level each, chosen with the mouse.
#include <string>

struct BITMAP;

#define LEVEL_SELECT_PICTURE "data/level-select.jpg"

// The six rows of the level-select screen, top to bottom.
const int LEVEL_ROWS = 6;
const int LEVEL_ROW_HEIGHT = 128;
struct LevelEntry {
    const char* file;
    int levType;
    const char* title;
};
extern const LevelEntry LEVEL_TABLE[LEVEL_ROWS];

int hoveredRow(int mouseY);
// The level a left click at `mouseY` chooses, or null below the last row.
const LevelEntry* levelForClick(int mouseY);

// The level-select loop, one pass at a time, reading key[], mouse_y and mouse_b.
class LevelSelectScreen {
public:
    int previousRow;
    int currentRow;
    bool escapeSeen;

    LevelSelectScreen();
    // One pass of the loop. Returns true when the screen is done: `chosen` is
    // then the level file, or empty after Escape.
    bool pass(std::string& chosen);
};

// The plain screen drawn when the level-select picture cannot be read.
void drawFallbackLevelSelect(BITMAP* bmp);

// Shows the screen and runs its loop; returns the chosen level file, or empty
// after Escape. Sets g_levType to the chosen level's theme.
std::string LevelSelect();
