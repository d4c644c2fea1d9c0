// The game's entry point: start-up, then menus and levels until Escape.
#include <allegro.h>

#include "app/LevelPlay.h"
#include "app/LevelSelectScreen.h"
#include "app/TitleScreen.h"
#include "app/main-Allegro.h"
#include "audio/sound.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"

namespace {

void waitForEscapeRelease()
{
    while (key[KEY_ESC])
        pumpAndIdle();
}

} // namespace

int main()
{
    if (game_init() != 0)
        return 1;
    timer.Init();

    createRunBitmaps(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);

    // Escape on a menu normally quits through the empty level name; these
    // checks only see Escape still held after a level, and go back to the title.
    while (!key[KEY_ESC]) {
        game_playLevel(introLevelSelect());
        while (!key[KEY_ESC])
            game_playLevel(LevelSelect());
        waitForEscapeRelease();
    }

    destroyRunBitmaps();
    sound.unloadSfxAndMusic();
    return 0;
}
END_OF_MAIN()
