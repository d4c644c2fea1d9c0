#pragma once
// The usage counters: how often the game passed each counting point, kept
// in "log.txt" in the working directory, one key per point.

// Adds one to a usage counter: the key's entry in section "Counters" of
// "log.txt" in the working directory. A "log.txt" that is not a small
// configuration text (a folder, a pipe, a large or binary file, another
// program's log) is left alone and the count is not kept.
void countUsage(const char* key);
#define USAGE_LOG "log.txt"
#define USAGE_SECTION "Counters"
