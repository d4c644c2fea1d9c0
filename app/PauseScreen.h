#pragma once
// The pause of a level. The pause key (P) stops the world where it stands:
// no tick runs and none is owed, and the hundredths clock stands still too,
// since the hero's strikes, the enemies' shots and spawns and every animation
// measure their times on it: left running, every cool-down would be over at
// once on resume and the world would jump. The music keeps streaming, softer.
// A "Paused" panel over the frozen level is a menu: resume, go back to the
// checkpoint (once one is taken), start the level again, see the keys, the
// options, or leave. The pause key again resumes, Escape leaves the level as
// it does in play.
#include <cstddef>
#include <vector>

struct BITMAP;
class GameState;

// The key that pauses and resumes a level, read in this one place.
bool pauseKeyDown();

// What the pause menu offers, in its order.
enum PauseChoice {
    PAUSE_RESUME,
    PAUSE_BACK_TO_CHECKPOINT,
    PAUSE_RESTART_LEVEL,
    PAUSE_CONTROLS,
    PAUSE_OPTIONS,
    PAUSE_LEAVE
};
const char* pauseChoiceLabel(PauseChoice choice);
// The menu of a pause: every choice, the checkpoint only once one is taken.
std::vector<PauseChoice> pauseMenu(bool checkpointTaken);

// The panel drawn over the frozen level, `selected` lit.
void drawPausePanel(BITMAP* bmp, const std::vector<PauseChoice>& menu, size_t selected);

class PauseScreen {
public:
    std::vector<PauseChoice> menu = pauseMenu(false);
    size_t selected = 0;
    // What the pause ended with: the choice made, PAUSE_RESUME after the
    // pause key, PAUSE_LEAVE after Escape or the close button.
    PauseChoice chosen = PAUSE_RESUME;
    bool upWasDown = false;
    bool downWasDown = false;
    bool chooseWasDown = false;
    // The level's last frame, kept to draw the panel again as it changes.
    BITMAP* frame = nullptr;

    // Whether the pause key was down when last asked, so that one press
    // pauses once (and the press that paused does not also resume).
    bool pauseKeyWasDown;
    // Whether the pause stopped the hundredths clock (the editor's own pause
    // may have stopped it already) and so must start it again.
    bool clockStopped;
    int musicVolume;

    // A key already held as the level starts is not a press.
    PauseScreen();
    // True on the pass where the pause key goes down.
    bool pauseKeyPressed();
    ~PauseScreen();
    // Stops the clock (when `clockRunning`), lowers the music and shows the
    // panel over the level's last frame.
    void begin(const GameState& state, bool clockRunning);
    // One pass of the wait: feeds the music, follows Up, Down and Enter or
    // Space through the menu (the keys and the options are shown from here),
    // then rests without using the processor. False once the pause key is
    // pressed again, Escape is held or a choice ends the pause.
    bool stillPaused();
    // Drops the ticks owed meanwhile, so the world goes on from where it
    // stood, starts the clock again and gives the music its volume back.
    void end();
    // The whole pause: begin, wait, end. Returns how it ended.
    PauseChoice run(const GameState& state, bool clockRunning);

private:
    void showPanel();
};
