#include "level/Map.h"

int MAX_LEVEL_WIDTH = 3072;
int MAX_LEVEL_HEIGHT = 1536;
int PLAYER_XSTART = 512;
int PLAYER_YSTART = 752;
int g_l = 0, g_r = 0, g_t = 0, g_b = 0;

// One tile per column across the level's width. A width below one column
// (the editor takes any number typed) gives no columns rather than a
// negative count.
Map::Map() : layout(MAX_LEVEL_WIDTH > 0 ? MAX_LEVEL_WIDTH / CELL_SIZE : 0, std::vector<char>(1, CELL_TILE)) {}

// Placeholder until level drawing lands.
void Map::draw(GameState&) {}

bool is_a_tile(char c)
{
    return c == CELL_TILE || c == CELL_SPIKES || c == CELL_INVISIBLE || c == CELL_KILL;
}

// Painting a monster's start letter over the same monster's spent (uppercase)
// letter keeps it spent, so holding the mouse button never spawns it twice.
void safe_tile_place(char c, char& cell)
{
    if (!is_a_tile(c) && c - cell == 32)
        return;
    cell = c;
}
