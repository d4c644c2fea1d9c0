#include "level/Map.h"

#include <allegro.h>

#include <cctype>

#include "app/main-Allegro.h"
#include "enemies/DiscoBall.h"
#include "enemies/Fish.h"
#include "enemies/MonsterHealth.h"
#include "enemies/Oboeist.h"
#include "enemies/Sparkler.h"
#include "enemies/Spitfire.h"
#include "enemies/Valkyrie.h"
#include "gfx/ImagePool.h"
#include "level/CellPainter.h"
#include "level/TileSpriteCache.h"
#include "world/GameState.h"

int MAX_LEVEL_WIDTH = 3072;
int MAX_LEVEL_HEIGHT = 1536;
int PLAYER_XSTART = 512;
int PLAYER_YSTART = 752;
int g_l = 0, g_r = 0, g_t = 0, g_b = 0;

// One tile per column across the level's width. A width below one column
// (the editor takes any number typed) gives no columns rather than a
// negative count.
Map::Map() : layout(MAX_LEVEL_WIDTH > 0 ? MAX_LEVEL_WIDTH / CELL_SIZE : 0, std::vector<char>(1, CELL_TILE)) {}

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

// ---------------------------------------------------------------------------
// Autotiling

namespace {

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

} // namespace

void autotilePieces(Map& map, int col, int row, int pieces[16])
{
    piecesForPattern(neighbourPattern(map, col, row), pieces);
}


// ---------------------------------------------------------------------------
// Level drawing

namespace {

const char* backgroundName(int levType)
{
    if (levType == 0)
        return "bg-r";
    if (levType == 2)
        return "bg-c";
    return "bg-t";
}

// The enemy whose start position `letter` marks, standing with its left edge
// and feet at (x, y); null for any other character.
BasicEnemy* makeEnemy(char letter, float x, float y)
{
    switch (letter) {
    case 'z': return new Valkyrie(x, y);
    case 'x': return new Oboeist(x, y);
    case 'a': return new Spitfire(x, y);
    case 's': return new Sparkler(x, y);
    case 'r': return new Fish(x, y);
    case 't': return new DiscoBall(x, y);
    case 'n': return new MonsterHealth(x, y);
    default: return nullptr;
    }
}

bool isPendingStart(char c)
{
    switch (c) {
    case 'z': case 'x': case 'a': case 's': case 'r': case 't': case 'n': return true;
    default: return false;
    }
}

// The pictures one frame needs, looked up once instead of once per cell.
struct CellPictures {
    BITMAP* background;
    BITMAP* killBlock;
    BITMAP* spikes;
    BITMAP* invisible;
    BITMAP* ending;
    BITMAP* medical;
};

char cellAt(const Map& map, int col, int row)
{
    if (col < 0 || col >= static_cast<int>(map.layout.size()))
        return 0;
    const std::vector<char>& column = map.layout[col];
    if (row < 0 || row >= static_cast<int>(column.size()))
        return 0;
    return column[row];
}

// Pieces larger than 4 x 4 would reach beyond their cell.
bool tilePiecesStayInTheirCells(int theme)
{
    if (theme < 0 || theme >= TILE_THEME_COUNT)
        return false;
    for (int k = 0; k < TILE_PIECE_COUNT; ++k) {
        const BITMAP* piece = imagePool.tilePieces[k][theme];
        if (piece && (piece->w > TILE_PIECE_SIZE || piece->h > TILE_PIECE_SIZE))
            return false;
    }
    return true;
}

// A health box's picture is drawn 8 pixels up and left of its cell, over
// cells already drawn. Up to 24 pixels wide it stays left of the next column,
// so nothing drawn later in the frame overlaps it, and the cells' squares may
// be painted line by line before it.
const int MEDICAL_WIDTH_FOR_DEFERRING = 24;

CellPainter painter;

} // namespace

void Map::draw(GameState& state)
{
    countUsage("CurrLevelDraw1");
    const int cameraX = state.cameraX;
    const int cameraY = state.cameraY;
    const int levelHeight = MAX_LEVEL_HEIGHT;

    const int columnsInView = (cameraX + SCREEN_W) / CELL_SIZE + 1;
    if (static_cast<int>(layout.size()) < columnsInView)
        layout.resize(columnsInView);

    countUsage("CurrLevelDraw2");
    CellPictures pictures;
    pictures.background = imagePool.getImage(backgroundName(g_levType));
    countUsage("CurrLevelDraw3");
    const bool horizontalGrid = drawGrid;
    countUsage("CurrLevelDraw4");
    g_l = cameraX / CELL_SIZE;
    g_r = (cameraX + SCREEN_W) / CELL_SIZE + 1;
    g_t = (levelHeight - cameraY - SCREEN_H) / CELL_SIZE;
    g_b = (levelHeight - cameraY) / CELL_SIZE + 1;
    countUsage("CurrLevelDraw5");

    pictures.killBlock = imagePool.getImage("kill_block");
    pictures.spikes = imagePool.getImage("spikes");
    pictures.invisible = imagePool.getImage("invisible");
    pictures.ending = imagePool.getImage("ending");
    pictures.medical = imagePool.getImage("medical");
    const bool composedTiles = tileSprites.usable(g_levType);
    const int black = makecol(0, 0, 0);
    // A level narrower or lower than the screen gives a range that starts
    // below 0: there is nothing to draw there.
    const int firstColumn = g_l < 0 ? 0 : g_l;
    const int firstRow = g_t < 0 ? 0 : g_t;

    // The cells' squares are kept and painted line by line at the end, then
    // the grid's vertical lines and the health boxes in the order the cells
    // came; where that could change a pixel, everything is drawn as it comes.
    const bool deferred = (!pictures.medical || pictures.medical->w <= MEDICAL_WIDTH_FOR_DEFERRING) &&
                          tilePiecesStayInTheirCells(g_levType);
    painter.begin(db, levelHeight, firstColumn, g_r, firstRow, g_b, deferred);
    std::vector<int> gridColumns;
    std::vector<std::pair<int, int>> healthBoxes;

    for (int col = firstColumn; col < g_r; ++col) {
        std::vector<char>& column = layout[col];
        if (static_cast<int>(column.size()) < g_b)
            column.resize(g_b, CELL_EMPTY);
        const int x = col * CELL_SIZE;
        for (int row = firstRow; row < g_b; ++row) {
            const int y = levelHeight - CELL_SIZE * (row + 1);
            char& cell = column[row];
            if (cell == CELL_TILE) {
                const int pattern = neighbourPattern(*this, col, row);
                const MaskedSquare* sprite = composedTiles ? tileSprites.find(g_levType, pattern) : nullptr;
                if (!sprite) {
                    int pieces[PIECES_PER_CELL];
                    piecesForPattern(pattern, pieces);
                    if (composedTiles)
                        sprite = &tileSprites.make(g_levType, pattern, pieces);
                    else
                        imagePool.drawTile(db, pieces, g_levType, x, y);
                }
                if (sprite)
                    painter.drawMasked(col, row, *sprite);
            } else {
                // The background stays fixed to the screen: each cell shows
                // the part of it that lies behind the cell on screen.
                painter.copy(col, row, pictures.background, x - cameraX, y - cameraY);
                if (g_levelEdit && cell == CELL_INVISIBLE)
                    painter.copy(col, row, pictures.invisible, 0, 0);
                else if (g_levelEdit && cell == CELL_END)
                    painter.copy(col, row, pictures.ending, 0, 0);
            }
            if (cell == CELL_KILL) {
                painter.copy(col, row, pictures.killBlock, 0, 0);
            } else if (cell == CELL_SPIKES) {
                painter.copy(col, row, pictures.spikes, 0, 0);
            } else if (isPendingStart(cell)) {
                // Spent from now on: each start position yields one enemy per level.
                const char letter = cell;
                cell = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
                state.enemies.push_back(makeEnemy(letter, static_cast<float>(x),
                                                  static_cast<float>(levelHeight - CELL_SIZE * row)));
            }
            // A health box is drawn when its upper right neighbour is, so
            // its picture covers the cells left of and above it.
            if (col >= 1 && row >= 1 && cellAt(*this, col - 1, row - 1) == CELL_HEALTH && pictures.medical) {
                const int boxX = CELL_SIZE * (col - 1) - 8, boxY = levelHeight - CELL_SIZE * row - 8;
                if (deferred)
                    healthBoxes.emplace_back(boxX, boxY);
                else
                    draw_sprite(db, pictures.medical, boxX, boxY);
            }
        }
        if (drawGrid) {
            if (deferred)
                gridColumns.push_back(x);
            else
                vline(db, x, cameraY, cameraY + SCREEN_H, black);
        }
    }
    painter.finish();
    for (int x : gridColumns)
        vline(db, x, cameraY, cameraY + SCREEN_H, black);
    for (const auto& box : healthBoxes)
        draw_sprite(db, pictures.medical, box.first, box.second);
    if (horizontalGrid)
        for (int row = firstRow; row < g_b; ++row)
            hline(db, cameraX, levelHeight - CELL_SIZE * (row + 1), cameraX + SCREEN_W, black);
    countUsage("CurrLevelDraw6");
}
