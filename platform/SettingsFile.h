#pragma once
// "settings.ini" in the working directory: the sound driver and the volumes
// (section "audio"), the player's keys (section "controls") and the gamepad's
// buttons (section "gamepad"). Read and written through Allegro's
// configuration routines, which keep every other section and key as it was.
#include <cstddef>

#define SETTINGS_FILE "settings.ini"

// A player's settings are a few hundred bytes; a larger "settings.ini" is
// some other file, and is treated as missing.
const std::size_t SETTINGS_MAX_BYTES = 1024 * 1024;

// Allegro writes a configuration file by truncating it and writing it anew,
// and says nothing when a write fails: a game stopped in the middle of a
// write, or a full disk, would leave the settings cut short. So Allegro
// never has "settings.ini" itself. It reads and writes a working copy in
// memory, which useSettings fills from the file, and writeSettingsNow puts
// the copy on disk whole (see WholeFile.h): the player has the old settings
// or the new ones, never a part.
//
// A "settings.ini" that is not a small regular file (a folder, a pipe, a
// link to a device, a file too large or that cannot be read) is treated as
// missing, with one line on standard error, and never written over: the
// game plays with the default settings.
//
// Earlier versions journalled the write instead: SETTINGS_JOURNAL, a copy of
// the old file, put back by the next start if the write never finished.
#define SETTINGS_JOURNAL "settings.ini.old"

// At start-up, before the settings are read: a journal copy left by an
// unfinished write of an earlier version replaces what that write left, and
// the temporary file of a write that was killed is removed.
void restoreUnfinishedSettingsWrite();

// Makes the settings the current configuration, as set_config_file does
// with "settings.ini": the configuration that was current is written out
// first, then the working copy is read from "settings.ini" whenever the
// file holds other bytes than when it was last read or written (changes
// not yet on disk, after a write that failed, stay for the next write).
// Read, the file is mended first (see ConfigBytes.h), and the copy put in
// the shape Allegro writes with its sections set apart, so that it stays the
// same from its first write on.
void useSettings();

// Writes the current configuration to disk whole when it is the settings
// (see useSettings); afterwards no configuration is current. True when
// "settings.ini" holds the settings now; false when it could not be written
// (a full disk, a read-only folder) or is not a file the game may write:
// the file then stays as it was, a line on standard error says why, and the
// working copy keeps the changes for the next write.
bool writeSettingsNow();
