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
#include <cstdint>
#include <vector>

struct BITMAP;

const int SQUARE_SIZE = 16;

// A 16 x 16 sprite and, per line, one bit for each pixel that is not the
// mask colour: what draw_sprite would draw of it.
struct MaskedSquare {
    BITMAP* bitmap = nullptr;
    std::uint16_t opaque[SQUARE_SIZE] = {};
    bool allOpaque = false; // no transparent pixel: drawn as a copy would be
    long stride = 0;        // pixels from one line to the next; 0: not a plain 16-bit square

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
    void copy(int col, int row, BITMAP* picture, int sx, int sy);
    // draw_sprite(dest, sprite.bitmap, cellX, cellY).
    void drawMasked(int col, int row, const MaskedSquare& sprite);
    // Paints every square still kept.
    void finish();

private:
    // A square kept for later: its first line's pixels, the distance from
    // one line to the next (in pixels), and for a sprite the opaque bits of
    // its lines (all opaque for a copy). Nothing is kept while `pixels` is null.
    struct Kept {
        const std::uint16_t* pixels = nullptr;
        long stride = 0;
        const std::uint16_t* opaque = nullptr;
    };

    BITMAP* dest = nullptr;
    int levelHeight = 0;
    int firstColumn = 0, endColumn = 0, firstRow = 0, endRow = 0;
    bool deferred = false;
    std::vector<Kept> kept;
    // One row of cells sorted for painting: each square `offset` pixels from
    // the row's first cell.
    struct Square {
        long offset;
        const std::uint16_t* pixels;
        long stride;
        const std::uint16_t* opaque;
    };
    std::vector<Square> copies;
    std::vector<Square> sprites;
    // The line stride of the picture copied last (pictures stay put during a frame).
    BITMAP* lastPicture = nullptr;
    long lastStride = 0;

    int cellX(int col) const { return SQUARE_SIZE * col; }
    int cellY(int row) const { return levelHeight - SQUARE_SIZE * (row + 1); }
    Kept& keptAt(int col, int row);
    bool keepable(int col, int row) const;
    void paintNow(int col, int row, Kept& square);
    void sortRow(const Kept* rowStart, int columns);
    long strideOf(BITMAP* picture);
};

// blit(source, dest, sx, sy, dx, dy, 16, 16), quicker where it can be.
void blitSquare(BITMAP* source, int sx, int sy, BITMAP* dest, int dx, int dy);
// draw_sprite(dest, square.bitmap, x, y), quicker where it can be.
void drawMaskedSquare(const MaskedSquare& square, BITMAP* dest, int x, int y);
