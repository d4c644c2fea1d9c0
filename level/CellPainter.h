#pragma once
// Paints the 16 x 16 squares of the level's cells into a bitmap, the way the
// library's blit and draw_sprite would, but quicker: the drawing of the level
// makes thousands of these small calls a frame, and each library call pays
// for clipping and format checks and writes its square sixteen lines apart.
//
// Between 16-bit memory bitmaps, with the whole square inside both, a square
// is copied line by line here. A painter in deferred mode also keeps such
// squares until `finish` and then draws them line by line across the whole
// view, which the memory caches handle far better. Deferring is exact only
// because each square stays inside its own cell: whatever else is drawn in
// the same frame must not overlap a deferred cell, or must come after it.
#include <cstddef>
#include <cstdint>
#include <vector>

struct BITMAP;

const int SQUARE_SIZE = 16;

// The opaque bits of a plain copy: every pixel of every line.
extern const std::uint16_t ALL_OPAQUE_LINES[SQUARE_SIZE];

// A 16 x 16 sprite and, per line, one bit for each pixel that is not the
// mask colour: what draw_sprite would draw of it.
struct MaskedSquare {
    BITMAP* bitmap = nullptr;
    std::uint16_t opaque[SQUARE_SIZE] = {};
    bool allOpaque = false; // no transparent pixel: drawn as a copy would be
    // Where its pixels are read from in the quick way: the first line and the
    // pixels from one line to the next; no pixels when it is not a plain
    // 16-bit 16 x 16 bitmap.
    const std::uint16_t* pixels = nullptr;
    long stride = 0;

    // Reads the opaque pixels of `bitmap`.
    void measure();
};

class CellPainter {
public:
    // Starts a frame over columns firstColumn .. endColumn - 1 and rows
    // firstRow .. endRow - 1 of a level `levelHeight` pixels high; cell
    // (col, row) has its top left corner at (16 col, levelHeight - 16 (row + 1)).
    void begin(BITMAP* dest, int levelHeight, int firstColumn, int endColumn, int firstRow, int endRow,
               bool deferred);

    // The cell shows the 16 x 16 square of `picture` at (sx, sy):
    // blit(picture, dest, sx, sy, cellX, cellY, 16, 16).
    void copy(int col, int row, BITMAP* picture, int sx, int sy)
    {
        // The usual case, kept at once: the same picture as the last copy.
        if (picture && picture == lastPicture.bitmap && lastPicture.pixels && keepable(col, row) && sx >= 0 &&
            sy >= 0 && sx + SQUARE_SIZE <= lastPicture.w && sy + SQUARE_SIZE <= lastPicture.h) {
            Kept& square = keptAt(col, row);
            square.pixels = lastPicture.pixels + lastPicture.stride * sy + sx;
            square.stride = lastPicture.stride;
            square.opaque = ALL_OPAQUE_LINES;
            return;
        }
        copyOtherwise(col, row, picture, sx, sy);
    }

    // draw_sprite(dest, sprite.bitmap, cellX, cellY).
    void drawMasked(int col, int row, const MaskedSquare& sprite)
    {
        if (sprite.pixels && keepable(col, row)) {
            Kept& square = keptAt(col, row);
            if (!square.pixels) {
                square.pixels = sprite.pixels;
                square.stride = sprite.stride;
                // A sprite without a transparent pixel draws as a copy does.
                square.opaque = sprite.allOpaque ? ALL_OPAQUE_LINES : sprite.opaque;
                return;
            }
        }
        drawMaskedOtherwise(col, row, sprite);
    }

    // Paints every square still kept.
    void finish();

private:
    // A square kept for later: its first line's pixels, the distance from
    // one line to the next (in pixels), and the opaque bits of its lines (all
    // opaque for a copy). Nothing is kept while `pixels` is null.
    struct Kept {
        const std::uint16_t* pixels = nullptr;
        long stride = 0;
        const std::uint16_t* opaque = nullptr;
    };
    // How the picture copied last is read in the quick way (no pixels when
    // it cannot be); pictures stay where they are during a frame.
    struct PictureLines {
        BITMAP* bitmap = nullptr;
        const std::uint16_t* pixels = nullptr;
        long stride = 0;
        int w = 0, h = 0;
    };
    // One row of cells sorted for painting: each square `offset` pixels from
    // the row's first cell.
    struct Square {
        long offset;
        const std::uint16_t* pixels;
        long stride;
        const std::uint16_t* opaque;
    };

    BITMAP* dest = nullptr;
    int levelHeight = 0;
    int firstColumn = 0, endColumn = 0, firstRow = 0, endRow = 0;
    // The cells that may be kept: inside the view and wholly inside the
    // destination's clipping rectangle (none unless deferring).
    int keepFirstColumn = 0, keepEndColumn = 0, keepFirstRow = 0, keepEndRow = 0;
    bool deferred = false;
    std::vector<Kept> kept;
    std::vector<Square> copies;
    std::vector<Square> sprites;
    PictureLines lastPicture;

    int cellX(int col) const { return SQUARE_SIZE * col; }
    int cellY(int row) const { return levelHeight - SQUARE_SIZE * (row + 1); }
    bool keepable(int col, int row) const
    {
        return col >= keepFirstColumn && col < keepEndColumn && row >= keepFirstRow && row < keepEndRow;
    }
    Kept& keptAt(int col, int row)
    {
        return kept[static_cast<std::size_t>(row - firstRow) * (endColumn - firstColumn) + (col - firstColumn)];
    }
    void copyOtherwise(int col, int row, BITMAP* picture, int sx, int sy);
    void drawMaskedOtherwise(int col, int row, const MaskedSquare& sprite);
    void paintNow(int col, int row, Kept& square);
    void sortRow(Kept* rowStart, int columns);
};

// blit(source, dest, sx, sy, dx, dy, 16, 16), quicker where it can be.
void blitSquare(BITMAP* source, int sx, int sy, BITMAP* dest, int dx, int dy);
// draw_sprite(dest, square.bitmap, x, y), quicker where it can be.
void drawMaskedSquare(const MaskedSquare& square, BITMAP* dest, int x, int y);
