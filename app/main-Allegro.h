#pragma once
// Start-up: Allegro, the graphics mode, the audio, for the game itself and
// for the programs that play a level without a player.

// Initialises Allegro, the keyboard and mouse, the 16-bit screen the "video"
// settings ask for (full screen at the desktop's size by default, else a
// window; platform/Display), the audio, the player's keys and a gamepad
// if one is there. 0 on success; 1 when Allegro or every graphics mode fails
// (the latter with a message box).
int game_init();

// Allegro as a level is played without a player (the playtest runner, the
// fuzz target, the tests and the benchmarks): 16-bit colour, the keyboard,
// the 1024 x 768 window, JPEG reading and the run's two bitmaps. False when
// any of it cannot be had; allegro_error says why when Allegro does.
bool startWindowedAllegro();
