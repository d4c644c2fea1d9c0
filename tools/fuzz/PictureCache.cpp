// Linked into the fuzz target only, with the linker's --wrap for the three
// picture loaders: each file is decoded once per process and every later load
// gets a fresh copy. A level's pictures are loaded and released again for
// every input, as at every level start in the game, and decoding them took
// nine tenths of each run; what is fuzzed is the level, not the decoders.
// The copies are created and destroyed by the game's own code as usual.
#include <allegro.h>

#include <map>
#include <string>

extern "C" {
BITMAP* __real_load_pcx(const char* filename, RGB* pal);
BITMAP* __real_load_bitmap(const char* filename, RGB* pal);
BITMAP* __real_load_jpg(const char* filename, RGB* pal);
BITMAP* __wrap_load_pcx(const char* filename, RGB* pal);
BITMAP* __wrap_load_bitmap(const char* filename, RGB* pal);
BITMAP* __wrap_load_jpg(const char* filename, RGB* pal);
}

namespace {

using Loader = BITMAP* (*)(const char*, RGB*);

// Decoded pictures by file name; null for a file that could not be read.
// Kept to the end of the process, past the static destructors, so that the
// leak check at exit still finds them referenced.
std::map<std::string, BITMAP*>& decodedPictures()
{
    static auto* pictures = new std::map<std::string, BITMAP*>;
    return *pictures;
}

BITMAP* copyOf(BITMAP* picture)
{
    if (!picture)
        return nullptr;
    BITMAP* copy = create_bitmap_ex(bitmap_color_depth(picture), picture->w, picture->h);
    if (copy)
        blit(picture, copy, 0, 0, 0, 0, picture->w, picture->h);
    return copy;
}

BITMAP* loadOnce(Loader load, const char* filename, RGB* pal)
{
    // The game passes no palette; anything else goes to the real loader.
    if (pal || !filename)
        return load(filename, pal);
    auto found = decodedPictures().find(filename);
    if (found == decodedPictures().end())
        found = decodedPictures().emplace(filename, load(filename, nullptr)).first;
    return copyOf(found->second);
}

} // namespace

BITMAP* __wrap_load_pcx(const char* filename, RGB* pal) { return loadOnce(__real_load_pcx, filename, pal); }
BITMAP* __wrap_load_bitmap(const char* filename, RGB* pal) { return loadOnce(__real_load_bitmap, filename, pal); }
BITMAP* __wrap_load_jpg(const char* filename, RGB* pal) { return loadOnce(__real_load_jpg, filename, pal); }
