#pragma once
// The level-select screen: six rows, one level each, chosen with the mouse or
// with Up, Down and Enter; each level won shows its mark and best time.
#include <string>

struct BITMAP;
class Progress;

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

// No row is lit for the keys until Up, Down or Enter is first pressed.
const int NO_ROW = -1;

// The row lit when the level select comes back (NO_ROW: none): the row of a
// level chosen by Enter, so a player on the keys plays it again with one
// Enter; after a win, the next level's row.
extern int g_lastRowChosenByKeys;
// The row of the last level played, however chosen (NO_ROW before any): the
// first Up, Down or Enter on a screen with nothing lit lights it (row 1 before
// any level was played), not the row under a pointer that may never have moved.
extern int g_lastRowPlayed;

// The level play says how the level it played ended.
void noteLevelEnded(bool won);

int hoveredRow(int mouseY);
// The level a left click at `mouseY` chooses, or null below the last row.
const LevelEntry* levelForClick(int mouseY);

// The level-select loop, one pass at a time, reading key[], the mouse's height in the frame
// (display.mouseY()) and mouse_b.
class LevelSelectScreen {
public:
    int previousRow;
    int currentRow;
    bool escapeSeen;
    // The row lit for the keys: Enter chooses it. NO_ROW until the keys are
    // used, unless an earlier screen of this run chose a level by Enter.
    int selectedRow;
    // Whether each key was down on the pass before, so that a held key counts
    // once; all start as they are, so a key still held from the screen before
    // (the title's Enter) is not taken for a press here.
    bool upWasDown;
    bool downWasDown;
    bool enterWasDown;
    // F1 and F2 ask the screen's loop for the credits and the options.
    bool creditsAsked = false;
    bool optionsAsked = false;
    bool f1WasDown;
    bool f2WasDown;

    LevelSelectScreen();
    // One pass of the loop. Returns true when the screen is done: `chosen` is
    // then the level file, or empty after Escape.
    bool pass(std::string& chosen);

private:
    void moveSelection(int step);
    bool chooseByEnter(std::string& chosen);
};

// The plain screen drawn when the level-select picture cannot be read.
void drawFallbackLevelSelect(BITMAP* bmp);
// Each won level's mark and best time, over the picture on its row.
void drawProgressMarks(BITMAP* bmp, const Progress& progress);
// The frame around the row lit for the keys.
void drawRowHighlight(BITMAP* bmp, int row);

// Shows the screen and runs its loop; returns the chosen level file, or empty
// after Escape. Sets g_levType to the chosen level's theme.
std::string LevelSelect();
