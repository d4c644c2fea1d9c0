#pragma once
// The usage counters: how often the game passed each counting point, kept
// in "log.txt" in the working directory, one key per point.

// Adds one to a usage counter: the key's entry in section "Counters" of
// "log.txt" in the working directory, which afterwards holds exactly what
// Allegro's configuration writer would have left. A "log.txt" that is not a
// small configuration text (a folder, a pipe, a large or binary file, another
// program's log), one that cannot be written, or one that another copy of
// the game holds for longer than a moment is left alone and the count is not
// kept. Returns whether the count was kept.
bool countUsage(const char* key);
#define USAGE_LOG "log.txt"
#define USAGE_SECTION "Counters"
