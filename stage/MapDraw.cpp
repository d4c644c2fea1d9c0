// The level drawing: the background and the cells in the camera's window
// into the back buffer, and the enemies brought on as the view reaches their
// start positions.
#include "level/Map.h"

#include <allegro.h>

#include <cctype>
#include <cstdint>

#include "enemies/EnemyFactory.h"
#include "gfx/ImagePool.h"
#include "gfx/SpriteDrawing.h"
#include "level/Autotile.h"
#include "level/CellPainter.h"
#include "level/TileSpriteCache.h"
#include "platform/ScreenBitmaps.h"
#include "platform/UsageLog.h"
#include "world/GameState.h"

namespace {

// The pictures one frame needs, looked up once instead of once per cell.
struct CellPictures {
    BITMAP* background;
    BITMAP* killBlock;
    BITMAP* spikes;
    BITMAP* invisible;
    BITMAP* ending;
    BITMAP* medical;
};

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
    pictures.background = imagePool.getImage(themeBackground(g_levType));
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

    // The tiles' neighbours are read a column at a time, from the row below
    // the view to the row above it. The column right of the one drawn is
    // read before the drawing lengthens it, as the cell-by-cell reading
    // always saw it.
    const int firstBitRow = firstRow - 1;
    const int bitRows = g_b - firstBitRow + 1;
    const bool neighboursByColumn = bitRows <= JOINED_ROWS_MAX;
    std::uint64_t leftRows = joinedRows(*this, firstColumn - 1, firstBitRow, bitRows);

    for (int col = firstColumn; col < g_r; ++col) {
        std::vector<char>& column = layout[col];
        if (static_cast<int>(column.size()) < g_b)
            column.resize(g_b, CELL_EMPTY);
        const std::uint64_t middleRows = joinedRows(*this, col, firstBitRow, bitRows);
        const std::uint64_t rightRows = joinedRows(*this, col + 1, firstBitRow, bitRows);
        const int x = col * CELL_SIZE;
        for (int row = firstRow; row < g_b; ++row) {
            const int y = levelHeight - CELL_SIZE * (row + 1);
            char& cell = column[row];
            if (cell == CELL_TILE) {
                const int pattern = neighboursByColumn
                                        ? neighbourPatternOfRows(leftRows, middleRows, rightRows, row - firstBitRow)
                                        : neighbourPattern(*this, col, row);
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
            } else if (isEnemyStart(cell)) {
                // Spent from now on: each start position yields one enemy per level.
                const char letter = cell;
                cell = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
                state.enemies.push_back(makeEnemy(letter, static_cast<float>(x),
                                                  static_cast<float>(levelHeight - CELL_SIZE * row)));
            }
            // A health box is drawn when its upper right neighbour is, so
            // its picture covers the cells left of and above it.
            if (col >= 1 && row >= 1 && cellAt(col - 1, row - 1) == CELL_HEALTH && pictures.medical) {
                const int boxX = CELL_SIZE * (col - 1) - 8, boxY = levelHeight - CELL_SIZE * row - 8;
                if (deferred)
                    healthBoxes.emplace_back(boxX, boxY);
                else
                    drawSprite(db, pictures.medical, boxX, boxY);
            }
        }
        if (drawGrid) {
            if (deferred)
                gridColumns.push_back(x);
            else
                vline(db, x, cameraY, cameraY + SCREEN_H, black);
        }
        leftRows = middleRows;
    }
    painter.finish();
    for (int x : gridColumns)
        vline(db, x, cameraY, cameraY + SCREEN_H, black);
    for (const auto& box : healthBoxes)
        drawSprite(db, pictures.medical, box.first, box.second);
    if (horizontalGrid)
        for (int row = firstRow; row < g_b; ++row)
            hline(db, cameraX, levelHeight - CELL_SIZE * (row + 1), cameraX + SCREEN_W, black);
    countUsage("CurrLevelDraw6");
}
