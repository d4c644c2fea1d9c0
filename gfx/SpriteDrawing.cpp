#include "gfx/SpriteDrawing.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

typedef std::uint16_t Pixel16;

bool isMemory16(BITMAP* bmp) { return is_memory_bitmap(bmp) && bitmap_color_depth(bmp) == 16; }

const std::uint64_t LOW_15_BITS = 0x7FFF7FFF7FFF7FFFull;
const std::uint64_t TOP_BITS = 0x8000800080008000ull;

// Per 16-bit lane of `pixels`, all ones where the pixel is not the mask
// colour (`masks` holds it in every lane), zero where it is.
std::uint64_t opaqueLanes(std::uint64_t pixels, std::uint64_t masks)
{
    const std::uint64_t differs = pixels ^ masks;
    const std::uint64_t nonzero = (((differs & LOW_15_BITS) + LOW_15_BITS) | differs) & TOP_BITS;
    return (nonzero >> 15) * 0xFFFF;
}

// The four 16-bit lanes in the opposite order.
std::uint64_t reversedLanes(std::uint64_t v)
{
    v = (v >> 32) | (v << 32);
    return ((v >> 16) & 0x0000FFFF0000FFFFull) | ((v & 0x0000FFFF0000FFFFull) << 16);
}

// `count` pixels of one line: to[i] takes from[i], or from[-i] when
// mirrored, unless that pixel is the mask colour.
void drawLine(Pixel16* to, const Pixel16* from, int count, Pixel16 mask, bool mirrored)
{
    const std::uint64_t masks = mask * 0x0001000100010001ull;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint64_t source, target;
        if (mirrored) {
            std::memcpy(&source, from - i - 3, sizeof source);
            source = reversedLanes(source);
        } else {
            std::memcpy(&source, from + i, sizeof source);
        }
        std::memcpy(&target, to + i, sizeof target);
        const std::uint64_t opaque = opaqueLanes(source, masks);
        target = (source & opaque) | (target & ~opaque);
        std::memcpy(to + i, &target, sizeof target);
    }
    for (; i < count; ++i) {
        const Pixel16 pixel = mirrored ? from[-i] : from[i];
        if (pixel != mask)
            to[i] = pixel;
    }
}

void drawWithTheLibrary(BITMAP* dest, BITMAP* sprite, int x, int y, bool mirrored, bool upsideDown)
{
    if (mirrored && upsideDown)
        draw_sprite_vh_flip(dest, sprite, x, y);
    else if (mirrored)
        draw_sprite_h_flip(dest, sprite, x, y);
    else if (upsideDown)
        draw_sprite_v_flip(dest, sprite, x, y);
    else
        draw_sprite(dest, sprite, x, y);
}

} // namespace

void drawSprite(BITMAP* dest, BITMAP* sprite, int x, int y, bool mirrored, bool upsideDown)
{
    // Without clipping the library draws wherever it is told; that is left
    // to it, as are other colour depths and bitmaps not in memory.
    if (!isMemory16(dest) || !isMemory16(sprite) || !dest->clip) {
        drawWithTheLibrary(dest, sprite, x, y, mirrored, upsideDown);
        return;
    }
    // The part of the (flipped) sprite inside the clipping rectangle.
    const int left = std::max(x, dest->cl), right = std::min(x + sprite->w, dest->cr);
    const int top = std::max(y, dest->ct), bottom = std::min(y + sprite->h, dest->cb);
    if (left >= right || top >= bottom)
        return;
    const Pixel16 mask = static_cast<Pixel16>(bitmap_mask_color(sprite));
    const int firstColumn = mirrored ? sprite->w - 1 - (left - x) : left - x;
    for (int destY = top; destY < bottom; ++destY) {
        const int spriteY = upsideDown ? sprite->h - 1 - (destY - y) : destY - y;
        const Pixel16* from = reinterpret_cast<const Pixel16*>(sprite->line[spriteY]) + firstColumn;
        Pixel16* to = reinterpret_cast<Pixel16*>(dest->line[destY]) + left;
        drawLine(to, from, right - left, mask, mirrored);
    }
}
