#include "app/LevelSelectScreen.h"

#include <allegro.h>

#include <algorithm>

#include "app/KeyPress.h"
#include "app/OptionsScreen.h"
#include "app/Progress.h"
#include "app/TitleScreen.h"
#include "audio/sound.h"
#include "gfx/ScaledText.h"
#include "gfx/Theme.h"
#include "level/Map.h"
#include "platform/CloseRequest.h"
#include "platform/Controls.h"
#include "platform/Display.h"
#include "platform/ScreenBitmaps.h"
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

int g_lastRowChosenByKeys = NO_ROW;
int g_lastRowPlayed = NO_ROW;

namespace {

// The keys of the level select, each read in this one place.
bool rowUpKeyDown() { return menuDirectionHeld(ACTION_UP); }
bool rowDownKeyDown() { return menuDirectionHeld(ACTION_DOWN); }
// Enter, or Space as on the title.
bool chooseKeyDown() { return key[KEY_ENTER] || key[KEY_SPACE]; }

int clampToRows(int row) { return std::clamp(row, 0, LEVEL_ROWS - 1); }

void choose(const LevelEntry& level, int row, std::string& chosen)
{
    g_levType = level.levType;
    chosen = level.file;
    g_lastRowPlayed = row;
}

} // namespace

void noteLevelEnded(bool won)
{
    if (won && g_lastRowPlayed != NO_ROW)
        g_lastRowChosenByKeys = clampToRows(g_lastRowPlayed + 1);
}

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

LevelSelectScreen::LevelSelectScreen()
    : previousRow(-5), currentRow(hoveredRow(display.mouseY())), escapeSeen(false),
      selectedRow(g_lastRowChosenByKeys), upWasDown(rowUpKeyDown()), downWasDown(rowDownKeyDown()),
      enterWasDown(chooseKeyDown()), f1WasDown(key[KEY_F1]), f2WasDown(key[KEY_F2])
{
}

// The first press lights the row of the last level played (the first row
// before any); later presses move on from the lit row. The highlight stops
// at the top and bottom rows.
void LevelSelectScreen::moveSelection(int step)
{
    const int to = selectedRow == NO_ROW ? clampToRows(g_lastRowPlayed == NO_ROW ? 0 : g_lastRowPlayed)
                                         : clampToRows(selectedRow + step);
    if (to == selectedRow)
        return;
    selectedRow = to;
    playEffect(SFX_ROW_CHANGE);
}

// An Enter with no row lit yet only lights a row: a level starts only from
// a row the player has seen marked.
bool LevelSelectScreen::chooseByEnter(std::string& chosen)
{
    if (selectedRow == NO_ROW) {
        moveSelection(0);
        return false;
    }
    playEffect(SFX_LEVEL_CHOSEN);
    sound.playQueuedSounds();
    choose(LEVEL_TABLE[selectedRow], selectedRow, chosen);
    g_lastRowChosenByKeys = selectedRow;
    return true;
}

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
    currentRow = hoveredRow(display.mouseY());
    // Once the keys have lit a row, moving the pointer onto another row takes
    // the highlight along (its hover effect above says so), so Enter and a
    // click agree on which row is current.
    if (selectedRow != NO_ROW && currentRow != previousRow)
        selectedRow = clampToRows(currentRow);
    // Escape takes effect on the next pass, so a click in this pass still wins.
    // Closing the window is taken as Escape.
    if (key[KEY_ESC] || g_closeRequested)
        escapeSeen = true;
    if (newPress(rowUpKeyDown(), upWasDown))
        moveSelection(-1);
    if (newPress(rowDownKeyDown(), downWasDown))
        moveSelection(+1);
    creditsAsked = newPress(key[KEY_F1], f1WasDown);
    optionsAsked = newPress(key[KEY_F2], f2WasDown);
    if (mouse_b & 1) {
        playEffect(SFX_LEVEL_CHOSEN);
        sound.playQueuedSounds();
        countUsage("10leavingMenu");
        if (const LevelEntry* level = levelForClick(display.mouseY())) {
            choose(*level, static_cast<int>(level - LEVEL_TABLE), chosen);
            return true;
        }
    }
    // Like a click, Enter in the pass that sees Escape still chooses.
    if (newPress(chooseKeyDown(), enterWasDown))
        return chooseByEnter(chosen);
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

namespace {

// The badge of a won level sits between the level's name and its enemy on
// the level-select picture.
const int BADGE_LEFT = 560;
const int BADGE_RIGHT = 812;
const int BADGE_TOP = 30;    // below the row's top
const int BADGE_BOTTOM = 98;

void drawCheckMark(BITMAP* bmp, int left, int top, int colour)
{
    for (int thick = -2; thick <= 2; ++thick) {
        line(bmp, left, top + 18 + thick, left + 12, top + 32 + thick, colour);
        line(bmp, left + 12, top + 32 + thick, left + 32, top + thick, colour);
    }
}

void drawWonBadge(BITMAP* bmp, int rowTop, const LevelRecord& record)
{
    const int top = rowTop + BADGE_TOP;
    const int bottom = rowTop + BADGE_BOTTOM;
    // Darkened, not hidden: the picture still shows through the badge.
    set_trans_blender(0, 0, 0, 170);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    rectfill(bmp, BADGE_LEFT, top, BADGE_RIGHT, bottom, makecol(8, 8, 16));
    solid_mode();
    rect(bmp, BADGE_LEFT, top, BADGE_RIGHT, bottom, makecol(255, 210, 60));
    rect(bmp, BADGE_LEFT + 1, top + 1, BADGE_RIGHT - 1, bottom - 1, makecol(255, 210, 60));
    drawCheckMark(bmp, BADGE_LEFT + 10, top + 16, makecol(70, 230, 100));
    drawScaledText(bmp, "BEST TIME", BADGE_LEFT + 52, top + 8, 2, makecol(200, 200, 210));
    drawScaledText(bmp, levelTimeText(record.bestTicks), BADGE_LEFT + 52, top + 32, 3, makecol(255, 230, 90));
}

void showLevelSelect(BITMAP* picture, BITMAP* composed, int selectedRow)
{
    if (!picture)
        return;
    BITMAP* shown = composed ? composed : picture;
    if (composed)
        blit(picture, composed, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (selectedRow != NO_ROW)
        drawRowHighlight(shown, selectedRow);
    scare_mouse();
    showFullScreen(shown);
    unscare_mouse();
}

} // namespace

void drawProgressMarks(BITMAP* bmp, const Progress& progress)
{
    for (int row = 0; row < LEVEL_ROWS; ++row)
        if (const LevelRecord* record = progress.find(LEVEL_TABLE[row].file))
            drawWonBadge(bmp, row * LEVEL_ROW_HEIGHT, *record);
}

void drawRowHighlight(BITMAP* bmp, int row)
{
    const int top = row * LEVEL_ROW_HEIGHT;
    const int colour = makecol(255, 240, 80);
    for (int inset = 2; inset < 6; ++inset)
        rect(bmp, inset, top + inset, bmp->w - 1 - inset, top + LEVEL_ROW_HEIGHT - 1 - inset, colour);
    const int middle = top + LEVEL_ROW_HEIGHT / 2;
    triangle(bmp, 12, middle - 18, 12, middle + 18, 34, middle, colour);
}

std::string LevelSelect()
{
    display.showPointer(false);
    BITMAP* picture = loadScreenPicture(LEVEL_SELECT_PICTURE, drawFallbackLevelSelect);
    if (picture) {
        Progress progress;
        progress.load(PROGRESS_FILE);
        drawProgressMarks(picture, progress);
    }
    showFullScreen(picture);
    display.showPointer(true);
    // The picture is drawn again, with the frame, whenever the keys light
    // another row; without memory for a second bitmap the frames add up on
    // the picture itself.
    BITMAP* composed = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);

    LevelSelectScreen selectScreen;
    int shownRow = NO_ROW;
    std::string chosen;
    bool redraw = true;
    // Each pass rests, as every menu does: a click or a key is seen within
    // a hundredth of a second.
    do {
        if (selectScreen.creditsAsked)
            showCredits();
        if (selectScreen.optionsAsked)
            showOptions(picture);
        if (selectScreen.creditsAsked || selectScreen.optionsAsked) {
            redraw = true;
            display.showPointer(true);
        }
        if (selectScreen.selectedRow != shownRow || redraw) {
            shownRow = selectScreen.selectedRow;
            showLevelSelect(picture, composed, shownRow);
            redraw = false;
        }
        rest(MENU_REST_MS);
    } while (!selectScreen.pass(chosen));
    if (composed)
        destroy_bitmap(composed);
    if (picture)
        destroy_bitmap(picture);
    return chosen;
}
