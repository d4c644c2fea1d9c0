#include "app/main-Allegro.h"

#include <allegro.h>
#include <jpgalleg.h>

#include <cstdlib>
#include <ctime>

#include "app/PlayerInput.h"
#include "app/Progress.h"
#include "audio/sound.h"
#include "level/LevelFile.h"
#include "level/Map.h"
#include "platform/CloseRequest.h"
#include "platform/Controls.h"
#include "platform/Gamepad.h"
#include "platform/ScreenBitmaps.h"
#include "platform/SettingsFile.h"
#include "platform/WholeFile.h"

namespace {

const int WINDOWED_ATTEMPT = 1;

// The graphics drivers tried in order; the first that opens 1024 x 768 stays.
const int GFX_CHAIN[] = {GFX_AUTODETECT_FULLSCREEN, GFX_AUTODETECT_WINDOWED, GFX_AUTODETECT};

int openGraphicsMode()
{
    for (int attempt = 0; attempt < 3; ++attempt)
        if (set_gfx_mode(GFX_CHAIN[attempt], SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) == 0)
            return attempt;
    return -1;
}

// The player's keys and gamepad buttons from "settings.ini", where a first
// run writes the defaults.
void readInputSettings()
{
    useSettings();
    controls.readSettings();
    gamepad.readSettings();
}

} // namespace

int game_init()
{
    set_color_depth(16);
    srand(time(0));
    if (allegro_init() != 0)
        return 1;
    install_keyboard();
    install_mouse();

    const int attempt = openGraphicsMode();
    if (attempt < 0) {
        allegro_message("Error setting graphics mode\n%s\n", allegro_error);
        return 1;
    }
    jpgalleg_init();
    // The window's close button ends the game as Escape on the menus does.
    watchCloseButton();
    // Only a window can lose focus; the game keeps running behind other windows.
    if (attempt == WINDOWED_ATTEMPT) {
        set_window_title("Brasselwick");
        set_display_switch_mode(SWITCH_BACKGROUND);
    }
    // What an unfinished write left of "settings.ini" is undone; the first
    // read mends a damaged file (see SettingsFile.h).
    restoreUnfinishedSettingsWrite();
    // A level save or a progress write that was killed left its temporary
    // file; the file it was to replace is whole.
    removeUnfinishedLevelSaves(".");
    removeUnfinishedLevelSaves("Levels");
    removeAbandonedTemporaryFiles(".", PROGRESS_FILE PROGRESS_TEMPORARY_SUFFIX);
    sound.initializeSoundCard();
    sound.loadSfxAndMusic();
    readInputSettings();
    gamepad.install();
    // Every screen's music pump answers the player's mute key from now on.
    g_muteKey = &playerMuteKey;
    // The driver tried and the defaults of a first run go to disk now, whole,
    // rather than whenever the next configuration file is chosen.
    writeSettingsNow();
    return 0;
}

bool startWindowedAllegro()
{
    set_color_depth(16);
    if (allegro_init() != 0)
        return false;
    install_keyboard();
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) != 0)
        return false;
    jpgalleg_init();
    return createRunBitmaps(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
}
