#pragma once
// Helpers for the actor tests: hand-made levels drawn as text, the level
// globals put back after each test, a bare actor, and a log of actor sounds.
#include <allegro.h>

#include <map>
#include <string>
#include <vector>

#include "actors/Character.h"
#include "actors/Player.h"
#include "gfx/ImagePool.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/EffectLog.h"
#include "tests/support/HeldInput.h"
#include "world/GameState.h"

namespace actors_test {

// The level globals a test may change, restored when it ends.
class SavedLevelGlobals {
public:
    SavedLevelGlobals()
        : width(MAX_LEVEL_WIDTH), height(MAX_LEVEL_HEIGHT), xStart(PLAYER_XSTART),
          yStart(PLAYER_YSTART), gravity(GRAVITY), playerX(g_player_xPos), playerY(g_player_yPos),
          levelEdit(g_levelEdit), latch(commaHeldDown)
    {
    }
    ~SavedLevelGlobals()
    {
        MAX_LEVEL_WIDTH = width;
        MAX_LEVEL_HEIGHT = height;
        PLAYER_XSTART = xStart;
        PLAYER_YSTART = yStart;
        GRAVITY = gravity;
        g_player_xPos = playerX;
        g_player_yPos = playerY;
        g_levelEdit = levelEdit;
        commaHeldDown = latch;
    }

private:
    int width, height, xStart, yStart, gravity;
    float playerX, playerY;
    int levelEdit;
    bool latch;
};

// A level from text rows, the top row first, one character per cell. Sets
// MAX_LEVEL_WIDTH and MAX_LEVEL_HEIGHT to the size of the drawing.
inline Map mapFromRows(const std::vector<std::string>& rowsTopFirst)
{
    const int rows = static_cast<int>(rowsTopFirst.size());
    const int cols = rows ? static_cast<int>(rowsTopFirst[0].size()) : 0;
    MAX_LEVEL_WIDTH = cols * CELL_SIZE;
    MAX_LEVEL_HEIGHT = rows * CELL_SIZE;
    Map map;
    map.layout.assign(cols, std::vector<char>(rows, CELL_EMPTY));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            map.layout[c][rows - 1 - r] = rowsTopFirst[r][c];
    return map;
}

// An open level `cols` x `rows` with `floorRows` rows of tiles at the bottom.
inline Map openLevel(int cols, int rows, int floorRows)
{
    std::vector<std::string> text(rows, std::string(cols, '.'));
    for (int r = rows - floorRows; r < rows; ++r)
        text[r] = std::string(cols, '_');
    return mapFromRows(text);
}

inline char& cell(Map& map, int col, int row) { return map.layout[col][row]; }

// An actor with nothing of its own: only the shared tile collision.
class Box : public Character {
public:
    Box(float x_, float y_, int w, int h)
    {
        x = x_;
        y = y_;
        width = w;
        height = h;
    }
    void draw() const override {}
    void update(Map&) override {}
};

// Every sound effect played while it lives, in order.
using SoundLog = EffectLog;

// While it lives, `bmp` stands in for the named pictures of the pool and for
// the fallback picture, so drawing tests see a known picture whatever the
// data folder holds.
class ScopedImages {
public:
    ScopedImages(const std::vector<std::string>& names, BITMAP* bmp) : names(names), missing(MISSING_BMP)
    {
        for (const std::string& name : names) {
            auto found = imagePool.images.find(name);
            if (found != imagePool.images.end())
                previous[name] = found->second;
            imagePool.images[name] = bmp;
        }
        MISSING_BMP = bmp;
    }
    ~ScopedImages()
    {
        MISSING_BMP = missing;
        for (const std::string& name : names) {
            auto found = previous.find(name);
            if (found != previous.end())
                imagePool.images[name] = found->second;
            else
                imagePool.images.erase(name);
        }
    }

private:
    std::vector<std::string> names;
    BITMAP* missing;
    std::map<std::string, BITMAP*> previous;
};

// One logic tick of the hero as the level update runs it: position recorded,
// then the hero's own update with the actions held.
inline void playerTick(Player& p, Map& map)
{
    g_player_xPos = p.x;
    g_player_yPos = p.y;
    p.update(map, heldInput());
}

} // namespace actors_test
