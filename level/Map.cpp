#include "level/Map.h"

int MAX_LEVEL_WIDTH = 3072;
int MAX_LEVEL_HEIGHT = 1536;
int PLAYER_XSTART = 512;
int PLAYER_YSTART = 752;
int g_l = 0, g_r = 0, g_t = 0, g_b = 0;

Map::Map() : layout(MAX_LEVEL_WIDTH / CELL_SIZE, std::vector<char>(1, CELL_TILE)) {}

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
