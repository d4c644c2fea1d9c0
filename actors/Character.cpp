#include "actors/Character.h"

#include <cmath>

#include "actors/Player.h"
#include "audio/sound.h"
#include "level/Map.h"

int GRAVITY = 2;
float g_player_xPos = 0;
float g_player_yPos = 0;

bool Character::isAttacking() { return state >= STATE_ATTACK1 && state <= STATE_COMBO2; }

// Callers pass cells that exist; a cell outside the layout is open space
// rather than a read past the end.
bool map_is_solid(Map& map, int col, int row) { return is_a_tile(map.cellAt(col, row)); }

namespace {

// The pixels a box covers: columns x .. x + width - 1 and lines
// y - height .. y - 1 (its feet rest on the line below), in cells; rows
// count upward from the level's bottom.
int firstColumnOf(float x) { return static_cast<int>(std::floor(x / CELL_SIZE)); }
int lastColumnOf(float x, float width) { return static_cast<int>(std::floor((x + width - 1) / CELL_SIZE)); }
int lowRowOf(float y) { return static_cast<int>(std::floor((MAX_LEVEL_HEIGHT - y) / CELL_SIZE)); }
int highRowOf(float y, float height)
{
    return static_cast<int>(std::floor((MAX_LEVEL_HEIGHT - (y - height) - 1) / CELL_SIZE));
}

} // namespace

BoxCells boxCells(float x, float y, float width, float height)
{
    return {firstColumnOf(x), lastColumnOf(x, width), lowRowOf(y), highRowOf(y, height)};
}

bool boxInRock(Map& map, float x, float y, float width, float height)
{
    const BoxCells cells = boxCells(x, y, width, height);
    for (int col = cells.firstCol; col <= cells.lastCol; ++col)
        for (int row = cells.lowRow; row <= cells.highRow; ++row)
            if (map_is_solid(map, col, row))
                return true;
    return false;
}

namespace {

void hurt(Character* c, int sfx)
{
    if (c->hurtTicks != 0)
        return;
    playEffect(sfx);
    c->health -= 16.0f;
    c->hurtTicks = 5;
}

const float HEALTH_BOX_GAIN = 50.0f;
const float HEALTH_LIMIT = 100.0f;
// The bump of a landing or a head hit is only heard near the hero.
const float BUMP_HEARING_RANGE = 511.0f;

// Truncation toward zero of a level coordinate divided by the cell size.
int cellIndex(float pixels) { return static_cast<int>(pixels / CELL_SIZE); }

// One tile check of one actor: the bounds and states that the steps share.
class TileCheck {
public:
    TileCheck(Character& actor, Map& map) : a(actor), map(map) {}

    int run()
    {
        const int H = MAX_LEVEL_HEIGHT;
        const int W = MAX_LEVEL_WIDTH;
        result = CONTACT_NONE;
        if (a.hurtTicks > 0)
            --a.hurtTicks;

        if (a.x < 0)
            a.x = 0;
        if (a.y < a.height) {
            a.y = a.height;
            a.jumpTicks = 5;
        }
        if (a.x > W - a.width) {
            a.state = STATE_REMOVE;
            return CONTACT_NONE;
        }

        colLeft = cellIndex(a.x);
        colRight = cellIndex(a.x + a.width);
        computeRows();

        savedState = a.isAttacking() ? a.state : STATE_IDLE;
        entryState = a.state;

        map.growToHold(colLeft, colRight, rowHead);
        a.state = STATE_AIRBORNE;

        if (verticalScan())
            return result;

        computeRows();
        // A landing may have lifted the box into rows that did not exist yet.
        map.growToHold(colLeft, colRight, rowHead);
        if (horizontalScan())
            return result;

        if (a.y > H)
            a.state = STATE_REMOVE;
        return result;
    }

private:
    Character& a;
    Map& map;
    int result = CONTACT_NONE;
    int colLeft = 0, colRight = 0, rowFeet = 0, rowHead = 0;
    int savedState = STATE_IDLE;
    int entryState = STATE_IDLE;

    void computeRows()
    {
        rowFeet = cellIndex(MAX_LEVEL_HEIGHT - a.y);
        rowHead = cellIndex(MAX_LEVEL_HEIGHT - a.y + a.height);
    }

    void bump()
    {
        if (entryState == STATE_AIRBORNE && std::fabs(a.x - g_player_xPos) < BUMP_HEARING_RANGE &&
            std::fabs(a.y - g_player_yPos) < BUMP_HEARING_RANGE)
            playEffect(SFX_BUMP);
    }

    void land() { a.state = a.xVel != 0 ? STATE_RUN : savedState; }

    void takeHealthBox()
    {
        a.health += HEALTH_BOX_GAIN;
        if (a.health > HEALTH_LIMIT)
            a.health = HEALTH_LIMIT;
    }

    // Spikes hurt and stay; a kill block removes the toucher and itself.
    // Returns true when the check must stop.
    bool touchHazard(char cell, int col, int row)
    {
        if (cell == CELL_SPIKES)
            hurtPlayer(&a);
        if (cell == CELL_KILL) {
            a.state = STATE_REMOVE;
            map.layout[col][row] = CELL_EMPTY;
            result = CONTACT_KILL;
            return true;
        }
        return false;
    }

    // Floors and ceilings, looked for in the interior columns only.
    bool verticalScan()
    {
        const int H = MAX_LEVEL_HEIGHT;
        for (int col = colLeft + 1; col <= colRight - 1; ++col) {
            for (int row = rowFeet; row <= rowHead; ++row) {
                const char cell = map.cellAt(col, row);
                if (cell == CELL_END) {
                    result = CONTACT_END;
                    return true;
                }
                if (cell == CELL_HEALTH) {
                    playEffect(SFX_MEDPACK);
                    playEffect(SFX_HEAL);
                    map.layout[col][row] = CELL_EMPTY;
                    takeHealthBox();
                }
                if (is_a_tile(cell)) {
                    if (touchHazard(cell, col, row))
                        return true;
                    if (a.yVel > 0 && rowFeet <= row && row < rowHead) {
                        const float top = H - CELL_SIZE * (row + 1);
                        if (a.y > top)
                            a.y = top;
                        if (GRAVITY > 0) {
                            a.yVel = 0;
                            bump();
                            land();
                            a.jumpTicks = 0;
                            result = CONTACT_FEET;
                        } else if (GRAVITY < 0) {
                            a.yVel = 0;
                            bump();
                            a.jumpTicks = 5;
                            result = CONTACT_HEAD;
                        }
                    }
                    if (a.yVel < 0 && rowFeet < row && row <= rowHead) {
                        const float belowCell = H - CELL_SIZE * row + a.height;
                        if (a.y < belowCell)
                            a.y = belowCell;
                        if (GRAVITY > 0) {
                            bump();
                            a.yVel = 0;
                            a.jumpTicks = 5;
                            result = CONTACT_HEAD;
                        } else if (GRAVITY < 0) {
                            a.yVel = 0;
                            bump();
                            land();
                            a.jumpTicks = 0;
                            result = CONTACT_FEET;
                        }
                    }
                }
                // Standing still on a floor lands again every tick.
                if (result == CONTACT_NONE && GRAVITY > 0 && row == rowFeet && row > 0 &&
                    map_is_solid(map, col, row - 1)) {
                    a.y = H - CELL_SIZE * row;
                    a.yVel = 0;
                    bump();
                    result = CONTACT_FEET;
                    land();
                    a.jumpTicks = 0;
                }
                if (result == CONTACT_NONE && GRAVITY < 0 && row == rowHead &&
                    map_is_solid(map, col, row)) {
                    bump();
                    result = CONTACT_HEAD;
                    land();
                    a.jumpTicks = 0;
                }
            }
        }
        return false;
    }

    // Walls, and terrain that a wide actor has sunk into.
    bool horizontalScan()
    {
        for (int col = colLeft; col <= colRight; ++col) {
            for (int row = rowFeet; row <= rowHead - 1; ++row) {
                const char cell = map.cellAt(col, row);
                if (cell == CELL_END) {
                    result = CONTACT_END;
                    return true;
                }
                if (cell == CELL_HEALTH) {
                    map.layout[col][row] = CELL_EMPTY;
                    playEffect(SFX_MEDPACK);
                    playEffect(SFX_HEAL);
                    takeHealthBox();
                }
                if (!is_a_tile(cell))
                    continue;
                if (touchHazard(cell, col, row))
                    return true;
                if (row <= rowFeet + 4 && colLeft + 2 <= col && col <= colRight - 2) {
                    // Sunk into a step: climb it and back off a little.
                    bump();
                    a.y -= CELL_SIZE;
                    a.x += a.xVel < 0 ? 2 : -2;
                } else if (a.xVel > 0 && colLeft < col && col <= colRight) {
                    const float leftFace = CELL_SIZE * col - a.width;
                    if (a.x > leftFace)
                        a.x = leftFace;
                    a.xVel = 0;
                    result = CONTACT_RIGHT;
                } else if (a.xVel < 0 && colLeft <= col && col < colRight) {
                    const float rightFace = CELL_SIZE * (col + 1);
                    if (a.x < rightFace)
                        a.x = rightFace;
                    a.xVel = 0;
                    result = CONTACT_LEFT;
                }
            }
        }
        return false;
    }
};

bool rowSolid(Map& map, int row, int firstCol, int lastCol)
{
    for (int col = firstCol; col <= lastCol; ++col)
        if (map_is_solid(map, col, row))
            return true;
    return false;
}

bool columnSolid(Map& map, int col, int lowRow, int highRow)
{
    for (int row = lowRow; row <= highRow; ++row)
        if (map_is_solid(map, col, row))
            return true;
    return false;
}

// Where the box's feet end moving from `y` by `dy`: at the surface of the
// first solid row it meets (`stopped`), or at y + dy.
float sweepVertically(Map& map, const Character& a, float y, float dy, bool& stopped)
{
    const int firstCol = firstColumnOf(a.x), lastCol = lastColumnOf(a.x, a.width);
    const float target = y + dy;
    stopped = false;
    if (dy > 0) {
        for (int row = lowRowOf(y) - 1; row >= lowRowOf(target); --row)
            if (rowSolid(map, row, firstCol, lastCol)) {
                stopped = true;
                return static_cast<float>(MAX_LEVEL_HEIGHT - CELL_SIZE * (row + 1));
            }
    } else if (dy < 0) {
        for (int row = highRowOf(y, a.height) + 1; row <= highRowOf(target, a.height); ++row)
            if (rowSolid(map, row, firstCol, lastCol)) {
                stopped = true;
                return static_cast<float>(MAX_LEVEL_HEIGHT - CELL_SIZE * row + a.height);
            }
    }
    return target;
}

// Where the box's left edge ends moving from `x` by `dx` at its height.
float sweepHorizontally(Map& map, const Character& a, float x, float dx, bool& stopped)
{
    const int lowRow = lowRowOf(a.y), highRow = highRowOf(a.y, a.height);
    const float target = x + dx;
    stopped = false;
    if (dx > 0) {
        for (int col = lastColumnOf(x, a.width) + 1; col <= lastColumnOf(target, a.width); ++col)
            if (columnSolid(map, col, lowRow, highRow)) {
                stopped = true;
                return static_cast<float>(CELL_SIZE * col - a.width);
            }
    } else if (dx < 0) {
        for (int col = firstColumnOf(x) - 1; col >= firstColumnOf(target); --col)
            if (columnSolid(map, col, lowRow, highRow)) {
                stopped = true;
                return static_cast<float>(CELL_SIZE * (col + 1));
            }
    }
    return target;
}

// The tile check holds an actor up only by the cells under its inner columns
// (all but the column of its left edge and the one its right edge reaches):
// resting on an outer column alone, it goes over the edge.
int rowBeyondFeet(const Character& a, float y)
{
    const float line = GRAVITY > 0 ? y : y - a.height - 1;
    return static_cast<int>(std::floor((MAX_LEVEL_HEIGHT - 1 - line) / CELL_SIZE));
}

bool restsOnInnerColumns(Map& map, const Character& a, float y)
{
    const int row = rowBeyondFeet(a, y);
    for (int col = cellIndex(a.x) + 1; col <= cellIndex(a.x + a.width) - 1; ++col)
        if (map_is_solid(map, col, row))
            return true;
    return false;
}

// Where the box's left edge goes to leave the outer column it rests on
// alone, or its own x when it rests on both or neither.
float xOffTheEdge(Map& map, const Character& a, float y)
{
    const int row = rowBeyondFeet(a, y);
    const int left = cellIndex(a.x), right = cellIndex(a.x + a.width);
    const bool underLeft = map_is_solid(map, left, row), underRight = map_is_solid(map, right, row);
    if (underLeft == underRight)
        return a.x;
    return underLeft ? static_cast<float>(CELL_SIZE * (left + 1)) : static_cast<float>(CELL_SIZE * right - a.width - 1);
}

bool strikeState(int state) { return state >= STATE_ATTACK1 && state <= STATE_COMBO2; }

// The actor as its move left it, before the tile check.
struct MovedActor {
    float x, y, xVel, yVel;
    int state, jumpTicks;
};

// The tile check let the move end inside rock: the move is made again from
// where it started, floors and ceilings first, then walls, each axis stopping
// at the first surface it meets. What the check did to the actor's health
// and to the special cells it touched stays done.
int stopAtTheSurface(Character& a, Map& map, const MovedActor& moved)
{
    const float fromX = moved.x - moved.xVel, fromY = moved.y - moved.yVel;
    a.x = fromX;
    a.y = fromY;
    a.xVel = moved.xVel;
    a.yVel = moved.yVel;
    a.jumpTicks = moved.jumpTicks;
    int contact = CONTACT_NONE;

    bool stopped = false;
    a.y = sweepVertically(map, a, fromY, moved.yVel, stopped);
    const bool falling = (moved.yVel > 0) == (GRAVITY > 0);
    // A fall stopped only by rock under an outer column slides off that edge,
    // clear of the rock, and goes on, as the check would let it.
    if (stopped && falling && !restsOnInnerColumns(map, a, a.y)) {
        const float slidX = xOffTheEdge(map, a, a.y);
        if (slidX != a.x && !boxInRock(map, slidX, fromY, a.width, a.height)) {
            a.x = slidX;
            a.y = sweepVertically(map, a, fromY, moved.yVel, stopped);
        }
    }
    if (stopped) {
        const bool towardGravity = falling;
        contact = towardGravity ? CONTACT_FEET : CONTACT_HEAD;
        a.jumpTicks = towardGravity ? 0 : 5;
        a.yVel = 0;
    }
    a.x = sweepHorizontally(map, a, a.x, moved.xVel, stopped);
    if (stopped) {
        if (contact == CONTACT_NONE)
            contact = moved.xVel > 0 ? CONTACT_RIGHT : CONTACT_LEFT;
        a.xVel = 0;
    }
    const float towardGround = GRAVITY > 0 ? 1.0f : -1.0f;
    const bool onGround = boxInRock(map, a.x, a.y + towardGround, a.width, a.height);
    if (contact == CONTACT_FEET || (a.yVel == 0 && onGround))
        a.state = a.xVel != 0 ? STATE_RUN : strikeState(moved.state) ? moved.state : STATE_IDLE;
    else
        a.state = STATE_AIRBORNE;
    // The sweeps stop short of rock; should a box still overlap it, it stays
    // where it was before the move.
    if (boxInRock(map, a.x, a.y, a.width, a.height)) {
        a.x = fromX;
        a.y = fromY;
        a.xVel = 0;
        a.yVel = 0;
    }
    return contact;
}

} // namespace

float feetAfterMoveStoppedByRock(Map& map, const Character& a, float dy)
{
    bool stopped = false;
    return sweepVertically(map, a, a.y, dy, stopped);
}

void hurtPlayer(Character* c) { hurt(c, SFX_HURT); }

// kept: an enemy's touch hurts the hero with the heal sound, as it always
// sounded in this game.
void hurtPlayerP(Player* p) { hurt(p, SFX_HEAL); }

// Every actor moves by its velocity just before its check, so the move that
// led here started at (x - xVel, y - yVel). The check keeps its rules wherever
// they leave the box outside rock; a move that would end inside rock it had
// not entered before stops at the surface it met instead.
int Character::collisionCheck(Map& map)
{
    const MovedActor moved = {x, y, xVel, yVel, state, jumpTicks};
    const bool startedInRock = boxInRock(map, x - xVel, y - yVel, width, height);
    const int result = TileCheck(*this, map).run();
    if (state == STATE_REMOVE || result == CONTACT_END || startedInRock || !boxInRock(map, x, y, width, height))
        return result;
    return stopAtTheSurface(*this, map, moved);
}

namespace {

const float CONTACT_PUSH = 20.0f;
const float CONTACT_BOUNCE = 10.0f;

struct Edges {
    float top, bottom, left, right;
    explicit Edges(const Character& c)
        : top(c.y - c.height), bottom(c.y), left(c.x), right(c.x + c.width)
    {
    }
};

// Both actors are pushed apart sideways, each away from the other.
void pushApart(Character& self, Character& other)
{
    const float away = other.x > self.x ? CONTACT_PUSH : -CONTACT_PUSH;
    other.xVel += away;
    self.xVel -= away;
}

} // namespace

int contactTest(Character& self, Character& other)
{
    const Edges p(self);
    const Edges o(other);
    // A box wider than `self` on both sides does not pass this test.
    const bool overlapsAcross = (o.left >= p.left && o.left < p.right) ||
                                (o.right > p.left && o.right <= p.right);
    const bool overlapsVertically = p.bottom > o.top && p.top < o.bottom;

    if (static_cast<int>(o.bottom - p.top) >= 1 && o.top <= p.top && overlapsAcross) {
        // `other` ends up standing on top of `self`.
        pushApart(self, other);
        other.yVel = GRAVITY > 0 ? -CONTACT_BOUNCE : CONTACT_BOUNCE;
        other.jumpTicks = 5;
        other.y = p.top;
        return GRAVITY > 0 ? CONTACT_HEAD : CONTACT_FEET;
    }
    if (static_cast<int>(p.bottom - o.top) >= 1 && o.bottom > p.bottom && overlapsAcross) {
        // `other` ends up with its top at the feet of `self`.
        pushApart(self, other);
        other.yVel = GRAVITY > 0 ? CONTACT_BOUNCE : -CONTACT_BOUNCE;
        other.jumpTicks = 5;
        other.y = p.bottom + other.height;
        return GRAVITY >= 0 ? CONTACT_FEET : CONTACT_HEAD;
    }
    if (o.right >= p.left && o.left <= p.left && overlapsVertically) {
        other.xVel = -CONTACT_PUSH;
        self.xVel = CONTACT_PUSH;
        return CONTACT_LEFT;
    }
    if (o.left <= p.right && o.right >= p.right && overlapsVertically) {
        other.xVel = CONTACT_PUSH;
        self.xVel = -CONTACT_PUSH;
        return CONTACT_RIGHT;
    }
    return CONTACT_NONE;
}
