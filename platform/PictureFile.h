#pragma once
// The one way the game reads a picture file. Allegro's and JPGalleg's
// loaders trust the file: a header that claims 65535 x 65535 pixels, or a
// file cut short, makes them allocate without bound, write outside what they
// allocated or abort. So the file's bytes are checked first, for the format
// the loader will read, and only a file that passes is handed to the loader;
// a good file gives exactly the pixels the loader alone gives.
//
// A picture that is refused, or that the loader then fails to read, is a
// missing picture (null), with one line on standard error naming the file.
// A file that is not there at all is missing without a word, as before.
#include <cstddef>
#include <string>

struct BITMAP;

// Which loader reads a picture: load_pcx, load_bitmap (by the file's
// extension) or load_jpg.
enum class PictureReader { PCX, BITMAP_BY_EXTENSION, JPEG };

enum class PictureFormat { UNKNOWN, PCX, BMP, JPEG };

// Pictures wider or taller than this are refused. The largest we ship is
// 1024 x 768; a mod's may be bigger, within reason.
const int PICTURE_SIDE_LIMIT = 4096;

// The format a file's first bytes announce.
PictureFormat pictureFormatOf(const unsigned char* bytes, size_t size);

// The format `reader` reads `file` as (by its extension for
// BITMAP_BY_EXTENSION: only .pcx and .bmp are read that way).
PictureFormat formatReadBy(PictureReader reader, const std::string& file);

// Why the bytes of a file cannot safely be handed to the loader of `format`;
// empty when they can.
std::string pictureFault(const unsigned char* bytes, size_t size, PictureFormat format);

// Reads one picture with the given loader, converted to the screen's colour
// depth; null when the file is missing, refused or unreadable.
BITMAP* readPicture(const std::string& file, PictureReader reader);
