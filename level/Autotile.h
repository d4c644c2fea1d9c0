#pragma once
// Autotiling: which of its theme's 4 x 4 tile pieces make up a tile cell,
// chosen from the cell's eight neighbours, so that runs of tiles show edges
// and corners where they meet open space.

#include <cstdint>

class Map;

const int PIECES_PER_CELL = 16;

// The eight neighbours of a tile cell, one bit each.
enum {
    NEAR_LEFT = 1 << 0,
    NEAR_RIGHT = 1 << 1,
    NEAR_UP = 1 << 2,
    NEAR_DOWN = 1 << 3,
    NEAR_UP_LEFT = 1 << 4,
    NEAR_UP_RIGHT = 1 << 5,
    NEAR_DOWN_LEFT = 1 << 6,
    NEAR_DOWN_RIGHT = 1 << 7
};

// The neighbours of the tile cell at (col, row) that join up with it, one
// bit each (0 .. 255).
int neighbourPattern(const Map& map, int col, int row);
// The same neighbours read a column at a time, for drawing a whole view:
// bit i of joinedRows(map, col, firstRow, rows) tells whether the cell at
// (col, firstRow + i) joins up with a tile beside it, for rows firstRow ..
// firstRow + rows - 1 (at most JOINED_ROWS_MAX). Outside the stored layout
// the level goes on solid, as for neighbourPattern.
const int JOINED_ROWS_MAX = 64;
std::uint64_t joinedRows(const Map& map, int col, int firstRow, int rows);
// The pattern of the cell at bit `i` of `middle`, from the joined rows of its
// own column and the columns left and right of it; 1 <= i < rows - 1.
// Equals neighbourPattern while none of the three columns has changed since
// its bits were read.
int neighbourPatternOfRows(std::uint64_t left, std::uint64_t middle, std::uint64_t right, int i);
// The 16 piece numbers of a cell with that neighbour pattern, four rows of
// four, top row first.
void piecesForPattern(int pattern, int pieces[PIECES_PER_CELL]);
// Both at once: the pieces of the tile cell at (col, row).
void autotilePieces(Map& map, int col, int row, int pieces[PIECES_PER_CELL]);
