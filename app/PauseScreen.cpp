#include "app/PauseScreen.h"

#include <allegro.h>

#include "app/ScaledText.h"
#include "audio/ogg.h"
#include "audio/sound.h"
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

const int PANEL_WIDTH = 440;
const int PANEL_HEIGHT = 200;

void drawCentredScaled(BITMAP* bmp, const char* text, int y, int scale, int colour)
{
    drawScaledText(bmp, text, (bmp->w - scaledTextWidth(text, scale)) / 2, y, scale, colour);
}

} // namespace

bool pauseKeyDown() { return actionHeld(ACTION_PAUSE); }

void drawPausePanel(BITMAP* bmp)
{
    const int left = (bmp->w - PANEL_WIDTH) / 2;
    const int top = (bmp->h - PANEL_HEIGHT) / 2;
    const int right = left + PANEL_WIDTH - 1;
    const int bottom = top + PANEL_HEIGHT - 1;
    // The level stays visible through the panel: it is only darkened.
    set_trans_blender(0, 0, 0, 190);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    rectfill(bmp, left, top, right, bottom, makecol(10, 8, 24));
    solid_mode();
    const int frame = makecol(255, 220, 60);
    for (int inset = 0; inset < 3; ++inset)
        rect(bmp, left + inset, top + inset, right - inset, bottom - inset, frame);
    drawCentredScaled(bmp, "Paused", top + 30, 5, makecol(255, 255, 255));
    drawCentredScaled(bmp, "P: resume", top + 106, 2, makecol(220, 220, 230));
    drawCentredScaled(bmp, "Escape: leave the level", top + 140, 2, makecol(220, 220, 230));
}

PauseScreen::PauseScreen() : pauseKeyWasDown(pauseKeyDown()), clockStopped(false), musicVolume(0) {}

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

    // The panel is drawn over the level's last frame, taken again from the
    // level bitmap, and reaches the screen in one copy.
    BITMAP* frame = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!frame)
        return;
    if (db)
        blit(db, frame, state.cameraX, state.cameraY, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    else
        clear_to_color(frame, makecol(0, 0, 0));
    drawPausePanel(frame);
    display.show(frame);
    destroy_bitmap(frame);
}

bool PauseScreen::stillPaused()
{
    sound.playQueuedSounds();
    // The close button ends the pause too; the level loop then ends the level
    // as Escape would.
    if (key[KEY_ESC] || g_closeRequested || pauseKeyPressed())
        return false;
    rest(PAUSE_REST_MS);
    return true;
}

void PauseScreen::end()
{
    g_counter = 0;
    if (clockStopped)
        timer.RestartTimer();
    clockStopped = false;
    music.NewVol(musicVolume);
}

void PauseScreen::run(const GameState& state, bool clockRunning)
{
    begin(state, clockRunning);
    while (stillPaused()) {
    }
    end();
}
