#pragma once
// The three musical themes of the levels, numbered as g_levType holds them.
// Each theme has its song, its background picture and its own tile pieces.

enum LevelTheme { THEME_ROCK = 0, THEME_TRANCE = 1, THEME_CLASSICAL = 2, TILE_THEME_COUNT = 3 };

// The song a level of `theme` plays (a Song number).
int themeSong(int theme);
// The image pool's name of the background picture of `theme`.
const char* themeBackground(int theme);
