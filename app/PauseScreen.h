#pragma once
// The pause of a level. The pause key (P) stops the world where it stands:
// no tick runs and none is owed, and the hundredths clock stands still too,
// since the hero's strikes, the enemies' shots and spawns and every animation
// measure their times on it: left running, every cool-down would be over at
// once on resume and the world would jump. The music keeps streaming, softer.
// A "Paused" panel over the frozen level names the keys: the pause key again
// resumes, Escape leaves the level as it does in play.
struct BITMAP;
class GameState;

// The key that pauses and resumes a level, read in this one place.
bool pauseKeyDown();

// The panel drawn over the frozen level.
void drawPausePanel(BITMAP* bmp);

class PauseScreen {
public:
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
    // Stops the clock (when `clockRunning`), lowers the music and shows the
    // panel over the level's last frame.
    void begin(const GameState& state, bool clockRunning);
    // One pass of the wait: feeds the music, then rests without using the
    // processor. False once the pause key is pressed again or Escape is held.
    bool stillPaused();
    // Drops the ticks owed meanwhile, so the world goes on from where it
    // stood, starts the clock again and gives the music its volume back.
    void end();
    // The whole pause: begin, wait, end.
    void run(const GameState& state, bool clockRunning);
};
