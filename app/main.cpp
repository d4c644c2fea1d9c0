// The game's entry point: start-up, then menus and levels until Escape.
#include <allegro.h>

#include "app/main-Allegro.h"
#include "app/timer.h"
#include "audio/sound.h"
#include "level/Map.h"
#include "world/GameState.h"

// Set per program by the build: the game leaves F12 alone, the editor build
// lets it switch edit mode.
extern const bool EDIT_TOGGLE_ENABLED = EDIT_TOGGLE_ENABLED_BUILD;

namespace {

void waitForEscapeRelease()
{
    while (key[KEY_ESC])
        sound.playQueuedSounds();
}

} // namespace

int main()
{
    if (game_init() != 0)
        return 1;
    timer.Init();

    createRunBitmaps();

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
