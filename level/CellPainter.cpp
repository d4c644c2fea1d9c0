#include "level/CellPainter.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>

const std::uint16_t ALL_OPAQUE_LINES[SQUARE_SIZE] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

namespace {

typedef std::uint16_t Pixel16;
const std::uint16_t ALL_OPAQUE = 0xFFFF;

bool isPlain16(BITMAP* bmp) { return bmp && is_memory_bitmap(bmp) && bitmap_color_depth(bmp) == 16; }

// blit clips against the source bitmap's edges and the destination's clip
// rectangle; a square inside both is copied whole.
bool squareInside(BITMAP* bmp, int x, int y)
{
    return x >= 0 && y >= 0 && x + SQUARE_SIZE <= bmp->w && y + SQUARE_SIZE <= bmp->h;
}

bool squareInsideClip(BITMAP* bmp, int x, int y)
{
    return x >= bmp->cl && y >= bmp->ct && x + SQUARE_SIZE <= bmp->cr && y + SQUARE_SIZE <= bmp->cb;
}

Pixel16* pixelAt(BITMAP* bmp, int x, int y) { return reinterpret_cast<Pixel16*>(bmp->line[y]) + x; }

// The distance in pixels from one line of a 16-bit memory bitmap to the next,
// when all its lines are that far apart (as in every bitmap the library
// makes); 0 when the bitmap cannot be read that way.
long lineStride(BITMAP* bmp)
{
    if (!isPlain16(bmp) || bmp->h < 2)
        return 0;
    const Pixel16* first = pixelAt(bmp, 0, 0);
    const long stride = pixelAt(bmp, 0, 1) - first;
    return pixelAt(bmp, 0, bmp->h - 1) == first + stride * (bmp->h - 1) ? stride : 0;
}

void copyLine(Pixel16* to, const Pixel16* from) { std::memcpy(to, from, SQUARE_SIZE * sizeof(Pixel16)); }

// Per four opaque bits, the mask of the four pixels they stand for.
struct NibbleMasks {
    std::uint64_t masks[16];
    NibbleMasks()
    {
        for (int bits = 0; bits < 16; ++bits) {
            Pixel16 pixels[4];
            for (int i = 0; i < 4; ++i)
                pixels[i] = (bits & (1 << i)) ? 0xFFFF : 0;
            std::memcpy(&masks[bits], pixels, sizeof masks[bits]);
        }
    }
};
const NibbleMasks NIBBLES;

// The opaque pixels of one line, four at a time and without a branch per
// pixel.
void drawMaskedLine(Pixel16* to, const Pixel16* from, std::uint16_t opaque)
{
    if (opaque == ALL_OPAQUE) {
        copyLine(to, from);
        return;
    }
    for (int i = 0; i < SQUARE_SIZE; i += 4) {
        const std::uint64_t m = NIBBLES.masks[(opaque >> i) & 15];
        std::uint64_t f, t;
        std::memcpy(&f, from + i, sizeof f);
        std::memcpy(&t, to + i, sizeof t);
        t = (f & m) | (t & ~m);
        std::memcpy(to + i, &t, sizeof t);
    }
}

bool sizedAsSquare(BITMAP* bmp) { return bmp->w == SQUARE_SIZE && bmp->h == SQUARE_SIZE; }

// The cell columns first .. end - 1 whose 16 pixels lie within [low, high).
void cellsWithin(int low, int high, int& first, int& end)
{
    first = low > 0 ? (low + SQUARE_SIZE - 1) / SQUARE_SIZE : 0;
    end = high > 0 ? high / SQUARE_SIZE : 0;
}

} // namespace

void MaskedSquare::measure()
{
    stride = sizedAsSquare(bitmap) ? lineStride(bitmap) : 0;
    pixels = stride ? pixelAt(bitmap, 0, 0) : nullptr;
    const int mask = bitmap_mask_color(bitmap);
    allOpaque = true;
    for (int j = 0; j < SQUARE_SIZE; ++j) {
        opaque[j] = 0;
        for (int i = 0; i < SQUARE_SIZE; ++i)
            if (i < bitmap->w && j < bitmap->h && getpixel(bitmap, i, j) != mask)
                opaque[j] |= 1u << i;
        allOpaque = allOpaque && opaque[j] == ALL_OPAQUE;
    }
}

// The part of the square that lies inside the source bitmap and inside the
// destination's clipping rectangle, cut as the library's blit cuts it: the
// source's edges first, then the clipping rectangle's.
struct ClippedSquare {
    int sx, sy, dx, dy, w, h;

    bool clip(BITMAP* source, BITMAP* dest)
    {
        if (sx >= source->w || sy >= source->h || dx >= dest->cr || dy >= dest->cb)
            return false;
        if (sx < 0) {
            w += sx;
            dx -= sx;
            sx = 0;
        }
        if (sy < 0) {
            h += sy;
            dy -= sy;
            sy = 0;
        }
        w = std::min(w, source->w - sx);
        h = std::min(h, source->h - sy);
        if (dx < dest->cl) {
            const int cut = dest->cl - dx;
            w -= cut;
            sx += cut;
            dx = dest->cl;
        }
        if (dy < dest->ct) {
            const int cut = dest->ct - dy;
            h -= cut;
            sy += cut;
            dy = dest->ct;
        }
        w = std::min(w, dest->cr - dx);
        h = std::min(h, dest->cb - dy);
        return w > 0 && h > 0;
    }
};

void blitSquare(BITMAP* source, int sx, int sy, BITMAP* dest, int dx, int dy)
{
    if (!isPlain16(source) || !isPlain16(dest) || !dest->clip) {
        blit(source, dest, sx, sy, dx, dy, SQUARE_SIZE, SQUARE_SIZE);
        return;
    }
    ClippedSquare square = {sx, sy, dx, dy, SQUARE_SIZE, SQUARE_SIZE};
    if (!square.clip(source, dest))
        return;
    for (int j = 0; j < square.h; ++j)
        std::memmove(pixelAt(dest, square.dx, square.dy + j), pixelAt(source, square.sx, square.sy + j),
                     square.w * sizeof(Pixel16));
}

void drawMaskedSquare(const MaskedSquare& square, BITMAP* dest, int x, int y)
{
    if (!square.pixels || !isPlain16(dest) || !squareInsideClip(dest, x, y)) {
        draw_sprite(dest, square.bitmap, x, y);
        return;
    }
    const Pixel16* from = square.pixels;
    for (int j = 0; j < SQUARE_SIZE; ++j)
        if (square.opaque[j])
            drawMaskedLine(pixelAt(dest, x, y + j), from + square.stride * j, square.opaque[j]);
}

void CellPainter::begin(BITMAP* dest_, int levelHeight_, int firstColumn_, int endColumn_, int firstRow_,
                        int endRow_, bool deferred_)
{
    dest = dest_;
    levelHeight = levelHeight_;
    firstColumn = firstColumn_;
    endColumn = endColumn_ > firstColumn_ ? endColumn_ : firstColumn_;
    firstRow = firstRow_;
    endRow = endRow_ > firstRow_ ? endRow_ : firstRow_;
    deferred = deferred_ && isPlain16(dest);
    lastPicture = PictureLines();
    keepFirstColumn = keepEndColumn = keepFirstRow = keepEndRow = 0;
    if (deferred) {
        int clipFirst, clipEnd;
        cellsWithin(dest->cl, dest->cr, clipFirst, clipEnd);
        keepFirstColumn = std::max(firstColumn, clipFirst);
        keepEndColumn = std::min(endColumn, clipEnd);
        // Rows count upward from the level's bottom: row r lies in
        // [levelHeight - 16 (r + 1), levelHeight - 16 r).
        for (keepFirstRow = firstRow; keepFirstRow < endRow && cellY(keepFirstRow) + SQUARE_SIZE > dest->cb;)
            ++keepFirstRow;
        for (keepEndRow = keepFirstRow; keepEndRow < endRow && cellY(keepEndRow) >= dest->ct;)
            ++keepEndRow;
    }
    // finish leaves every entry empty, so only a change of size needs a fill.
    const size_t cells = deferred ? static_cast<size_t>(endColumn - firstColumn) * (endRow - firstRow) : 0;
    if (kept.size() != cells)
        kept.assign(cells, Kept());
}

void CellPainter::paintNow(int col, int row, Kept& square)
{
    if (!square.pixels)
        return;
    const int x = cellX(col), y = cellY(row);
    for (int j = 0; j < SQUARE_SIZE; ++j)
        drawMaskedLine(pixelAt(dest, x, y + j), square.pixels + square.stride * j, square.opaque[j]);
    square.pixels = nullptr;
}

void CellPainter::copyOtherwise(int col, int row, BITMAP* picture, int sx, int sy)
{
    if (!picture)
        return;
    if (picture != lastPicture.bitmap) {
        lastPicture = PictureLines();
        lastPicture.bitmap = picture;
        lastPicture.stride = lineStride(picture);
        if (lastPicture.stride) {
            lastPicture.pixels = pixelAt(picture, 0, 0);
            lastPicture.w = picture->w;
            lastPicture.h = picture->h;
        }
    }
    if (keepable(col, row)) {
        Kept& square = keptAt(col, row);
        if (lastPicture.pixels && squareInside(picture, sx, sy)) {
            // A whole square covers whatever was kept for the cell before.
            square.pixels = lastPicture.pixels + lastPicture.stride * sy + sx;
            square.stride = lastPicture.stride;
            square.opaque = ALL_OPAQUE_LINES;
            return;
        }
        paintNow(col, row, square);
    }
    blitSquare(picture, sx, sy, dest, cellX(col), cellY(row));
}

void CellPainter::drawMaskedOtherwise(int col, int row, const MaskedSquare& sprite)
{
    if (!sprite.bitmap)
        return;
    if (keepable(col, row))
        paintNow(col, row, keptAt(col, row));
    drawMaskedSquare(sprite, dest, cellX(col), cellY(row));
}

// Sorts a row of kept squares into copies and sprites, emptying the row.
// Each square is written to both lists and counted in one: the view's mix
// of tiles and open cells then costs no guess at every cell.
void CellPainter::sortRow(Kept* rowStart, int columns)
{
    copies.resize(columns);
    sprites.resize(columns);
    std::size_t copyCount = 0, spriteCount = 0;
    for (int i = 0; i < columns; ++i) {
        Kept& square = rowStart[i];
        const Square entry = {static_cast<long>(SQUARE_SIZE) * i, square.pixels, square.stride, square.opaque};
        const bool present = square.pixels != nullptr;
        const bool isCopy = square.opaque == ALL_OPAQUE_LINES;
        copies[copyCount] = entry;
        sprites[spriteCount] = entry;
        copyCount += present && isCopy;
        spriteCount += present && !isCopy;
        square.pixels = nullptr;
    }
    copies.resize(copyCount);
    sprites.resize(spriteCount);
}

// Line by line across the view, top row first: the background and db are
// then read and written in long runs, which the memory caches follow well.
// Each row of cells is sorted once into copies and sprites, so that painting
// its lines runs two even loops instead of guessing at every cell which kind
// comes next.
void CellPainter::finish()
{
    if (!deferred)
        return;
    const int columns = endColumn - firstColumn;
    for (int row = endRow - 1; row >= firstRow; --row) {
        if (row < keepFirstRow || row >= keepEndRow)
            continue; // no cell of this row could be kept
        const int top = cellY(row);
        Kept* rowStart = &keptAt(firstColumn, row);
        sortRow(rowStart, columns);
        for (int j = 0; j < SQUARE_SIZE; ++j) {
            Pixel16* line = pixelAt(dest, cellX(firstColumn), top + j);
            for (const Square& copy : copies)
                copyLine(line + copy.offset, copy.pixels + copy.stride * j);
            for (const Square& sprite : sprites)
                drawMaskedLine(line + sprite.offset, sprite.pixels + sprite.stride * j, sprite.opaque[j]);
        }
    }
    deferred = false;
}
