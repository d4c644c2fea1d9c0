#pragma once
// Text in the library's 8 x 8 font drawn a whole number of times larger, for
// the panels the game draws over its own pictures (the pause panel, the
// level-select marks), where 8 pixels high would be lost.
#include <string>

struct BITMAP;

// Draws `text` with its top left at (x, y), `scale` pixels per font pixel,
// with a one-step dark shadow below and to the right so it reads on any
// picture.
void drawScaledText(BITMAP* bmp, const std::string& text, int x, int y, int scale, int colour);
// The same with (x, y) the top centre, or the top right corner, of the text.
void drawScaledTextCentred(BITMAP* bmp, const std::string& text, int x, int y, int scale, int colour);
void drawScaledTextRight(BITMAP* bmp, const std::string& text, int x, int y, int scale, int colour);
// The width `text` takes at `scale`.
int scaledTextWidth(const std::string& text, int scale);
