// libFuzzer target for the guarded picture reader (platform/PictureFile):
// each input is written as a picture file named for the format its first
// bytes announce (PCX when they announce none) and read by readPicture, the
// way the game reads every picture, in the game's 16-bit mode.
//
// What must hold: no crash, hang or leak, in the guard or in the library's
// loader behind it; a file the guard refuses is never handed to the loader
// (readPicture gives null); a picture read is within the size limit.
//
// Built by scripts/fuzz with clang's -fsanitize=fuzzer,address,undefined; it
// needs an X display, since Allegro's graphics mode does. The sanitizers do
// not see inside Allegro and JPGalleg: writes there outside what they
// allocated show only as a crash (or under valgrind, on a build without the
// sanitizers).
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/PictureFile.h"
#include "tools/fuzz/FuzzInputs.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "picture reader: %s (%s)\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    makeInputPathsAbsolute(*argc, *argv);
    startWindowedAllegroOrExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterScratchDir("brasselwick-picture-fuzz");
    const PictureFormat format = pictureFormatOf(data, size);
    const char* name = format == PictureFormat::BMP    ? "picture.bmp"
                       : format == PictureFormat::JPEG ? "picture.jpg"
                                                       : "picture.pcx";
    const PictureReader reader = format == PictureFormat::JPEG ? PictureReader::JPEG
                                 : format == PictureFormat::BMP ? PictureReader::BITMAP_BY_EXTENSION
                                                                : PictureReader::PCX;
    if (!writeInputFile(name, data, size))
        return 0;
    const std::string fault = pictureFault(data, size, formatReadBy(reader, name));
    // The reader's line about a refused picture is left out of the log.
    std::FILE* saved = stderr;
    stderr = std::fopen("/dev/null", "w");
    BITMAP* picture = readPicture(name, reader);
    std::fclose(stderr);
    stderr = saved;
    if (!picture)
        return 0;
    if (!fault.empty())
        fail("a refused picture was read", fault);
    if (picture->w < 1 || picture->h < 1 || picture->w > PICTURE_SIDE_LIMIT || picture->h > PICTURE_SIDE_LIMIT)
        fail("a picture beyond the size limit was read",
             std::to_string(picture->w) + " x " + std::to_string(picture->h));
    destroy_bitmap(picture);
    return 0;
}
