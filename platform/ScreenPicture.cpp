#include "platform/ScreenPicture.h"

#include <allegro.h>
#include <jpgalleg.h>

void clearToFallbackBackground(BITMAP* bmp) { clear_to_color(bmp, makecol(16, 12, 32)); }

void drawCentredLine(BITMAP* bmp, const std::string& text, int y, int colour)
{
    textout_centre_ex(bmp, font, text.c_str(), bmp->w / 2, y, colour, -1);
}

void drawLargeText(BITMAP* bmp, const std::string& text, int x, int y, int scale, int colour, TextAlign align)
{
    const int width = text_length(font, text.c_str());
    const int height = text_height(font);
    if (!bmp || width <= 0)
        return;
    BITMAP* line = create_bitmap(width, height);
    if (!line)
        return;
    const int scaledWidth = width * scale;
    if (align == ALIGN_CENTRE)
        x -= scaledWidth / 2;
    else if (align == ALIGN_RIGHT)
        x -= scaledWidth;
    const int shadowOffset = scale > 1 ? scale / 2 : 1;
    clear_to_color(line, bitmap_mask_color(line));
    textout_ex(line, font, text.c_str(), 0, 0, makecol(0, 0, 0), -1);
    stretch_sprite(bmp, line, x + shadowOffset, y + shadowOffset, scaledWidth, height * scale);
    clear_to_color(line, bitmap_mask_color(line));
    textout_ex(line, font, text.c_str(), 0, 0, colour, -1);
    stretch_sprite(bmp, line, x, y, scaledWidth, height * scale);
    destroy_bitmap(line);
}

void drawFallbackScreen(BITMAP* bmp, const std::vector<std::string>& lines)
{
    clearToFallbackBackground(bmp);
    const int lineHeight = 24;
    int y = bmp->h / 2 - lineHeight * static_cast<int>(lines.size()) / 2;
    for (const std::string& line : lines) {
        drawCentredLine(bmp, line, y, makecol(255, 255, 255));
        y += lineHeight;
    }
}

BITMAP* loadScreenPicture(const char* path, const std::function<void(BITMAP*)>& drawFallback)
{
    BITMAP* picture = load_jpg(path, nullptr);
    if (picture)
        return picture;
    // A missing or unreadable picture must not leave the player lost: the
    // same screen is drawn plainly in the library's font instead.
    picture = create_bitmap(SCREEN_W, SCREEN_H);
    if (picture)
        drawFallback(picture);
    return picture;
}

void showFullScreen(BITMAP* picture)
{
    if (picture)
        blit(picture, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}
