#include "gfx/ImagePool.h"

#include "app/main-Allegro.h"

ImagePool imagePool;

// Placeholder until the image pool lands: every picture is the fallback.
ImagePool::ImagePool() : tilePieces(), groupLoaded() {}
bool ImagePool::load(int) { return false; }
BITMAP* ImagePool::getImage(std::string) { return MISSING_BMP; }
void ImagePool::release() {}
void ImagePool::drawTile(BITMAP*, int*, int, int, int) {}
