#include "gfx/Theme.h"

#include "audio/sound.h"

// A number that is no theme plays trance and shows the trance background, as
// a level of the third theme would.
int themeSong(int theme)
{
    switch (theme) {
    case THEME_ROCK: return SONG_ROCK;
    case THEME_CLASSICAL: return SONG_CLASSICAL;
    case THEME_TRANCE: return SONG_TRANCE;
    default: return SONG_TRANCE;
    }
}

const char* themeBackground(int theme)
{
    switch (theme) {
    case THEME_ROCK: return "bg-r";
    case THEME_CLASSICAL: return "bg-c";
    default: return "bg-t";
    }
}
