// The level and the view: the step that brings on what the camera's window
// reaches (the grid grown to it, the enemies whose start positions come into
// it), and the drawing of the background and the cells in that window into
// the back buffer, which only reads the level.
#include "level/Map.h"

#include <allegro.h>

#include <cctype>
#include <cstdint>

#include "enemies/EnemyFactory.h"
#include "gfx/ImagePool.h"
#include "gfx/ScaledText.h"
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

const int CHECKPOINT_POLE_HEIGHT = 40;

// A spike cell with open space beside it is spiked on that side too: it hurts
// from there. Three teeth pointing out of the cell's side.
void drawSpikeSide(int cellLeft, int cellTop, bool left)
{
    const int steel = makecol(205, 210, 225), shade = makecol(110, 115, 135);
    for (int tooth = 0; tooth < 3; ++tooth) {
        const int top = cellTop + 1 + 5 * tooth;
        const int base = left ? cellLeft + 3 : cellLeft + CELL_SIZE - 4;
        const int tip = left ? cellLeft - 3 : cellLeft + CELL_SIZE + 2;
        triangle(db, base, top, base, top + 4, tip, top + 2, steel);
        line(db, base, top + 4, tip, top + 2, shade);
    }
}

// The level's end looks like the background, as it always has; a sign over
// its top left cell, on the arch above it, shows the way out coming.
void drawExitSign(int cellLeft, int cellTop)
{
    const int green = makecol(40, 200, 90);
    rectfill(db, cellLeft - 4, cellTop - 30, cellLeft + 68, cellTop - 8, makecol(10, 40, 20));
    rect(db, cellLeft - 4, cellTop - 30, cellLeft + 68, cellTop - 8, green);
    drawScaledText(db, "EXIT", cellLeft + 1, cellTop - 26, 2, makecol(150, 255, 170));
}

// The cells of the camera's window: columns left .. right - 1, rows top ..
// bottom - 1 (rows count from the level's bottom, so "top" is the lowest row
// number). A level narrower or lower than the screen gives a range that
// starts below 0: there is nothing there.
struct ViewCells {
    int left, right, top, bottom;
    int firstColumn() const { return left < 0 ? 0 : left; }
    int firstRow() const { return top < 0 ? 0 : top; }
};

ViewCells cellsInView(int cameraX, int cameraY)
{
    const int levelHeight = MAX_LEVEL_HEIGHT;
    return {cameraX / CELL_SIZE, (cameraX + SCREEN_WIDTH) / CELL_SIZE + 1, (levelHeight - cameraY - SCREEN_HEIGHT) / CELL_SIZE,
            (levelHeight - cameraY) / CELL_SIZE + 1};
}

// The cell the drawing reads: a cell the grid does not hold reads as empty.
char cellOf(const std::vector<char>* column, int row)
{
    return column && row >= 0 && row < static_cast<int>(column->size()) ? (*column)[row] : CELL_EMPTY;
}

// How tall a column was stored before this frame's view step lengthened it,
// or -1 when the step left it as it was.
int heightBeforeView(const std::vector<std::pair<int, int>>& lengthened, int col)
{
    for (const auto& column : lengthened)
        if (column.first == col)
            return column.second;
    return -1;
}

// The rows of a window (bit i: row firstRow + i) at or above `height`.
std::uint64_t rowsFrom(int height, int firstRow, int rows)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < rows; ++i)
        if (firstRow + i >= height)
            bits |= std::uint64_t(1) << i;
    return bits;
}

// The right-hand neighbours of the cell at `row` that joined up while the
// column right of it was `height` tall (rows above the stored ones join up).
int rightNeighboursAbove(int height, int row)
{
    return (row >= height ? NEAR_RIGHT : 0) | (row + 1 >= height ? NEAR_UP_RIGHT : 0) |
           (row - 1 >= height ? NEAR_DOWN_RIGHT : 0);
}

} // namespace

// A pole standing on its cell's bottom edge, two cells and a half tall, with
// a pennant, grey until taken and green after. Drawn over the cells, after
// all of them.
void drawCheckpoint(BITMAP* bmp, int cellLeft, int cellBottom, bool taken)
{
    const int pole = makecol(200, 200, 210);
    const int pennant = taken ? makecol(60, 230, 90) : makecol(150, 150, 160);
    const int x = cellLeft + 6, top = cellBottom - CHECKPOINT_POLE_HEIGHT;
    rectfill(bmp, x, top, x + 2, cellBottom - 1, pole);
    triangle(bmp, x + 3, top, x + 3, top + 12, x + 16, top + 6, pennant);
    if (taken)
        circlefill(bmp, x + 1, top - 2, 3, makecol(255, 255, 200));
}

void Map::bringOnView(GameState& state)
{
    const ViewCells view = cellsInView(state.cameraX, state.cameraY);
    g_l = view.left;
    g_r = view.right;
    g_t = view.top;
    g_b = view.bottom;
    lengthenedInView.clear();
    if (static_cast<int>(layout.size()) < view.right)
        layout.resize(view.right);
    const int levelHeight = MAX_LEVEL_HEIGHT;
    for (int col = view.firstColumn(); col < view.right; ++col) {
        std::vector<char>& column = layout[col];
        if (static_cast<int>(column.size()) < view.bottom) {
            lengthenedInView.emplace_back(col, static_cast<int>(column.size()));
            column.resize(view.bottom, CELL_EMPTY);
        }
        for (int row = view.firstRow(); row < view.bottom; ++row) {
            char& cell = column[row];
            if (!isEnemyStart(cell))
                continue;
            // Spent from now on: each start position yields one enemy per level.
            // kept: an enemy comes on in the frame whose view first reaches
            // its start cell, not at a tick: how soon depends on the frames.
            const char letter = cell;
            cell = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
            state.enemies.push_back(makeEnemy(letter, static_cast<float>(CELL_SIZE * col),
                                              static_cast<float>(levelHeight - CELL_SIZE * row)));
        }
    }
}

void Map::draw(const GameState& state) const
{
    // kept: six usage counters a frame, the points a run stopped inside the
    // drawing can be told by.
    countUsage("CurrLevelDraw1");
    const int cameraX = state.cameraX;
    const int cameraY = state.cameraY;
    const int levelHeight = MAX_LEVEL_HEIGHT;

    countUsage("CurrLevelDraw2");
    CellPictures pictures;
    pictures.background = imagePool.getImage(themeBackground(g_levType));
    countUsage("CurrLevelDraw3");
    const bool horizontalGrid = drawGrid;
    countUsage("CurrLevelDraw4");
    const ViewCells view = cellsInView(cameraX, cameraY);
    countUsage("CurrLevelDraw5");

    pictures.killBlock = imagePool.getImage("kill_block");
    pictures.spikes = imagePool.getImage("spikes");
    pictures.invisible = imagePool.getImage("invisible");
    pictures.ending = imagePool.getImage("ending");
    pictures.medical = imagePool.getImage("medical");
    const bool composedTiles = tileSprites.usable(g_levType);
    const int black = makecol(0, 0, 0);
    const int firstColumn = view.firstColumn();
    const int firstRow = view.firstRow();

    // The cells' squares are kept and painted line by line at the end, then
    // the grid's vertical lines and the health boxes in the order the cells
    // came; where that could change a pixel, everything is drawn as it comes.
    const bool deferred = (!pictures.medical || pictures.medical->w <= MEDICAL_WIDTH_FOR_DEFERRING) &&
                          tilePiecesStayInTheirCells(g_levType);
    painter.begin(db, levelHeight, firstColumn, view.right, firstRow, view.bottom, deferred);
    std::vector<int> gridColumns;
    std::vector<std::pair<int, int>> healthBoxes;
    std::vector<std::pair<int, int>> checkpoints;
    // Drawn over the cells, after all of them: spiked sides and the exit's sign.
    struct SpikeSide {
        int col, row;
        bool left;
    };
    std::vector<SpikeSide> spikeSides;
    std::vector<std::pair<int, int>> exitCells;

    // The tiles' neighbours are read a column at a time, from the row below
    // the view to the row above it. kept: the column right of the one drawn
    // is read as it was before this frame's view step lengthened it (a
    // column first seen shows its left neighbour joined up for that frame),
    // as the level was always drawn.
    const int firstBitRow = firstRow - 1;
    const int bitRows = view.bottom - firstBitRow + 1;
    const bool neighboursByColumn = bitRows <= JOINED_ROWS_MAX;
    std::uint64_t leftRows = joinedRows(*this, firstColumn - 1, firstBitRow, bitRows);

    for (int col = firstColumn; col < view.right; ++col) {
        const std::vector<char>* column = col < static_cast<int>(layout.size()) ? &layout[col] : nullptr;
        const int rightHeightBefore = heightBeforeView(lengthenedInView, col + 1);
        const std::uint64_t middleRows = joinedRows(*this, col, firstBitRow, bitRows);
        std::uint64_t rightRows = joinedRows(*this, col + 1, firstBitRow, bitRows);
        if (rightHeightBefore >= 0)
            rightRows |= rowsFrom(rightHeightBefore, firstBitRow, bitRows);
        const int x = col * CELL_SIZE;
        for (int row = firstRow; row < view.bottom; ++row) {
            const int y = levelHeight - CELL_SIZE * (row + 1);
            const char cell = cellOf(column, row);
            if (cell == CELL_TILE) {
                int pattern = 0;
                if (neighboursByColumn) {
                    pattern = neighbourPatternOfRows(leftRows, middleRows, rightRows, row - firstBitRow);
                } else {
                    pattern = neighbourPattern(*this, col, row);
                    if (rightHeightBefore >= 0)
                        pattern |= rightNeighboursAbove(rightHeightBefore, row);
                }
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
                if (!is_a_tile(cellAt(col - 1, row)))
                    spikeSides.push_back({col, row, true});
                if (!is_a_tile(cellAt(col + 1, row)))
                    spikeSides.push_back({col, row, false});
            } else if (cell == CELL_END && !g_levelEdit) {
                exitCells.emplace_back(col, row);
            } else if (cell == CELL_CHECKPOINT || cell == CELL_CHECKPOINT_TAKEN) {
                checkpoints.emplace_back(col, row);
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
                vline(db, x, cameraY, cameraY + SCREEN_HEIGHT, black);
        }
        leftRows = middleRows;
    }
    painter.finish();
    for (int x : gridColumns)
        vline(db, x, cameraY, cameraY + SCREEN_HEIGHT, black);
    for (const auto& box : healthBoxes)
        drawSprite(db, pictures.medical, box.first, box.second);
    for (const SpikeSide& side : spikeSides)
        drawSpikeSide(CELL_SIZE * side.col, levelHeight - CELL_SIZE * (side.row + 1), side.left);
    for (const auto& exit : exitCells)
        if (cellAt(exit.first, exit.second + 1) != CELL_END && cellAt(exit.first - 1, exit.second) != CELL_END)
            drawExitSign(CELL_SIZE * exit.first, levelHeight - CELL_SIZE * (exit.second + 1));
    for (const auto& checkpoint : checkpoints)
        drawCheckpoint(db, CELL_SIZE * checkpoint.first, levelHeight - CELL_SIZE * checkpoint.second,
                       cellAt(checkpoint.first, checkpoint.second) == CELL_CHECKPOINT_TAKEN);
    if (horizontalGrid)
        for (int row = firstRow; row < view.bottom; ++row)
            hline(db, cameraX, levelHeight - CELL_SIZE * (row + 1), cameraX + SCREEN_WIDTH, black);
    countUsage("CurrLevelDraw6");
}
