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
#include "platform/Display.h"
#include "platform/Gamepad.h"
#include "platform/ScreenBitmaps.h"
#include "platform/SettingsFile.h"
#include "platform/WholeFile.h"

namespace {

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

    // What an unfinished write left of "settings.ini" is undone; the first
    // read mends a damaged file (see SettingsFile.h). A level save or a
    // progress write that was killed left its temporary file; the file it
    // was to replace is whole. The "video" section chooses the graphics
    // mode, so the settings come first.
    restoreUnfinishedSettingsWrite();
    removeUnfinishedLevelSaves(".");
    removeUnfinishedLevelSaves("Levels");
    removeAbandonedTemporaryFiles(".", PROGRESS_FILE PROGRESS_TEMPORARY_SUFFIX);
    useSettings();
    const VideoSettings video = readVideoSettings();
    // The defaults of a first run go to disk, whole, before the sound reads
    // the settings again.
    writeSettingsNow();
    if (!display.open(video)) {
        allegro_message("Error setting graphics mode\n%s\n", allegro_error);
        return 1;
    }
    jpgalleg_init();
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
