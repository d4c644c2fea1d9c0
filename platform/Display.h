#pragma once
// The game's picture on the player's screen. Every screen of the game draws
// one 1024 x 768 frame (SCREEN_WIDTH x SCREEN_HEIGHT, platform/ScreenBitmaps.h)
// and hands it to the display, which copies it to the real screen, scaled to
// the size the "video" section of "settings.ini" asks for, black bars around.
//
// The choice, kept everywhere above this floor: game code measures the screen
// with SCREEN_WIDTH and SCREEN_HEIGHT, the frame's size, never with Allegro's
// SCREEN_W and SCREEN_H, which are the real screen's and read 1920 x 1080 on
// such a desktop. Only this file knows the real screen; the mouse reaches the
// game in frame pixels (mouseX, mouseY), and the pointer Allegro draws on the
// real screen stands over the same spot of the picture.
//
// When the real screen is the frame's own size the frame is Allegro's screen
// itself and presenting it copies nothing: the game draws as it always drew.
// Programs that open their own 1024 x 768 window (the tests, the benchmarks,
// the playtest runner) get that too without opening the display.
#include <string>

struct BITMAP;

enum DisplayMode { DISPLAY_FULLSCREEN, DISPLAY_WINDOW };

// `scale` of the settings: the largest size that fits, or that many screen
// pixels a frame pixel.
const int SCALE_FIT = 0;
const int SCALE_LARGEST = 3;

// The "video" section: display = fullscreen|window, scale = fit|1|2|3,
// framelimit = frames a second, 0 for as many as the machine draws.
struct VideoSettings {
    DisplayMode mode;
    int scale;
    int frameLimit;
    bool operator==(const VideoSettings& other) const
    {
        return mode == other.mode && scale == other.scale && frameLimit == other.frameLimit;
    }
};

const VideoSettings DEFAULT_VIDEO_SETTINGS = {DISPLAY_FULLSCREEN, SCALE_FIT, 0};
const int FRAME_LIMIT_TOP = 1000;

// Reads the "video" section of the current configuration file (the caller
// makes "settings.ini" current); a key missing from the file is written with
// its default, a value the game does not know leaves the default in force and
// the player's text in the file.
VideoSettings readVideoSettings();
// Puts the settings into the current configuration file.
void putVideoSettings(const VideoSettings& settings);
// The settings' words: "fullscreen", "fit", "2", ...
const char* displayModeSettingName(DisplayMode mode);
std::string scaleSettingText(int scale);

// Where the frame lies on a screen, in screen pixels.
struct FrameArea {
    int left, top, width, height;
};

// The frame's place on a screen of `screenW` x `screenH`: scaled by `scale`
// when that fits, else (and with SCALE_FIT) the largest size that fits with
// the frame's shape kept; centred.
FrameArea frameAreaOn(int screenW, int screenH, int scale);
// The window asked for on a desktop of `desktopW` x `desktopH`: the frame
// times `scale`, or with SCALE_FIT the largest frame shape within nine tenths
// of the desktop (room for a title bar and a panel), never below the frame's
// own size unless the desktop is smaller still.
void windowSizeFor(int desktopW, int desktopH, int scale, int& width, int& height);
// A screen position in frame pixels, held to the frame.
int screenToFrame(int position, int areaStart, int areaSize, int frameSize);
// The frame copied onto `target` at `area`, scaled: what presenting does.
void copyFrameScaled(BITMAP* frame, BITMAP* target, const FrameArea& area);

class Display {
public:
    VideoSettings wanted; // as the player chose them
    DisplayMode modeInUse;
    bool opened;          // the game's own display (open); false in the tests
    FrameArea area;       // the frame on the real screen
    std::string note;     // what could not be had, for the options screen; "" when all was
    bool pointerShown;

    Display();
    // Opens the graphics mode for `settings`, falling back as the game always
    // fell back: full screen, else a window, else whatever Allegro has. False
    // when no mode at all can be had (allegro_error says why).
    bool open(const VideoSettings& settings);
    // Another mode or scale at once, the picture kept. False (and the old mode
    // back where it can be had) when nothing opens.
    bool change(const VideoSettings& settings);
    void toggleMode(); // full screen <-> window (F11)
    // F11 on any screen: every loop of the game passes here (through the
    // sound's pump), so one press switches once.
    void followModeKey();

    // The frame every screen draws into this pass.
    BITMAP* frame() const;
    // The frame to the real screen, scaled.
    void present();
    // A whole 1024 x 768 picture into the frame, then presented.
    void show(BITMAP* picture);

    // The mouse in frame pixels.
    int mouseX() const;
    int mouseY() const;
    // The pointer shown (menus, the editor) or hidden (play).
    void showPointer(bool shown);

    // How large a frame the real screen shows, for the options screen.
    int screenWidth() const;
    int screenHeight() const;
    // The screen's refresh rate where the driver says it; 0 otherwise.
    int refreshRate() const;

private:
    BITMAP* scaledFrame; // null while the frame is the screen itself
    bool modeKeyWasDown;
    bool setMode(DisplayMode mode, int width, int height);
    bool openFirstThatWorks(const VideoSettings& settings);
    void placeFrame();
};

extern Display display;
