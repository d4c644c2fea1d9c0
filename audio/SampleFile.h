#pragma once
// The one way the game reads a sound effect. Allegro's WAV loader believes
// the file's chunk sizes: a data chunk that claims 2 GiB is allocated whole
// before a byte of it is read, a second one leaks the first, and a format
// chunk shorter than its fields makes the loader read the chunks after it
// out of step. So the chunks are walked first, as the loader walks them, and
// only a file that holds what it claims is handed to it; a good file gives
// exactly the sample the loader alone gives.
//
// A refused or failed effect stays silent (null), with one line on standard
// error naming the file. A file that is not there is silent without a word.
#include <cstddef>
#include <string>

struct SAMPLE;

// Why the bytes of a WAV file cannot safely be handed to Allegro's loader;
// empty when they can.
std::string sampleFault(const unsigned char* bytes, size_t size);

// The effect in `file` (a WAV file), or null.
SAMPLE* readSample(const char* file);
