#pragma once
// Bytes of a file damaged the ways a disk, a transfer or a careless mod
// damages them, for the tests of the guarded readers.
#include <cstddef>
#include <vector>

using FileBytes = std::vector<unsigned char>;

// `count` pseudo-random bytes, the same for the same seed.
FileBytes randomBytes(size_t count, unsigned seed);
// Little-endian numbers written over the bytes at `at` (which must be there).
void putU16le(FileBytes& bytes, size_t at, unsigned value);
void putU32le(FileBytes& bytes, size_t at, unsigned long value);
