/*
 * Shows a won level's picture with the run's time, best time and deaths. showVictory draws the
 * facts into the loaded bitmap, puts it on the screen and then waits through g_victoryWait. That
 * pointer starts at the wait defined here, which watches keys, mouse and the close request.
 */
#include "app/Victory.h"

#include <allegro.h>

#include "app/Progress.h"
#include "audio/sound.h"
#include "gfx/ScaledText.h"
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

// This reference stays bound to the real wait, so a program that has pointed g_victoryWait
// elsewhere can put it back.
VictoryWait& gameVictoryWait = pictureVictoryWait;
VictoryWait* g_victoryWait = &pictureVictoryWait;

int waitForVictoryPicture()
{
    int rests = 0;
    // A key already down on entry ends the wait at once, with 0 returned.
    while (rests < VICTORY_WAIT_RESTS && !victoryLeaveKeyDown() && !g_closeRequested) {
        pumpAndRest();
        ++rests;
    }
    return rests;
}

void drawVictoryFacts(BITMAP* picture, const VictoryFacts& facts)
{
    const int top = picture->h - 110;
    set_trans_blender(0, 0, 0, 170);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    rectfill(picture, 0, top, picture->w - 1, top + 90, makecol(8, 8, 16));
    // Allegro's drawing mode is global, so translucency left on would carry into later drawing.
    solid_mode();
    // bestTicks must predate this win: against a best of 415, a run of 415 is not faster and shows
    // "Best 13.83 s".
    const bool newBest = facts.bestTicks == NO_BEST_TIME || facts.ticks < facts.bestTicks;
    const std::string best = newBest ? "New best time!" : "Best " + levelTimeText(facts.bestTicks);
    const std::string deaths = facts.deaths == 1 ? "1 death" : std::to_string(facts.deaths) + " deaths";
    const int middle = picture->w / 2;
    drawScaledTextCentred(picture, "Time " + levelTimeText(facts.ticks), middle, top + 12, 4,
                          makecol(255, 230, 90));
    drawScaledTextCentred(picture, best + "    " + deaths, middle, top + 56, 2, makecol(230, 230, 240));
}

void showVictory(const VictoryFacts& facts)
{
    sound.loadSong(SONG_VICTORY);
    // Without its picture the win still needs saying: a plain screen does it.
    BITMAP* picture = loadScreenPicture(VICTORY_PICTURE, [](BITMAP* bmp) {
        drawFallbackScreen(bmp, {"LEVEL COMPLETE", "", "Well played!"});
    });
    if (picture)
        drawVictoryFacts(picture, facts);
    showFullScreen(picture);
    if (picture)
        destroy_bitmap(picture);
    g_victoryWait->wait();
    g_counter = 0;
}
