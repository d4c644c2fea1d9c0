#include "app/main-Allegro.h"

#include <allegro.h>
#include <jpgalleg.h>

#include <cstdlib>
#include <ctime>

#include "app/PlayerInput.h"
#include "audio/sound.h"
#include "level/Map.h"
#include "platform/CloseRequest.h"
#include "platform/ConfigBytes.h"
#include "platform/Controls.h"
#include "platform/Display.h"
#include "platform/Gamepad.h"
#include "platform/ScreenBitmaps.h"
#include "platform/SettingsFile.h"

namespace {

// The player's keys and gamepad buttons from "settings.ini", where a first
// run writes the defaults.
void readInputSettings()
{
    set_config_file(SETTINGS_FILE);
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

    // What an unfinished write left of "settings.ini" is undone, and a
    // damaged file is mended before Allegro reads it (see ConfigBytes.h); the
    // player's settings around the damage are kept. The "video" section
    // chooses the graphics mode, so this comes first.
    restoreUnfinishedSettingsWrite();
    mendBytesAllegroMisreads(SETTINGS_FILE);
    set_config_file(SETTINGS_FILE);
    const VideoSettings video = readVideoSettings();
    // The defaults of a first run go to disk through the journal, before the
    // sound chooses the file again (which would write it as Allegro's alone).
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
