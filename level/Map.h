#pragma once
// The level's cell grid, one character per 16 x 16 cell, columns from the
// left and rows from the bottom, and the level globals beside it.
#include <vector>

class GameState;

// Cell characters.
const char CELL_TILE = '_';
const char CELL_INVISIBLE = 'o';
const char CELL_SPIKES = '>';
const char CELL_KILL = '%';
const char CELL_END = 'e';
const char CELL_HEALTH = 'm';
const char CELL_EMPTY = '.';
const int CELL_SIZE = 16;

// Size of the level and the hero's start (left edge, feet), in pixels.
extern int MAX_LEVEL_WIDTH;
extern int MAX_LEVEL_HEIGHT;
extern int PLAYER_XSTART;
extern int PLAYER_YSTART;

// The cells drawn in the last frame: columns g_l .. g_r - 1, rows g_t .. g_b - 1.
extern int g_l, g_r, g_t, g_b;

class Map {
public:
    std::vector<std::vector<char>> layout;
    bool drawGrid = false;
    bool paused = false;

    Map();
    void draw(GameState& state);
};

bool is_a_tile(char c);
void safe_tile_place(char c, char& cell);

// Autotiling of the tile cell at (col, row): the 16 tile piece numbers, four
// rows of four, top row first, chosen from its eight neighbours.
void autotilePieces(Map& map, int col, int row, int pieces[16]);
