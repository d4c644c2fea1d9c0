#pragma once
// Full-screen pictures (the menus, the credits, the victory picture) and the
// plain screens drawn in their place when a picture cannot be read.
#include <functional>
#include <string>
#include <vector>

struct BITMAP;

// A 1024 x 768 JPEG picture, or, when it cannot be read, a screen-sized bitmap
// drawn by `drawFallback`. Null only when no bitmap can be created at all.
BITMAP* loadScreenPicture(const char* path, const std::function<void(BITMAP*)>& drawFallback);
// Fills `bmp` with a plain screen: the lines centred in the library's font.
void drawFallbackScreen(BITMAP* bmp, const std::vector<std::string>& lines);
// Fills `bmp` with the plain screens' background colour.
void clearToFallbackBackground(BITMAP* bmp);
// One line of text centred across `bmp` at height `y`.
void drawCentredLine(BITMAP* bmp, const std::string& text, int y, int colour);

// A 1024 x 768 picture as the whole frame, on the screen at once (Display).
void showFullScreen(BITMAP* picture);
