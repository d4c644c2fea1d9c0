#include "app/TitleScreen.h"

#include <allegro.h>

#include "app/LevelSelectScreen.h"
#include "app/OptionsScreen.h"
#include "gfx/ScaledText.h"
#include "audio/sound.h"
#include "platform/CloseRequest.h"
#include "platform/Controls.h"
#include "platform/ScreenPicture.h"

bool titleLeaveKeyDown() { return key[KEY_ESC] || key[KEY_ENTER] || key[KEY_SPACE] || mouse_b; }

bool creditsLeaveKeyDown() { return key[KEY_ENTER] || key[KEY_SPACE] || mouse_b; }

std::vector<ControlsRow> controlsTable()
{
    return {
        {"Run left / right", controls.keysText(ACTION_LEFT) + " / " + controls.keysText(ACTION_RIGHT)},
        {"Jump", controls.keysText(ACTION_JUMP)},
        {"Strike / shoot", controls.keysText(ACTION_STRIKE)},
        {"Reverse gravity", controls.keysText(ACTION_GRAVITY)},
        {"Look around: hold", controls.keysText(ACTION_LOOK)},
        {"and steer the view", controls.keysText(ACTION_LEFT) + " / " + controls.keysText(ACTION_RIGHT) + " / " +
                                   controls.keysText(ACTION_UP) + " / " + controls.keysText(ACTION_DOWN)},
        {"Pause", controls.keysText(ACTION_PAUSE)},
        {"Mute", controls.keysText(ACTION_MUTE)},
    };
}

namespace {

// Closing the window ends every wait: the game is on its way out. The menus
// rest between passes (pumpAndIdle) rather than a millisecond: a player
// sees no difference and a laptop's fan stays still.
void waitWhile(bool (*condition)())
{
    while (condition() && !g_closeRequested)
        pumpAndIdle();
}

BITMAP* loadTitlePicture()
{
    return loadScreenPicture(TITLE_PICTURE, [](BITMAP* bmp) {
        drawFallbackScreen(bmp, {"BRASSELWICK", "", "Press Enter", "", "F1: Credits and controls", "F2: Options"});
    });
}

// The keys in force, written on the credits picture: what is done on the
// left, the keys on the right, one row each.
void drawControlsTable(BITMAP* bmp)
{
    const int middle = bmp->w / 2 - 76;
    const int rowHeight = 23;
    int y = CONTROLS_TOP;
    for (const ControlsRow& row : controlsTable()) {
        drawScaledTextRight(bmp, row.what, middle, y, 2, makecol(140, 230, 255));
        drawScaledText(bmp, row.keys, middle + 20, y, 2, makecol(236, 236, 236));
        y += rowHeight;
    }
}

} // namespace

// Escape does not leave the credits; the wait for the key's release keeps the
// screen below from taking the same press.
void showCredits()
{
    BITMAP* credits = loadScreenPicture(CREDITS_PICTURE, [](BITMAP* bmp) {
        clearToFallbackBackground(bmp);
        const int white = makecol(255, 255, 255);
        drawCentredLine(bmp, "BRASSELWICK", 160, white);
        drawCentredLine(bmp, "Made by the Brasselwick team", 208, white);
        drawCentredLine(bmp, "Controls", CONTROLS_TOP - 32, white);
        drawCentredLine(bmp, "Enter, Space or a click to return", 680, white);
    });
    if (credits)
        drawControlsTable(credits);
    // Shown once: the picture stays on the screen (a change of mode shows it
    // again itself) and the loop only waits.
    showFullScreen(credits);
    waitWhile([] { return !creditsLeaveKeyDown(); });
    waitWhile(creditsLeaveKeyDown);
    if (credits)
        destroy_bitmap(credits);
}

namespace {

bool enterSpaceOrMouseDown() { return key[KEY_ENTER] || key[KEY_SPACE] || mouse_b; }

} // namespace

std::string introLevelSelect()
{
    sound.loadSong(SONG_TITLE);
    BITMAP* title = loadTitlePicture();
    showFullScreen(title);
    // Closing the window leaves the title as Escape does: the level-select
    // screen then sees it too and quits.
    while (!titleLeaveKeyDown() && !g_closeRequested) {
        pumpAndIdle();
        if (key[KEY_F1]) {
            if (title)
                destroy_bitmap(title);
            showCredits();
            title = loadTitlePicture();
            showFullScreen(title);
        }
        if (key[KEY_F2]) {
            showOptions(title);
            showFullScreen(title);
        }
    }
    // Escape is not waited for: it passes on to the level-select screen.
    waitWhile(enterSpaceOrMouseDown);
    if (title)
        destroy_bitmap(title);
    return LevelSelect();
}
