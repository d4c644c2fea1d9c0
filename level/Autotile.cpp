#include "level/Autotile.h"

#include <vector>

#include "level/Map.h"

namespace {

// Only a real tile joins up with its neighbour; beyond the stored layout the
// level is taken to go on solid, so the level's border never shows an edge.
// `column` is null for a column outside the layout.
bool joinsUp(const std::vector<char>* column, int row)
{
    return !column || row < 0 || row >= static_cast<int>(column->size()) || (*column)[row] == CELL_TILE;
}

const std::vector<char>* columnAt(const Map& map, int col)
{
    return col >= 0 && col < static_cast<int>(map.layout.size()) ? &map.layout[col] : nullptr;
}

// One corner's piece from its side neighbour, its vertical neighbour and the
// diagonal between them: {inner corner, interior, side only, vertical only, outer corner}.
int cornerPiece(int pattern, int side, int vertical, int diagonal, const int (&choice)[5])
{
    const bool hasSide = pattern & side;
    const bool hasVertical = pattern & vertical;
    if (hasSide && hasVertical)
        return (pattern & diagonal) ? choice[1] : choice[0];
    if (hasSide)
        return choice[2];
    if (hasVertical)
        return choice[3];
    return choice[4];
}

} // namespace

int neighbourPattern(const Map& map, int col, int row)
{
    const std::vector<char>* left = columnAt(map, col - 1);
    const std::vector<char>* middle = columnAt(map, col);
    const std::vector<char>* right = columnAt(map, col + 1);
    int pattern = 0;
    if (joinsUp(left, row)) pattern |= NEAR_LEFT;
    if (joinsUp(right, row)) pattern |= NEAR_RIGHT;
    if (joinsUp(middle, row + 1)) pattern |= NEAR_UP;
    if (joinsUp(middle, row - 1)) pattern |= NEAR_DOWN;
    if (joinsUp(left, row + 1)) pattern |= NEAR_UP_LEFT;
    if (joinsUp(right, row + 1)) pattern |= NEAR_UP_RIGHT;
    if (joinsUp(left, row - 1)) pattern |= NEAR_DOWN_LEFT;
    if (joinsUp(right, row - 1)) pattern |= NEAR_DOWN_RIGHT;
    return pattern;
}

std::uint64_t joinedRows(const Map& map, int col, int firstRow, int rows)
{
    if (rows <= 0)
        return 0;
    rows = rows < JOINED_ROWS_MAX ? rows : JOINED_ROWS_MAX;
    const std::uint64_t all = rows == JOINED_ROWS_MAX ? ~std::uint64_t(0) : (std::uint64_t(1) << rows) - 1;
    const std::vector<char>* column = columnAt(map, col);
    if (!column)
        return all;
    // Rows below 0 and above the stored ones join up; the stored ones are
    // read straight from the column.
    const int stored = static_cast<int>(column->size());
    const int from = firstRow > 0 ? firstRow : 0;
    const int to = firstRow + rows < stored ? firstRow + rows : stored;
    std::uint64_t storedBits = 0, tileBits = 0;
    for (int row = from; row < to; ++row) {
        const std::uint64_t bit = std::uint64_t(1) << (row - firstRow);
        storedBits |= bit;
        tileBits |= (*column)[row] == CELL_TILE ? bit : 0;
    }
    return (all & ~storedBits) | tileBits;
}

int neighbourPatternOfRows(std::uint64_t left, std::uint64_t middle, std::uint64_t right, int i)
{
    const auto at = [](std::uint64_t bits, int bit) { return static_cast<int>((bits >> bit) & 1); };
    return at(left, i) * NEAR_LEFT | at(right, i) * NEAR_RIGHT | at(middle, i + 1) * NEAR_UP |
           at(middle, i - 1) * NEAR_DOWN | at(left, i + 1) * NEAR_UP_LEFT | at(right, i + 1) * NEAR_UP_RIGHT |
           at(left, i - 1) * NEAR_DOWN_LEFT | at(right, i - 1) * NEAR_DOWN_RIGHT;
}

void piecesForPattern(int pattern, int pieces[PIECES_PER_CELL])
{
    static const int interior[PIECES_PER_CELL] = {0,  1,  2,  3,  10, 11, 12, 13,
                                                  20, 21, 22, 23, 30, 31, 32, 33};
    for (int i = 0; i < PIECES_PER_CELL; ++i)
        pieces[i] = interior[i];
    if (!(pattern & NEAR_LEFT)) {
        pieces[4] = 39;
        pieces[8] = 29;
    }
    if (!(pattern & NEAR_RIGHT)) {
        pieces[7] = 28;
        pieces[11] = 38;
    }
    if (!(pattern & NEAR_UP)) {
        pieces[1] = 8;
        pieces[2] = 18;
    }
    if (!(pattern & NEAR_DOWN)) {
        pieces[13] = 19;
        pieces[14] = 9;
    }
    pieces[0] = cornerPiece(pattern, NEAR_LEFT, NEAR_UP, NEAR_UP_LEFT, {7, 0, 4, 5, 6});
    pieces[3] = cornerPiece(pattern, NEAR_RIGHT, NEAR_UP, NEAR_UP_RIGHT, {17, 3, 14, 15, 16});
    pieces[12] = cornerPiece(pattern, NEAR_LEFT, NEAR_DOWN, NEAR_DOWN_LEFT, {37, 30, 34, 35, 36});
    pieces[15] = cornerPiece(pattern, NEAR_RIGHT, NEAR_DOWN, NEAR_DOWN_RIGHT, {27, 33, 24, 25, 26});
}

void autotilePieces(Map& map, int col, int row, int pieces[PIECES_PER_CELL])
{
    piecesForPattern(neighbourPattern(map, col, row), pieces);
}
