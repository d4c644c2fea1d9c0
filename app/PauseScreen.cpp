/*
 * Halts a level behind a menu and reports how the player wants to go on. run() calls begin(),
 * polls stillPaused() until it returns false, then calls end(); the three belong together in that
 * order, since begin() sets up the state the others use. The picture in `frame` is taken as a
 * pause begins, and each redraw starts from it, while `menu` and `selected` hold the choice
 * between passes.
 */
#include "app/PauseScreen.h"

#include <allegro.h>

#include "app/KeyPress.h"
#include "app/OptionsScreen.h"
#include "app/TitleScreen.h"
#include "audio/ogg.h"
#include "audio/sound.h"
#include "gfx/ScaledText.h"
#include "platform/CloseRequest.h"
#include "platform/Controls.h"
#include "platform/Display.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"
#include "world/GameState.h"

namespace {

// Long enough to leave the processor idle, short enough that the music
// stream (fed every tick in play, every 33 ms) never runs dry.
const int PAUSE_REST_MS = 10;

const int PANEL_WIDTH = 480;
const int PANEL_HEIGHT = 420;
const int MENU_TOP = 110; // below the panel's top
// Six rows fit: the last label starts 110 + 5 * 36 = 290 below the panel's top and its bar ends at
// 312, clear of the hint line at 385.
const int MENU_ROW = 36;

void drawCentredScaled(BITMAP* bmp, const char* text, int y, int scale, int colour)
{
    drawScaledText(bmp, text, (bmp->w - scaledTextWidth(text, scale)) / 2, y, scale, colour);
}

bool chooseKeyDown() { return key[KEY_ENTER] || key[KEY_SPACE]; }

} // namespace

bool pauseKeyDown() { return actionHeld(ACTION_PAUSE); }

const char* pauseChoiceLabel(PauseChoice choice)
{
    switch (choice) {
    case PAUSE_RESUME: return "Resume";
    case PAUSE_BACK_TO_CHECKPOINT: return "Back to the checkpoint";
    case PAUSE_RESTART_LEVEL: return "Start the level again";
    case PAUSE_CONTROLS: return "Controls";
    case PAUSE_OPTIONS: return "Options";
    case PAUSE_LEAVE: return "Leave to the level select";
    }
    return "";
}

// The first row is always Resume, so the menu is never empty. A checkpoint shifts the later rows
// down by one (the restart moves from 1 to 2), so a row must be looked up in the menu and not
// taken for the choice's number.
std::vector<PauseChoice> pauseMenu(bool checkpointTaken)
{
    std::vector<PauseChoice> menu = {PAUSE_RESUME};
    if (checkpointTaken)
        menu.push_back(PAUSE_BACK_TO_CHECKPOINT);
    for (PauseChoice choice : {PAUSE_RESTART_LEVEL, PAUSE_CONTROLS, PAUSE_OPTIONS, PAUSE_LEAVE})
        menu.push_back(choice);
    return menu;
}

void drawPausePanel(BITMAP* bmp, const std::vector<PauseChoice>& menu, size_t selected)
{
    const int left = (bmp->w - PANEL_WIDTH) / 2;
    const int top = (bmp->h - PANEL_HEIGHT) / 2;
    // Allegro's rectangles include both corners, hence the 1 taken off: on a bitmap 640 wide the
    // panel covers columns 80 to 559.
    const int right = left + PANEL_WIDTH - 1;
    const int bottom = top + PANEL_HEIGHT - 1;
    // The level stays visible through the panel: it is only darkened.
    set_trans_blender(0, 0, 0, 190);
    // The blender has an effect only in this mode. The mode is global to Allegro, so solid_mode()
    // must follow before the frame and the bar are drawn, or they would be blended too.
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    rectfill(bmp, left, top, right, bottom, makecol(10, 8, 24));
    solid_mode();
    const int frame = makecol(255, 220, 60);
    for (int inset = 0; inset < 3; ++inset)
        rect(bmp, left + inset, top + inset, right - inset, bottom - inset, frame);
    drawCentredScaled(bmp, "Paused", top + 30, 5, makecol(255, 255, 255));
    for (size_t i = 0; i < menu.size(); ++i) {
        const int y = top + MENU_TOP + MENU_ROW * static_cast<int>(i);
        const bool lit = i == selected;
        // The bar goes down before the label, which would otherwise be painted over.
        if (lit)
            rectfill(bmp, left + 30, y - 6, right - 30, y + 22, makecol(70, 60, 20));
        drawCentredScaled(bmp, pauseChoiceLabel(menu[i]), y, 2,
                          lit ? makecol(255, 230, 90) : makecol(220, 220, 230));
    }
    drawCentredScaled(bmp, "Up / Down, Enter - P: resume - Escape: leave", bottom - 34, 1, makecol(180, 180, 200));
}

PauseScreen::PauseScreen() : pauseKeyWasDown(pauseKeyDown()), clockStopped(false), musicVolume(0) {}

PauseScreen::~PauseScreen()
{
    if (frame)
        destroy_bitmap(frame);
}

// Composes the picture off screen and shows it in one go. It starts from a new copy of `frame`
// each time, because the translucent panel would grow darker if it were drawn over itself. Without
// a bitmap the menu still follows the keys, only unseen.
void PauseScreen::showPanel()
{
    if (!frame)
        return;
    BITMAP* shown = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!shown)
        return;
    blit(frame, shown, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    drawPausePanel(shown, menu, selected);
    display.show(shown);
    destroy_bitmap(shown);
}

// Each call compares the key with the call before, so a key held for three calls gives true,
// false, false. begin() leaves the flag alone: the press that opens the pause must already have
// been seen here, or stillPaused() would take it as the one that resumes.
bool PauseScreen::pauseKeyPressed()
{
    const bool down = pauseKeyDown();
    const bool pressed = down && !pauseKeyWasDown;
    pauseKeyWasDown = down;
    return pressed;
}

void PauseScreen::begin(const GameState& state, bool clockRunning)
{
    clockStopped = clockRunning;
    if (clockStopped)
        timer.StopTimer();
    musicVolume = music.volume;
    music.NewVol(musicVolume / 3);
    menu = pauseMenu(state.checkpointTaken);
    selected = 0;
    chosen = PAUSE_RESUME;
    // Keys held as the pause begins are not presses.
    upWasDown = menuDirectionHeld(ACTION_UP);
    downWasDown = menuDirectionHeld(ACTION_DOWN);
    chooseWasDown = chooseKeyDown();

    // The panel is drawn over the level's last frame, taken again from the
    // level bitmap, and reaches the screen in one copy.
    if (!frame)
        frame = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!frame)
        return;
    // The camera's position is the corner of the level bitmap from which one screenful is cut.
    // With no level bitmap the panel stands on black.
    if (db)
        blit(db, frame, state.cameraX, state.cameraY, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    else
        clear_to_color(frame, makecol(0, 0, 0));
    showPanel();
}

bool PauseScreen::stillPaused()
{
    sound.playQueuedSounds();
    // The close button ends the pause too; the level loop then ends the level
    // as Escape would.
    if (key[KEY_ESC] || g_closeRequested) {
        chosen = PAUSE_LEAVE;
        return false;
    }
    if (pauseKeyPressed()) {
        chosen = PAUSE_RESUME;
        return false;
    }
    // The size is unsigned, so an empty menu would wrap round here; pauseMenu() rules that out.
    const size_t last = menu.size() - 1;
    // The key is asked before the row is tested, so newPress() gets to see it even when the
    // selection is already at the end. The selection stops at both ends and does not wrap.
    if (newPress(menuDirectionHeld(ACTION_UP), upWasDown) && selected > 0) {
        --selected;
        playEffect(SFX_ROW_CHANGE);
        showPanel();
    }
    if (newPress(menuDirectionHeld(ACTION_DOWN), downWasDown) && selected < last) {
        ++selected;
        playEffect(SFX_ROW_CHANGE);
        showPanel();
    }
    if (newPress(chooseKeyDown(), chooseWasDown)) {
        const PauseChoice choice = menu[selected];
        // These two screens come back to the same pause; the other choices end it and are left to
        // the caller of run().
        if (choice == PAUSE_CONTROLS || choice == PAUSE_OPTIONS) {
            if (choice == PAUSE_CONTROLS)
                showCredits();
            else
                showOptions(frame);
            // Enter or Space may be down as the other screen closes. Taking its state afresh keeps
            // that from choosing the row again at once.
            chooseWasDown = chooseKeyDown();
            showPanel();
        } else {
            chosen = choice;
            return false;
        }
    }
    rest(PAUSE_REST_MS);
    return true;
}

void PauseScreen::end()
{
    g_counter = 0;
    if (clockStopped)
        timer.RestartTimer();
    // Cleared so that a second end() without a begin() does not start the clock again.
    clockStopped = false;
    music.NewVol(musicVolume);
}

PauseChoice PauseScreen::run(const GameState& state, bool clockRunning)
{
    begin(state, clockRunning);
    while (stillPaused()) {
    }
    end();
    return chosen;
}
