#pragma once
// The two bitmaps that live for the whole run: the level-sized back buffer
// every frame of a level is drawn into, and the picture drawn for any
// picture that is missing.

struct BITMAP;

extern BITMAP* db;          // level-sized back buffer
extern BITMAP* MISSING_BMP; // yellow square drawn for any missing picture

// The game's screen: 1024 x 768 pixels.
const int SCREEN_WIDTH = 1024;
const int SCREEN_HEIGHT = 768;

// MISSING_BMP, filled with yellow, and the back buffer db at the start-up
// level size (`width` x `height`). False when either cannot be made.
bool createRunBitmaps(int width, int height);
void destroyRunBitmaps();

// Replaces db by a new back buffer of width x height pixels. When memory
// cannot hold it, db becomes a screen-sized bitmap instead and the result is
// false; db is never left null while a screen-sized bitmap can be had.
bool recreateLevelBitmap(int width, int height);
