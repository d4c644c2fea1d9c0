#pragma once
// The window's close button. Allegro reports a click on it from its own input
// thread; the handler only raises this flag, and the game's loops, on the
// main thread, read it and leave as Escape leaves them: out of a level first,
// then off the menus, which end the program.
#include <atomic>

extern std::atomic<bool> g_closeRequested;

// Points the window's close button at the flag. Once the graphics mode is set.
void watchCloseButton();
