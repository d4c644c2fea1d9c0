#include "app/Victory.h"

#include <allegro.h>

#include "audio/sound.h"
#include "platform/CloseRequest.h"
#include "platform/Controls.h"
#include "platform/ScreenPicture.h"
#include "platform/timer.h"

namespace {

bool victoryLeaveKeyDown() { return actionHeld(ACTION_JUMP) || key[KEY_ESC] || mouse_b; }

class PictureVictoryWait : public VictoryWait {
public:
    int wait() override { return waitForVictoryPicture(); }
};
PictureVictoryWait pictureVictoryWait;

} // namespace

VictoryWait& gameVictoryWait = pictureVictoryWait;
VictoryWait* g_victoryWait = &pictureVictoryWait;

int waitForVictoryPicture()
{
    int rests = 0;
    while (rests < VICTORY_WAIT_RESTS && !victoryLeaveKeyDown() && !g_closeRequested) {
        pumpAndRest();
        ++rests;
    }
    return rests;
}

void showVictory()
{
    sound.loadSong(SONG_VICTORY);
    // Without its picture the win still needs saying: a plain screen does it.
    BITMAP* picture = loadScreenPicture(VICTORY_PICTURE, [](BITMAP* bmp) {
        drawFallbackScreen(bmp, {"LEVEL COMPLETE", "", "Well played!"});
    });
    showFullScreen(picture);
    if (picture)
        destroy_bitmap(picture);
    g_victoryWait->wait();
    g_counter = 0;
}
