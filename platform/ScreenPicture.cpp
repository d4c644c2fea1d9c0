/*
 * Turns a JPEG path into a bitmap for showFullScreen, letting the caller's function draw a plain
 * substitute when reading fails; the other helpers are what such a function draws with.
 */
#include "platform/ScreenPicture.h"

#include <allegro.h>

#include "platform/PictureFile.h"

#include "platform/Display.h"
#include "platform/ScreenBitmaps.h"

void clearToFallbackBackground(BITMAP* bmp) { clear_to_color(bmp, makecol(16, 12, 32)); }

void drawCentredLine(BITMAP* bmp, const std::string& text, int y, int colour)
{
    // Background -1 leaves the pixels around the letters untouched.
    textout_centre_ex(bmp, font, text.c_str(), bmp->w / 2, y, colour, -1);
}

void drawFallbackScreen(BITMAP* bmp, const std::vector<std::string>& lines)
{
    clearToFallbackBackground(bmp);
    const int lineHeight = 24;
    // Centres the block vertically: three lines on a 768-pixel bitmap start at 384 - 36 = 348.
    int y = bmp->h / 2 - lineHeight * static_cast<int>(lines.size()) / 2;
    for (const std::string& line : lines) {
        drawCentredLine(bmp, line, y, makecol(255, 255, 255));
        y += lineHeight;
    }
}

BITMAP* loadScreenPicture(const char* path, const std::function<void(BITMAP*)>& drawFallback)
{
    BITMAP* picture = readPicture(path, PictureReader::JPEG);
    if (picture)
        return picture;
    // A missing, refused or unreadable picture must not leave the player
    // lost: the same screen is drawn plainly in the library's font instead.
    picture = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    // drawFallbackScreen reads bmp->h unchecked, so null must not reach it.
    if (picture)
        drawFallback(picture);
    return picture;
}

void showFullScreen(BITMAP* picture) { display.show(picture); }
