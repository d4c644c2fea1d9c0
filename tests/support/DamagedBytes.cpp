/*
 * Makes repeatable noise and overwrites little-endian fields in place.
 */
#include "tests/support/DamagedBytes.h"

#include <cstdlib>

FileBytes randomBytes(size_t count, unsigned seed)
{
    std::srand(seed);
    FileBytes bytes(count);
    for (unsigned char& c : bytes)
        c = static_cast<unsigned char>(std::rand() >> 7);
    return bytes;
}

void putU16le(FileBytes& bytes, size_t at, unsigned value)
{
    // Low byte first: 0x1234 is stored as 34 12. at() throws past the end instead of growing the
    // buffer.
    bytes.at(at) = value & 0xFF;
    bytes.at(at + 1) = value >> 8 & 0xFF;
}

void putU32le(FileBytes& bytes, size_t at, unsigned long value)
{
    for (int k = 0; k < 4; ++k)
        bytes.at(at + k) = value >> (8 * k) & 0xFF;
}
