#include "app/OptionsScreen.h"

#include <allegro.h>

#include <algorithm>
#include <string>

#include "gfx/ScaledText.h"
#include "platform/CloseRequest.h"
#include "platform/Controls.h"
#include "platform/Display.h"
#include "platform/ScreenBitmaps.h"
#include "platform/ScreenPicture.h"
#include "platform/SettingsFile.h"
#include "platform/timer.h"

namespace {

// The panel, in the colours of the credits picture.
const int PANEL_LEFT = 150, PANEL_TOP = 110, PANEL_RIGHT = 874, PANEL_BOTTOM = 650;
const int ROW_TOP = 200, ROW_SPACING = 50, NOTE_TOP = 500;
const int LABEL_X = 200, VALUE_X = 520, BAR_WIDTH = 240, BAR_HEIGHT = 24;

const char* const ROW_LABELS[OPTION_ROWS] = {"Music", "Effects", "Sound", "Display", "Scale", "Frame limit"};
const int OFFERED_FRAME_LIMITS[] = {0, 30, 60, 120, 144};
const std::vector<int> SCALE_CHOICES = {SCALE_FIT, 1, 2, 3};

// How long the screen says that the settings could not be saved.
const int NOT_SAVED_NOTICE_HSECS = 250;

bool menuKeyHeld(MenuKey menuKey)
{
    switch (menuKey) {
    case MENU_UP: return menuDirectionHeld(ACTION_UP);
    case MENU_DOWN: return menuDirectionHeld(ACTION_DOWN);
    case MENU_LEFT: return menuDirectionHeld(ACTION_LEFT);
    case MENU_RIGHT: return menuDirectionHeld(ACTION_RIGHT);
    case MENU_TOGGLE: return key[KEY_ENTER] || key[KEY_SPACE];
    case MENU_KEYS: break;
    }
    return false;
}

// Rounds to the nearest percent by adding half of top before dividing: with a top of 255, a volume
// of 128 gives (12800 + 127) / 255 = 50. top must not be zero.
int percentOf(int volume, int top) { return (std::clamp(volume, 0, top) * 100 + top / 2) / top; }

// Everything the screen shows; it is drawn again only when this changes.
struct Shown {
    int row, music, effects;
    bool muted;
    VideoSettings video;
    DisplayMode modeInUse;
    std::string note;
    bool operator==(const Shown& other) const
    {
        return row == other.row && music == other.music && effects == other.effects && muted == other.muted &&
               video == other.video && modeInUse == other.modeInUse && note == other.note;
    }
};

Shown shownNow(const OptionsScreen& options)
{
    return {options.row, sound.maxVolumeMusic, sound.maxVolumeSounds, sound.muted,
            display.wanted, display.modeInUse, display.note};
}

// The video rows' value, as the player reads it.
std::string videoRowText(int row)
{
    switch (row) {
    case OPTION_DISPLAY: return displayModeText(display.wanted.mode);
    case OPTION_SCALE: return scaleText(display.wanted.scale);
    default: return frameLimitText(display.wanted.frameLimit);
    }
}

// The settings the display is asked for at once: a new mode or scale
// shows on the next picture.
void changeVideo(VideoSettings settings)
{
    if (settings.mode != display.wanted.mode || settings.scale != display.wanted.scale)
        display.change(settings);
    else
        display.wanted = settings;
}

void drawBar(BITMAP* target, int top, int percent, bool muted)
{
    const int fill = muted ? makecol(110, 110, 130) : makecol(120, 240, 255);
    rect(target, VALUE_X - 2, top - 2, VALUE_X + BAR_WIDTH + 1, top + BAR_HEIGHT + 1, makecol(240, 196, 80));
    rectfill(target, VALUE_X, top, VALUE_X + BAR_WIDTH - 1, top + BAR_HEIGHT - 1, makecol(30, 32, 64));
    // At 50 percent the fill is 120 pixels wide, x 520 to 639. At zero its right edge would fall
    // left of its left edge, so it is skipped.
    if (percent > 0)
        rectfill(target, VALUE_X, top, VALUE_X + BAR_WIDTH * percent / 100 - 1, top + BAR_HEIGHT - 1, fill);
    drawScaledText(target, std::to_string(percent) + "%", VALUE_X + BAR_WIDTH + 16, top + 4, 2,
                   makecol(236, 236, 236));
}

void drawPanel(BITMAP* target)
{
    rectfill(target, PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM, makecol(14, 16, 40));
    for (int edge = 0; edge < 4; ++edge)
        rect(target, PANEL_LEFT + edge, PANEL_TOP + edge, PANEL_RIGHT - edge, PANEL_BOTTOM - edge,
             makecol(240, 196, 80));
    rect(target, PANEL_LEFT + 8, PANEL_TOP + 8, PANEL_RIGHT - 8, PANEL_BOTTOM - 8, makecol(90, 80, 60));
}

void dim(BITMAP* target)
{
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    set_trans_blender(0, 0, 0, 96);
    rectfill(target, 0, 0, target->w - 1, target->h - 1, makecol(0, 0, 0));
    // Allegro's drawing mode is global: left translucent, it would let the backdrop show through
    // the panel drawn next.
    drawing_mode(DRAW_MODE_SOLID, nullptr, 0, 0);
}

} // namespace

std::vector<int> frameLimitChoices(int refreshRate)
{
    std::vector<int> choices(std::begin(OFFERED_FRAME_LIMITS), std::end(OFFERED_FRAME_LIMITS));
    if (refreshRate > 0 && refreshRate <= FRAME_LIMIT_TOP &&
        std::find(choices.begin(), choices.end(), refreshRate) == choices.end()) {
        choices.push_back(refreshRate);
        std::sort(choices.begin(), choices.end());
    }
    return choices;
}

int stepThroughChoices(const std::vector<int>& choices, int current, int steps)
{
    // The place of `current`: its own, or the gap it falls in.
    int place = 0;
    while (place + 1 < static_cast<int>(choices.size()) && choices[place + 1] <= current)
        ++place;
    const bool between = choices[place] != current;
    if (between && steps < 0)
        ++steps; // from a value between two choices, a step down lands on the lower one
    return choices[std::clamp(place + steps, 0, static_cast<int>(choices.size()) - 1)];
}

std::string displayModeText(int mode) { return mode == DISPLAY_WINDOW ? "Window" : "Full screen"; }

std::string scaleText(int scale) { return scale == SCALE_FIT ? "Fit" : std::to_string(scale) + "x"; }

std::string frameLimitText(int limit) { return limit == 0 ? "None" : std::to_string(limit) + " a second"; }

int musicPercent(int volume) { return percentOf(volume, VOLUME_MAX); }

int effectPercent(int volume) { return percentOf(volume, EFFECT_VOLUME_TOP); }

// Each key starts as up, so one already held when the screen opens counts as a press on the first
// pass.
OptionsScreen::OptionsScreen() : row(OPTION_MUSIC), keyDown(), nextRepeat() {}

// A key counts on the pass it goes down, and while it stays down again after
// REPEAT_DELAY_HSECS and then every REPEAT_EVERY_HSECS, so a held arrow runs
// the volume through its range.
OptionsScreen::Press OptionsScreen::press(MenuKey menuKey, int now)
{
    if (!menuKeyHeld(menuKey)) {
        keyDown[menuKey] = false;
        return NOT_PRESSED;
    }
    if (!keyDown[menuKey]) {
        keyDown[menuKey] = true;
        nextRepeat[menuKey] = now + REPEAT_DELAY_HSECS;
        return PRESSED;
    }
    if (now < nextRepeat[menuKey])
        return NOT_PRESSED;
    // Counted from now, not from the time the repeat was due, so a slow pass delays repeats
    // instead of bunching them. A key pressed at 100 repeats at 150, then at 158 if the passes
    // keep up.
    nextRepeat[menuKey] = now + REPEAT_EVERY_HSECS;
    return REPEATED;
}

void OptionsScreen::moveRow(int step)
{
    // Adding OPTION_ROWS keeps the sum from going negative: up from row 0 gives (0 - 1 + 3) % 3 =
    // 2, the last row.
    row = (row + step + OPTION_ROWS) % OPTION_ROWS;
    playEffect(SFX_ROW_CHANGE);
}

void OptionsScreen::change(int step, Press how)
{
    switch (row) {
    case OPTION_MUSIC:
        sound.maxVolumeMusic = std::clamp(sound.maxVolumeMusic + step * VOLUME_STEP, 0, VOLUME_MAX);
        sound.applyMusicVolume();
        break;
    case OPTION_EFFECTS:
        sound.maxVolumeSounds = std::clamp(sound.maxVolumeSounds + step * VOLUME_STEP, 0, EFFECT_VOLUME_TOP);
        // An effect at the new volume, so the player hears what was chosen.
        playEffect(SFX_ROW_CHANGE);
        break;
    case OPTION_MUTE:
        // Held, the toggle would flicker: only a new press switches.
        if (how == PRESSED)
            sound.setMuted(!sound.muted);
        break;
    }
    // A change of mode takes a moment: the video rows step once per press.
    if (how != PRESSED)
        return;
    VideoSettings video = display.wanted;
    switch (row) {
    case OPTION_DISPLAY:
        video.mode = video.mode == DISPLAY_WINDOW ? DISPLAY_FULLSCREEN : DISPLAY_WINDOW;
        break;
    case OPTION_SCALE:
        video.scale = stepThroughChoices(SCALE_CHOICES, video.scale, step);
        break;
    case OPTION_FRAME_LIMIT:
        video.frameLimit = stepThroughChoices(frameLimitChoices(display.refreshRate()), video.frameLimit, step);
        break;
    default: return;
    }
    changeVideo(video);
}

bool OptionsScreen::pass(int now)
{
    // The window's close button leaves as Escape does; the title then quits.
    if (key[KEY_ESC] || g_closeRequested)
        return true;
    // Three rows need no repeat: a row moves once per press.
    if (press(MENU_UP, now) == PRESSED)
        moveRow(-1);
    if (press(MENU_DOWN, now) == PRESSED)
        moveRow(1);
    if (const Press left = press(MENU_LEFT, now))
        change(-1, left);
    if (const Press right = press(MENU_RIGHT, now))
        change(1, right);
    if (press(MENU_TOGGLE, now) == PRESSED) {
        if (row == OPTION_MUTE)
            sound.setMuted(!sound.muted);
        else if (row == OPTION_DISPLAY)
            change(1, PRESSED);
    }
    return false;
}

void OptionsScreen::draw(BITMAP* target) const
{
    drawPanel(target);
    const int gold = makecol(255, 236, 140);
    const int plain = makecol(200, 200, 216);
    drawScaledTextCentred(target, "Options", target->w / 2, PANEL_TOP + 36, 5, gold);
    for (int r = 0; r < OPTION_ROWS; ++r) {
        const int top = ROW_TOP + r * ROW_SPACING;
        const bool chosen = r == row;
        if (chosen)
            drawScaledText(target, ">", LABEL_X - 36, top, 3, gold);
        drawScaledText(target, ROW_LABELS[r], LABEL_X, top, 3, chosen ? gold : plain);
        if (r == OPTION_MUSIC)
            drawBar(target, top, musicPercent(sound.maxVolumeMusic), sound.muted);
        else if (r == OPTION_EFFECTS)
            drawBar(target, top, effectPercent(sound.maxVolumeSounds), sound.muted);
        else if (r == OPTION_MUTE)
            drawScaledText(target, sound.muted ? "Muted" : "On", VALUE_X, top, 3,
                           sound.muted ? makecol(255, 140, 120) : makecol(120, 240, 255));
        else
            drawScaledText(target, videoRowText(r), VALUE_X, top, 3, makecol(120, 240, 255));
        // The size the frame is shown at, beside its scale.
        if (r == OPTION_SCALE && display.opened)
            drawScaledText(target,
                           std::to_string(display.screenWidth()) + " x " + std::to_string(display.screenHeight()),
                           VALUE_X + 110, top + 4, 2, plain);
    }
    // What the display could not give, in the player's words.
    if (!display.note.empty())
        drawScaledTextCentred(target, display.note, target->w / 2, NOTE_TOP, 2, makecol(255, 140, 120));
    const int hint = makecol(236, 236, 236);
    drawScaledTextCentred(target, "Up / Down: choose   Left / Right: change", target->w / 2, PANEL_BOTTOM - 110, 2,
                          hint);
    drawScaledTextCentred(target, controls.keysText(ACTION_MUTE) + ": mute   F11: window   Escape: back",
                          target->w / 2, PANEL_BOTTOM - 70, 2, hint);
}

namespace {

// A save that failed (a full disk, a read-only folder) is said on the screen
// for a moment before the title comes back: the game plays on with the new
// settings, but the next start will not have them.
void sayNotSaved(BITMAP* frame)
{
    if (!frame)
        return;
    drawScaledTextCentred(frame, "The settings could not be saved", frame->w / 2, PANEL_BOTTOM - 150, 2,
                          makecol(255, 140, 120));
    showFullScreen(frame);
    const int until = g_hSecCounter + NOT_SAVED_NOTICE_HSECS;
    while (g_hSecCounter < until && !g_closeRequested)
        pumpAndRest();
}

} // namespace

void showOptions(BITMAP* backdrop)
{
    BITMAP* frame = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT); // drawn whole, then shown in one copy
    OptionsScreen options;
    bool drawn = false;
    Shown last{};
    do {
        pumpAndIdle();
        const Shown now = shownNow(options);
        if (frame && (!drawn || !(now == last))) {
            if (backdrop)
                blit(backdrop, frame, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
            else
                clearToFallbackBackground(frame);
            dim(frame);
            options.draw(frame);
            showFullScreen(frame);
            last = now;
            drawn = true;
        }
    } while (!options.pass(g_hSecCounter));
    while (key[KEY_ESC])
        pumpAndIdle();
    // The sound and the video settings, in one whole write.
    useSettings();
    sound.putVolumes();
    putVideoSettings(display.wanted);
    if (!writeSettingsNow())
        sayNotSaved(frame);
    if (frame)
        destroy_bitmap(frame);
}
