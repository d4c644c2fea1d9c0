#pragma once
// Autotiling: which of its theme's 4 x 4 tile pieces make up a tile cell,
// chosen from the cell's eight neighbours, so that runs of tiles show edges
// and corners where they meet open space.

class Map;

const int PIECES_PER_CELL = 16;

// The neighbours of the tile cell at (col, row) that join up with it, one
// bit each (0 .. 255).
int neighbourPattern(const Map& map, int col, int row);
// The 16 piece numbers of a cell with that neighbour pattern, four rows of
// four, top row first.
void piecesForPattern(int pattern, int pieces[PIECES_PER_CELL]);
// Both at once: the pieces of the tile cell at (col, row).
void autotilePieces(Map& map, int col, int row, int pieces[PIECES_PER_CELL]);
