/*
 * Draws text at font size into a temporary bitmap and stretches that onto the target twice, shadow
 * first so the text covers it. The centred and right-aligned forms only shift x.
 */
#include "gfx/ScaledText.h"

#include <allegro.h>

namespace {

void drawScaledLayer(BITMAP* bmp, BITMAP* glyphs, const std::string& text, int x, int y, int scale, int colour)
{
    // The stretch skips mask-coloured pixels, and refilling also wipes the shadow's glyphs before
    // the text layer.
    clear_to_color(glyphs, bitmap_mask_color(glyphs));
    textout_ex(glyphs, font, text.c_str(), 0, 0, colour, -1);
    stretch_sprite(bmp, glyphs, x, y, glyphs->w * scale, glyphs->h * scale);
}

} // namespace

int scaledTextWidth(const std::string& text, int scale) { return text_length(font, text.c_str()) * scale; }

void drawScaledText(BITMAP* bmp, const std::string& text, int x, int y, int scale, int colour)
{
    const int width = text_length(font, text.c_str());
    if (width <= 0 || scale <= 0)
        return;
    BITMAP* glyphs = create_bitmap(width, text_height(font));
    if (!glyphs)
        return;
    drawScaledLayer(bmp, glyphs, text, x + scale, y + scale, scale, makecol(0, 0, 0));
    drawScaledLayer(bmp, glyphs, text, x, y, scale, colour);
    destroy_bitmap(glyphs);
}

void drawScaledTextCentred(BITMAP* bmp, const std::string& text, int x, int y, int scale, int colour)
{
    // Five 8-pixel letters at scale 3 are 120 wide, so x = 160 starts them at 100; the shadow is
    // not counted.
    drawScaledText(bmp, text, x - scaledTextWidth(text, scale) / 2, y, scale, colour);
}

void drawScaledTextRight(BITMAP* bmp, const std::string& text, int x, int y, int scale, int colour)
{
    drawScaledText(bmp, text, x - scaledTextWidth(text, scale), y, scale, colour);
}
