#include "app/TitleScreen.h"

#include <allegro.h>

#include "app/LevelSelectScreen.h"
#include "audio/sound.h"
#include "platform/CloseRequest.h"
#include "platform/ScreenPicture.h"

bool titleLeaveKeyDown() { return key[KEY_ESC] || key[KEY_ENTER] || key[KEY_SPACE] || mouse_b; }

bool creditsLeaveKeyDown() { return key[KEY_ENTER] || key[KEY_SPACE] || mouse_b; }

namespace {

// Closing the window ends every wait: the game is on its way out.
void waitWhile(bool (*condition)())
{
    while (condition() && !g_closeRequested)
        pumpAndRest();
}

BITMAP* loadTitlePicture()
{
    return loadScreenPicture(TITLE_PICTURE, [](BITMAP* bmp) {
        drawFallbackScreen(bmp, {"BRASSELWICK", "", "Press Enter", "", "F1: Credits"});
    });
}

// Shows the credits until Enter, Space or a click (Escape does not leave
// them), then waits for that key's release so the title screen does not take
// the same press.
void showCredits()
{
    BITMAP* credits = loadScreenPicture(CREDITS_PICTURE, [](BITMAP* bmp) {
        drawFallbackScreen(bmp, {"BRASSELWICK", "", "Made by the Brasselwick team", "",
                                 "Enter, Space or a click to return"});
    });
    while (!creditsLeaveKeyDown() && !g_closeRequested) {
        showFullScreen(credits);
        pumpAndRest();
    }
    waitWhile(creditsLeaveKeyDown);
    if (credits)
        destroy_bitmap(credits);
}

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
        pumpAndRest();
        if (key[KEY_F1]) {
            if (title)
                destroy_bitmap(title);
            showCredits();
            title = loadTitlePicture();
            showFullScreen(title);
        }
    }
    // Escape is not waited for: it passes on to the level-select screen.
    waitWhile(enterSpaceOrMouseDown);
    if (title)
        destroy_bitmap(title);
    return LevelSelect();
}
