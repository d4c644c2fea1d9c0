#pragma once
// "settings.ini" in the working directory: the sound driver and the volumes
// (section "audio"), the player's keys (section "controls") and the gamepad's
// buttons (section "gamepad"). Read and written through Allegro's
// configuration routines, which keep every other section and key as it was.
#define SETTINGS_FILE "settings.ini"

// Allegro writes a configuration file by truncating it and writing it anew,
// so a game stopped in the middle of a write (killed, or the power lost)
// would leave the settings cut short. Each write is therefore journalled: a
// whole copy of the old file is put beside it first, SETTINGS_JOURNAL, and
// removed once the new file is on disk. A start that finds the copy puts it
// back, since the write it belonged to never finished: the player has the old
// settings or the new ones, whole, never a part.
#define SETTINGS_JOURNAL "settings.ini.old"

// At start-up, before the settings are read: a journal copy left by an
// unfinished write replaces what that write left.
void restoreUnfinishedSettingsWrite();

// Writes the current configuration, "settings.ini", to disk through the
// journal; afterwards no configuration is current. Where the copy cannot be
// made (a read-only folder), the write goes ahead as Allegro's alone.
void writeSettingsNow();
