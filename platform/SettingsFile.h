#pragma once
// "settings.ini" in the working directory: the sound driver and the volumes
// (section "audio"), the player's keys (section "controls") and the gamepad's
// buttons (section "gamepad"). Read and written through Allegro's
// configuration routines, which keep every other section and key as it was.
#define SETTINGS_FILE "settings.ini"
