#include "level/Map.h"

int MAX_LEVEL_WIDTH = 3072;
int MAX_LEVEL_HEIGHT = 1536;
int PLAYER_XSTART = 512;
int PLAYER_YSTART = 752;
int g_l = 0, g_r = 0, g_t = 0, g_b = 0;
int g_levType = 0;
int g_levelEdit = 0;

// One tile per column across the level's width. A width below one column
// (the editor takes any number typed) gives no columns rather than a
// negative count.
Map::Map() : layout(MAX_LEVEL_WIDTH > 0 ? MAX_LEVEL_WIDTH / CELL_SIZE : 0, std::vector<char>(1, CELL_TILE)) {}

char Map::cellAt(int col, int row) const
{
    if (col < 0 || col >= static_cast<int>(layout.size()))
        return CELL_EMPTY;
    const std::vector<char>& column = layout[col];
    if (row < 0 || row >= static_cast<int>(column.size()))
        return CELL_EMPTY;
    return column[row];
}

void Map::growToHold(int firstCol, int lastCol, int row)
{
    if (static_cast<int>(layout.size()) < lastCol + 1)
        layout.resize(lastCol + 1);
    for (int col = firstCol; col <= lastCol; ++col) {
        std::vector<char>& column = layout[col];
        if (static_cast<int>(column.size()) < row + 1)
            column.resize(row + 1, CELL_EMPTY);
    }
}

int Map::firstColumnHolding(char c) const
{
    for (size_t col = 0; col < layout.size(); ++col)
        for (char cell : layout[col])
            if (cell == c)
                return static_cast<int>(col);
    return -1;
}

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

bool isEnemyStart(char c)
{
    switch (c) {
    case START_VALKYRIE:
    case START_OBOEIST:
    case START_SPITFIRE:
    case START_SPARKLER:
    case START_FISH:
    case START_DISCO_BALL:
    case START_HEALTH_MONSTER:
        return true;
    default:
        return false;
    }
}
