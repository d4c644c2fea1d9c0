#include "platform/Display.h"

#include <allegro.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/CloseRequest.h"
#include "platform/ScreenBitmaps.h"

Display display;

namespace {

const char* const VIDEO_SECTION = "video";
const char* const DISPLAY_KEY = "display";
const char* const SCALE_KEY = "scale";
const char* const FRAME_LIMIT_KEY = "framelimit";

// A whole number and nothing else, or -1.
int wholeNumber(const char* text)
{
    if (!text || !*text)
        return -1;
    long value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9' || value > 100000)
            return -1;
        value = value * 10 + (*c - '0');
    }
    return static_cast<int>(value);
}

// The key's text, or the default written for it when the file has none.
const char* settingText(const char* key, const std::string& defaultText)
{
    const char* text = get_config_string(VIDEO_SECTION, key, nullptr);
    if (text)
        return text;
    set_config_string(VIDEO_SECTION, key, defaultText.c_str());
    return nullptr;
}

void desktopSize(int& width, int& height)
{
    if (get_desktop_resolution(&width, &height) != 0 || width <= 0 || height <= 0) {
        width = SCREEN_WIDTH;
        height = SCREEN_HEIGHT;
    }
}

// The largest whole scale whose window fits the desktop, at least 1.
int largestWindowScaleOn(int desktopW, int desktopH, int wanted)
{
    int scale = wanted;
    while (scale > 1 && (SCREEN_WIDTH * scale > desktopW || SCREEN_HEIGHT * scale > desktopH))
        --scale;
    return scale;
}


// Short enough for one line of the options screen.
std::string modeText(DisplayMode mode, bool first)
{
    if (mode == DISPLAY_FULLSCREEN)
        return first ? "Full screen" : "full screen";
    return first ? "The window" : "a window";
}

struct ModeAttempt {
    DisplayMode mode;
    int width, height;
};

} // namespace

const char* displayModeSettingName(DisplayMode mode) { return mode == DISPLAY_WINDOW ? "window" : "fullscreen"; }

std::string scaleSettingText(int scale) { return scale == SCALE_FIT ? "fit" : std::to_string(scale); }

VideoSettings readVideoSettings()
{
    VideoSettings settings = DEFAULT_VIDEO_SETTINGS;
    if (const char* text = settingText(DISPLAY_KEY, displayModeSettingName(settings.mode))) {
        if (ustricmp(text, "window") == 0)
            settings.mode = DISPLAY_WINDOW;
        else if (ustricmp(text, "fullscreen") == 0)
            settings.mode = DISPLAY_FULLSCREEN;
    }
    if (const char* text = settingText(SCALE_KEY, scaleSettingText(settings.scale))) {
        const int scale = wholeNumber(text);
        if (ustricmp(text, "fit") == 0)
            settings.scale = SCALE_FIT;
        else if (scale >= 1 && scale <= SCALE_LARGEST)
            settings.scale = scale;
    }
    if (const char* text = settingText(FRAME_LIMIT_KEY, std::to_string(settings.frameLimit))) {
        const int limit = wholeNumber(text);
        if (limit >= 0 && limit <= FRAME_LIMIT_TOP)
            settings.frameLimit = limit;
    }
    return settings;
}

void putVideoSettings(const VideoSettings& settings)
{
    set_config_string(VIDEO_SECTION, DISPLAY_KEY, displayModeSettingName(settings.mode));
    set_config_string(VIDEO_SECTION, SCALE_KEY, scaleSettingText(settings.scale).c_str());
    set_config_int(VIDEO_SECTION, FRAME_LIMIT_KEY, settings.frameLimit);
}

FrameArea frameAreaOn(int screenW, int screenH, int scale)
{
    int width = SCREEN_WIDTH * scale;
    int height = SCREEN_HEIGHT * scale;
    if (scale == SCALE_FIT || width > screenW || height > screenH) {
        // The frame's shape kept: whichever side runs out first sets the size.
        if (static_cast<long>(screenW) * SCREEN_HEIGHT <= static_cast<long>(screenH) * SCREEN_WIDTH) {
            width = screenW;
            height = screenW * SCREEN_HEIGHT / SCREEN_WIDTH;
        } else {
            height = screenH;
            width = screenH * SCREEN_WIDTH / SCREEN_HEIGHT;
        }
    }
    return {(screenW - width) / 2, (screenH - height) / 2, width, height};
}

void windowSizeFor(int desktopW, int desktopH, int scale, int& width, int& height)
{
    if (scale != SCALE_FIT) {
        width = SCREEN_WIDTH * scale;
        height = SCREEN_HEIGHT * scale;
        return;
    }
    const FrameArea room = frameAreaOn(desktopW * 9 / 10, desktopH * 9 / 10, SCALE_FIT);
    width = room.width;
    height = room.height;
    if (width < SCREEN_WIDTH && desktopW >= SCREEN_WIDTH && desktopH >= SCREEN_HEIGHT) {
        width = SCREEN_WIDTH;
        height = SCREEN_HEIGHT;
    }
}

int screenToFrame(int position, int areaStart, int areaSize, int frameSize)
{
    if (areaSize <= 0)
        return position;
    const long inFrame = static_cast<long>(position - areaStart) * frameSize / areaSize;
    return static_cast<int>(std::clamp<long>(inFrame, 0, frameSize - 1));
}

Display::Display()
    : wanted(DEFAULT_VIDEO_SETTINGS), modeInUse(DISPLAY_FULLSCREEN), opened(false),
      area{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, pointerShown(false), scaledFrame(nullptr), modeKeyWasDown(false)
{
}

bool Display::setMode(DisplayMode mode, int width, int height)
{
    const int driver = mode == DISPLAY_FULLSCREEN ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    if (set_gfx_mode(driver, width, height, 0, 0) != 0)
        return false;
    modeInUse = mode;
    return true;
}

bool Display::openFirstThatWorks(const VideoSettings& settings)
{
    int desktopW = 0, desktopH = 0;
    desktopSize(desktopW, desktopH);
    int windowW = 0, windowH = 0;
    windowSizeFor(desktopW, desktopH, settings.scale, windowW, windowH);
    note.clear();
    if (settings.mode == DISPLAY_WINDOW && settings.scale != SCALE_FIT) {
        // A window larger than the desktop could not be seen whole.
        const int fits = largestWindowScaleOn(desktopW, desktopH, settings.scale);
        if (fits != settings.scale) {
            note = "A " + std::to_string(settings.scale) + "x window does not fit: " + std::to_string(fits) + "x";
            windowSizeFor(desktopW, desktopH, fits, windowW, windowH);
        }
    }
    // Full screen first with a window as the fallback, as the game always
    // tried; a window asked for is tried first, then the same way down.
    const ModeAttempt fullScreen[] = {{DISPLAY_FULLSCREEN, desktopW, desktopH},
                                      {DISPLAY_FULLSCREEN, SCREEN_WIDTH, SCREEN_HEIGHT},
                                      {DISPLAY_WINDOW, windowW, windowH},
                                      {DISPLAY_WINDOW, SCREEN_WIDTH, SCREEN_HEIGHT}};
    const ModeAttempt window[] = {{DISPLAY_WINDOW, windowW, windowH},
                                  {DISPLAY_WINDOW, SCREEN_WIDTH, SCREEN_HEIGHT},
                                  {DISPLAY_FULLSCREEN, desktopW, desktopH},
                                  {DISPLAY_FULLSCREEN, SCREEN_WIDTH, SCREEN_HEIGHT}};
    const ModeAttempt* attempts = settings.mode == DISPLAY_WINDOW ? window : fullScreen;
    for (int i = 0; i < 4; ++i) {
        const ModeAttempt& attempt = attempts[i];
        if (!setMode(attempt.mode, attempt.width, attempt.height))
            continue;
        if (i > 0)
            note = modeText(attempts[0].mode, true) + " could not be had: " +
                   (attempt.mode == attempts[0].mode ? "1024 x 768" : modeText(attempt.mode, false));
        return true;
    }
    // Whatever the library can give at the frame's size, as a last resort.
    if (set_gfx_mode(GFX_AUTODETECT, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) != 0)
        return false;
    modeInUse = is_windowed_mode() ? DISPLAY_WINDOW : DISPLAY_FULLSCREEN;
    note = modeText(attempts[0].mode, true) + " could not be had";
    return true;
}

void Display::placeFrame()
{
    area = frameAreaOn(SCREEN_W, SCREEN_H, modeInUse == DISPLAY_WINDOW ? SCALE_FIT : wanted.scale);
    const bool frameIsScreen = area.width == SCREEN_WIDTH && area.height == SCREEN_HEIGHT &&
                               SCREEN_W == SCREEN_WIDTH && SCREEN_H == SCREEN_HEIGHT;
    if (frameIsScreen) {
        if (scaledFrame)
            destroy_bitmap(scaledFrame);
        scaledFrame = nullptr;
    } else if (!scaledFrame) {
        scaledFrame = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (scaledFrame)
            clear_to_color(scaledFrame, makecol(0, 0, 0));
    }
    clear_to_color(screen, makecol(0, 0, 0)); // the bars
    // Only a window can lose focus; the game keeps running behind other windows.
    if (modeInUse == DISPLAY_WINDOW && is_windowed_mode()) {
        set_window_title("Brasselwick");
        set_display_switch_mode(SWITCH_BACKGROUND);
    }
    // The window's close button ends the game as Escape on the menus does.
    watchCloseButton();
}

bool Display::open(const VideoSettings& settings)
{
    wanted = settings;
    if (!openFirstThatWorks(settings))
        return false;
    opened = true;
    placeFrame();
    return true;
}

bool Display::change(const VideoSettings& settings)
{
    if (!opened) {
        wanted = settings;
        return true;
    }
    // The picture on show is kept across the change: a new mode starts black.
    BITMAP* kept = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (kept)
        blit(frame(), kept, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // The pointer belongs to the screen that goes; it comes back on the new one.
    const bool pointer = pointerShown;
    show_mouse(nullptr);
    const VideoSettings before = wanted;
    wanted = settings;
    bool changed = openFirstThatWorks(settings);
    if (!changed) {
        wanted = before;
        if (!openFirstThatWorks(before)) {
            std::fprintf(stderr, "Brasselwick: no graphics mode left: %s\n", allegro_error);
            std::exit(1);
        }
    }
    placeFrame();
    if (kept) {
        blit(kept, frame(), 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        destroy_bitmap(kept);
    }
    present();
    showPointer(pointer);
    return changed;
}

void Display::toggleMode()
{
    VideoSettings settings = wanted;
    settings.mode = modeInUse == DISPLAY_FULLSCREEN ? DISPLAY_WINDOW : DISPLAY_FULLSCREEN;
    change(settings);
}

void Display::followModeKey()
{
    const bool down = key[KEY_F11];
    if (down && !modeKeyWasDown && opened)
        toggleMode();
    modeKeyWasDown = down;
}

BITMAP* Display::frame() const { return scaledFrame ? scaledFrame : screen; }

namespace {

// Where each screen column of a frame row comes from, for one width: the
// frame column of every screen column, and the same as eight-pixel chunks
// (the frame column a chunk starts at and, byte by byte, where in the eight
// frame pixels from there each of its pixels lies) for the processor's byte
// shuffle. A chunk is made only where it reads within the row: enlarged, eight
// screen pixels never span more than eight frame pixels.
struct ColumnMap {
    struct Chunk {
        int start;
        alignas(16) uint8_t bytes[16];
    };
    int width = -1;
    std::vector<int> columnOf;
    std::vector<Chunk> chunks;

    void makeFor(int newWidth)
    {
        width = newWidth;
        columnOf.resize(width);
        for (int x = 0; x < width; ++x)
            columnOf[x] = x * SCREEN_WIDTH / width;
        chunks.clear();
        for (int x = 0; width >= SCREEN_WIDTH && x + 8 <= width && columnOf[x] + 8 <= SCREEN_WIDTH; x += 8) {
            Chunk chunk;
            chunk.start = columnOf[x];
            for (int j = 0; j < 8; ++j) {
                chunk.bytes[2 * j] = static_cast<uint8_t>(2 * (columnOf[x + j] - chunk.start));
                chunk.bytes[2 * j + 1] = static_cast<uint8_t>(2 * (columnOf[x + j] - chunk.start) + 1);
            }
            chunks.push_back(chunk);
        }
    }
};

#if defined(__x86_64__) || defined(__i386__)
// Eight screen pixels at a time, where the processor has the byte shuffle.
__attribute__((target("ssse3"))) int scaleChunks(const uint16_t* from, uint16_t* to, const ColumnMap& map)
{
    int x = 0;
    for (const ColumnMap::Chunk& chunk : map.chunks) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + chunk.start));
        const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(chunk.bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_shuffle_epi8(pixels, order));
        x += 8;
    }
    return x;
}
bool haveByteShuffle() { return __builtin_cpu_supports("ssse3"); }
#else
int scaleChunks(const uint16_t*, uint16_t*, const ColumnMap&) { return 0; }
bool haveByteShuffle() { return false; }
#endif

// One frame row scaled to the screen's width: by chunks where it can, the
// rest a pixel at a time.
void scaleRow(const uint16_t* from, uint16_t* to, const ColumnMap& map)
{
    static const bool chunked = haveByteShuffle();
    int x = chunked ? scaleChunks(from, to, map) : 0;
    for (; x < map.width; ++x)
        to[x] = from[map.columnOf[x]];
}

// The frame's rows scaled one at a time into `row`, each screen row then a
// plain copy of it: a frame row covering two or three screen rows is scaled
// only once. Several times quicker than the library's stretch_blit for the
// game's own case, 16-bit linear bitmaps.
void copyFrameScaled16(BITMAP* frame, BITMAP* target, const FrameArea& area)
{
    static ColumnMap map;
    static std::vector<uint16_t> row;
    if (map.width != area.width) {
        map.makeFor(area.width);
        row.resize(area.width);
    }
    int scaledRow = -1;
    bmp_select(target);
    for (int y = 0; y < area.height; ++y) {
        const int frameRow = y * SCREEN_HEIGHT / area.height;
        if (frameRow != scaledRow) {
            scaleRow(reinterpret_cast<const uint16_t*>(frame->line[frameRow]), row.data(), map);
            scaledRow = frameRow;
        }
        const uintptr_t to = bmp_write_line(target, area.top + y) + 2 * area.left;
        std::memcpy(reinterpret_cast<void*>(to), row.data(), 2 * area.width);
    }
    bmp_unwrite_line(target);
}

} // namespace

void copyFrameScaled(BITMAP* frame, BITMAP* target, const FrameArea& area)
{
    if (area.width == SCREEN_WIDTH && area.height == SCREEN_HEIGHT)
        blit(frame, target, 0, 0, area.left, area.top, SCREEN_WIDTH, SCREEN_HEIGHT);
    else if (bitmap_color_depth(frame) == 16 && bitmap_color_depth(target) == 16 && is_memory_bitmap(frame) &&
             is_linear_bitmap(target) && area.left >= 0 && area.top >= 0 && area.left + area.width <= target->w &&
             area.top + area.height <= target->h)
        copyFrameScaled16(frame, target, area);
    else
        stretch_blit(frame, target, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, area.left, area.top, area.width, area.height);
}

void Display::present()
{
    if (!scaledFrame)
        return;
    scare_mouse();
    copyFrameScaled(scaledFrame, screen, area);
    unscare_mouse();
}

void Display::show(BITMAP* picture)
{
    if (!picture)
        return;
    blit(picture, frame(), 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    present();
}

// Unscaled, the frame is the screen and the mouse is read as it is.
int Display::mouseX() const
{
    return scaledFrame ? screenToFrame(mouse_x, area.left, area.width, SCREEN_WIDTH) : mouse_x;
}

int Display::mouseY() const
{
    return scaledFrame ? screenToFrame(mouse_y, area.top, area.height, SCREEN_HEIGHT) : mouse_y;
}

void Display::showPointer(bool shown)
{
    pointerShown = shown;
    show_mouse(shown ? screen : nullptr);
}

int Display::screenWidth() const { return area.width; }

int Display::screenHeight() const { return area.height; }

int Display::refreshRate() const { return get_refresh_rate(); }
