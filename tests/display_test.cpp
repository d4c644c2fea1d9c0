// The display: where the 1024 x 768 frame lies on screens and windows of every
// size, the mouse taken back into frame pixels, the "video" section of
// settings.ini, and the programs that open their own 1024 x 768 window
// (these tests among them) drawing straight to the screen as always.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Display.h"
#include "platform/ScreenBitmaps.h"
#include "platform/SettingsFile.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/SettingsFile.h"

namespace {

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
}

// The "video" section of `text` read as start-up reads it, the file then
// written back as Allegro writes it.
VideoSettings readVideoOnDisk()
{
    set_config_file(SETTINGS_FILE);
    const VideoSettings settings = readVideoSettings();
    set_config_file("");
    return settings;
}

VideoSettings readVideoFrom(const std::string& text)
{
    writeText(SETTINGS_FILE, text);
    return readVideoOnDisk();
}

} // namespace

TEST(FrameArea, TheFrameFillsWhatItCanWithItsShapeKeptAndCentred)
{
    const struct {
        int screenW, screenH, scale;
        FrameArea want;
    } cases[] = {
        {1024, 768, SCALE_FIT, {0, 0, 1024, 768}},
        {1920, 1080, SCALE_FIT, {240, 0, 1440, 1080}}, // bars left and right
        {1280, 1024, SCALE_FIT, {0, 32, 1280, 960}},   // bars above and below
        {3840, 2160, SCALE_FIT, {480, 0, 2880, 2160}},
        {2560, 1600, 2, {256, 32, 2048, 1536}},
        {2048, 1536, 2, {0, 0, 2048, 1536}},
        {1920, 1080, 1, {448, 156, 1024, 768}},
        {1920, 1080, 2, {240, 0, 1440, 1080}}, // 2x does not fit: the largest that does
        {800, 600, 1, {0, 0, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + " x " + std::to_string(c.screenH) + " scale " +
                     std::to_string(c.scale));
        const FrameArea area = frameAreaOn(c.screenW, c.screenH, c.scale);
        EXPECT_EQ(area.left, c.want.left);
        EXPECT_EQ(area.top, c.want.top);
        EXPECT_EQ(area.width, c.want.width);
        EXPECT_EQ(area.height, c.want.height);
    }
}

TEST(FrameArea, AWindowIsTheFrameTimesItsScaleOrTheLargestThatFitsTheDesktop)
{
    const struct {
        int desktopW, desktopH, scale, width, height;
    } cases[] = {
        {2560, 1600, 2, 2048, 1536}, {1920, 1080, 1, 1024, 768},  {1920, 1080, 3, 3072, 2304},
        {1920, 1080, SCALE_FIT, 1296, 972},                        // nine tenths of the desktop's height
        {1024, 768, SCALE_FIT, 1024, 768},                         // never below the frame's own size
        {800, 600, SCALE_FIT, 720, 540},                           // unless the desktop is smaller
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktopW) + " x " + std::to_string(c.desktopH) + " scale " +
                     std::to_string(c.scale));
        int width = 0, height = 0;
        windowSizeFor(c.desktopW, c.desktopH, c.scale, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(FrameArea, TheMouseLandsOnTheSameSpotOfThePictureAtEveryScale)
{
    const struct {
        int position, areaStart, areaSize, frameSize, want;
    } cases[] = {
        {240, 240, 1440, 1024, 0},     // the frame's left edge on a 1920-wide screen
        {960, 240, 1440, 1024, 512},   // the screen's middle is the frame's
        {1679, 240, 1440, 1024, 1023}, // its right edge
        {100, 240, 1440, 1024, 0},     // in the black bar: held to the frame
        {1900, 240, 1440, 1024, 1023},
        {32 + 2 * 130, 32, 1536, 768, 130}, // 2x: two screen pixels a frame pixel
        {500, 0, 1024, 1024, 500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(screenToFrame(c.position, c.areaStart, c.areaSize, c.frameSize), c.want) << c.position;
}

// The scaled copy is the nearest frame pixel for every screen pixel, on the
// quick path (enlarged, eight pixels at a time) and the plain one (made
// smaller); the bars around it are left as they were.
TEST(FrameArea, TheScaledCopyShowsTheNearestFramePixelEverywhere)
{
    BITMAP* frame = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    ASSERT_NE(frame, nullptr);
    srand(30);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            putpixel(frame, x, y, rand() & 0xffff);
    const struct {
        int screenW, screenH, scale;
    } cases[] = {{1920, 1080, SCALE_FIT}, {2560, 1600, 2}, {1296, 972, SCALE_FIT}, {3072, 2304, 3},
                 {1025, 769, SCALE_FIT}, {800, 600, SCALE_FIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + " x " + std::to_string(c.screenH));
        BITMAP* target = create_bitmap(c.screenW, c.screenH);
        ASSERT_NE(target, nullptr);
        const int bar = makecol(1, 2, 3);
        clear_to_color(target, bar);
        const FrameArea area = frameAreaOn(c.screenW, c.screenH, c.scale);
        copyFrameScaled(frame, target, area);
        int wrong = 0, barsTouched = 0;
        for (int y = 0; y < c.screenH; ++y)
            for (int x = 0; x < c.screenW; ++x) {
                const bool inside = x >= area.left && x < area.left + area.width && y >= area.top &&
                                    y < area.top + area.height;
                if (!inside) {
                    barsTouched += getpixel(target, x, y) != bar;
                    continue;
                }
                const int fx = (x - area.left) * SCREEN_WIDTH / area.width;
                const int fy = (y - area.top) * SCREEN_HEIGHT / area.height;
                wrong += getpixel(target, x, y) != getpixel(frame, fx, fy);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(barsTouched, 0);
        destroy_bitmap(target);
    }
    destroy_bitmap(frame);
}

TEST(VideoSettingsFile, AFirstRunWritesTheDefaultsAndKeepsTheRestOfTheFile)
{
    ScopedTempCwd cwd;
    const VideoSettings read = readVideoFrom("[audio]\nmaxvolumemusic = 40\n");
    EXPECT_TRUE(read == DEFAULT_VIDEO_SETTINGS);
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "video", "display"), "fullscreen");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "video", "scale"), "fit");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "video", "framelimit"), "0");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "audio", "maxvolumemusic"), "40");
}

TEST(VideoSettingsFile, ThePlayersValuesAreReadAndAnUnknownOneKeepsTheDefault)
{
    const struct {
        const char* display;
        const char* scale;
        const char* limit;
        VideoSettings want;
    } cases[] = {
        {"window", "2", "60", {DISPLAY_WINDOW, 2, 60}},
        {"Window", "FIT", "144", {DISPLAY_WINDOW, SCALE_FIT, 144}},
        {"fullscreen", "3", "0", {DISPLAY_FULLSCREEN, 3, 0}},
        {"tv", "4", "-5", DEFAULT_VIDEO_SETTINGS},      // no such mode, scale or limit
        {"", "0", "60fps", DEFAULT_VIDEO_SETTINGS},
        {"window", "1.5", "1001", {DISPLAY_WINDOW, SCALE_FIT, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " / " + c.scale + " / " + c.limit);
        ScopedTempCwd cwd;
        const VideoSettings read = readVideoFrom(std::string("[video]\ndisplay = ") + c.display + "\nscale = " +
                                                 c.scale + "\nframelimit = " + c.limit + "\n");
        EXPECT_EQ(read.mode, c.want.mode);
        EXPECT_EQ(read.scale, c.want.scale);
        EXPECT_EQ(read.frameLimit, c.want.frameLimit);
        // The player's own text stays for the player to mend.
        EXPECT_EQ(readConfigValue(SETTINGS_FILE, "video", "scale"), c.scale);
    }
}

TEST(VideoSettingsFile, WhatTheOptionsScreenPutsIsReadBack)
{
    ScopedTempCwd cwd;
    const VideoSettings chosen = {DISPLAY_WINDOW, 3, 120};
    set_config_file(SETTINGS_FILE);
    putVideoSettings(chosen);
    set_config_file("");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "video", "display"), "window");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "video", "scale"), "3");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "video", "framelimit"), "120");
    EXPECT_TRUE(readVideoOnDisk() == chosen);
}

// These tests open their own 1024 x 768 window, as the playtest runner and the
// benchmarks do: the frame is the screen, presenting copies nothing and the
// mouse is read as it is.
TEST(DisplayNotOpened, TheFrameIsTheScreenAndTheMouseIsReadAsItIs)
{
    Display unopened;
    EXPECT_EQ(unopened.frame(), screen);
    clear_to_color(screen, makecol(255, 0, 255));
    unopened.present();
    EXPECT_EQ(getpixel(screen, 500, 400), makecol(255, 0, 255));
    mouse_x = 700;
    mouse_y = 800; // below the screen, as the tests of the menus set it
    EXPECT_EQ(unopened.mouseX(), 700);
    EXPECT_EQ(unopened.mouseY(), 800);
    mouse_x = mouse_y = 0;
    // A change asked for before the display is open is only remembered.
    EXPECT_TRUE(unopened.change({DISPLAY_WINDOW, 2, 30}));
    EXPECT_TRUE(unopened.wanted == (VideoSettings{DISPLAY_WINDOW, 2, 30}));
    EXPECT_EQ(SCREEN_W, SCREEN_WIDTH) << "the window was not reopened";
}
