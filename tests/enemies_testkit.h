#pragma once
// Shared pieces of the enemy tests: hand-built layouts, replaying the rand()
// sequence a seed gives, finding a seed whose draws make a wanted outcome,
// watching the back buffer and the sound effects, and swapping test pictures
// into the image pool.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "actors/Character.h"
#include "actors/Player.h"
#include "actors/Projectile.h"
#include "audio/sound.h"
#include "gfx/ImagePool.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/EffectLog.h"
#include "world/GameState.h"

namespace enemytest {

// The first `count` values rand() gives after srand(seed). Leaves the
// generator seeded with `seed` again, so the code under test sees the same
// sequence from its start.
inline std::vector<int> randSequence(unsigned seed, int count)
{
    srand(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(rand());
    srand(seed);
    return values;
}

// How many of `sequence` the code under test has drawn since the seed: the
// position of the next value it would give (-1 if beyond the sequence).
inline int drawsUsed(const std::vector<int>& sequence)
{
    const int next = rand();
    for (size_t i = 0; i < sequence.size(); ++i)
        if (sequence[i] == next)
            return (int)i;
    return -1;
}

// The first seed from 1 whose first `count` draws satisfy `wanted`.
inline unsigned findSeed(int count, const std::function<bool(const std::vector<int>&)>& wanted)
{
    for (unsigned seed = 1; seed < 200000; ++seed) {
        srand(seed);
        std::vector<int> values;
        for (int i = 0; i < count; ++i)
            values.push_back(rand());
        if (wanted(values)) {
            srand(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed gives the wanted draws";
    return 1;
}

// Whether playing a sound effect draws a random pitch in this build (the
// sound manager picks each play's pitch with rand()); tests that replay the
// sequence across a played sound account for it.
inline bool soundDrawsRand()
{
    srand(99);
    const int first = rand();
    srand(99);
    sound.playSound(0, 255, SCREEN_W / 2);
    return rand() != first;
}

// The effects the enemies play, heard from the first forgetEffects on.
inline EffectLog& enemyEffects()
{
    static EffectLog log;
    return log;
}
inline void forgetEffects()
{
    enemyEffects();
    EffectLog::played().clear();
    for (int i = 0; i < SFX_COUNT; ++i)
        sound.volume[i] = 0;
}
inline bool effectPlayed(int effect) { return enemyEffects().heard(effect); }

// A layout of empty cells only: nothing to land on, nothing to hit.
inline Map openMap()
{
    Map map;
    for (auto& column : map.layout)
        column.assign(1, CELL_EMPTY);
    return map;
}

// A layout whose cells up to `topRow` are tiles: a floor whose top face is at
// y = MAX_LEVEL_HEIGHT - 16 (topRow + 1).
inline Map floorMap(int topRow = 0)
{
    Map map;
    for (auto& column : map.layout)
        column.assign(topRow + 1, CELL_TILE);
    return map;
}
inline float floorTop(int topRow = 0) { return (float)(MAX_LEVEL_HEIGHT - CELL_SIZE * (topRow + 1)); }

// Adds a ceiling of tiles, rows `row` .. `row` + 5, across every column: thick
// enough that nothing in these tests passes through it within one tick.
inline void addCeiling(Map& map, int row)
{
    const int thickness = 6;
    for (auto& column : map.layout) {
        if ((int)column.size() < row + thickness)
            column.resize(row + thickness, CELL_EMPTY);
        for (int r = row; r < row + thickness; ++r)
            column[r] = CELL_TILE;
    }
}
// Bottom face of a ceiling added at `row`.
inline float ceilingBottom(int row) { return (float)(MAX_LEVEL_HEIGHT - CELL_SIZE * row); }

// A hero at (x, y) with a box of its own size, away from any effect of the
// hero's own pictures.
inline void placeHero(Player& hero, float x, float y, int width = 32, int height = 48)
{
    hero.x = x;
    hero.y = y;
    hero.width = width;
    hero.height = height;
    hero.xVel = 0;
    hero.yVel = 0;
    hero.hurtTicks = 0;
    hero.health = 100;
}

// Gives an enemy a box of a known size: wide enough (three cell columns and
// more) for the tile collision to land it on floors.
inline void sizeBox(Character& actor, int width = 48, int height = 48)
{
    actor.width = width;
    actor.height = height;
}

inline void clearEnemyShots()
{
    for (Projectile* shot : enem_projectiles)
        delete shot;
    enem_projectiles.clear();
}

// Back-buffer watching: fill a rectangle with a colour no picture uses, then
// ask whether a draw changed anything in it.
const int SENTINEL_RGB[3] = {8, 200, 40};
inline int sentinel() { return makecol(SENTINEL_RGB[0], SENTINEL_RGB[1], SENTINEL_RGB[2]); }
inline void paintSentinel(int left, int top, int w, int h)
{
    rectfill(db, left, top, left + w - 1, top + h - 1, sentinel());
}
inline bool anythingDrawn(int left, int top, int w, int h)
{
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
            if (getpixel(db, x, y) != sentinel())
                return true;
    return false;
}

// Swaps a picture of the test's own into the pool under `name` for the life
// of the object; the pool's own picture comes back afterwards.
class ScopedPoolImage {
public:
    ScopedPoolImage(const std::string& name_, BITMAP* image) : name(name_)
    {
        auto found = imagePool.images.find(name);
        hadPrevious = found != imagePool.images.end();
        previous = hadPrevious ? found->second : nullptr;
        imagePool.images[name] = image;
        mine = image;
    }
    ~ScopedPoolImage()
    {
        if (hadPrevious)
            imagePool.images[name] = previous;
        else
            imagePool.images.erase(name);
        destroy_bitmap(mine);
    }

private:
    std::string name;
    BITMAP* previous = nullptr;
    BITMAP* mine = nullptr;
    bool hadPrevious = false;
};

// A picture whose four quadrants have different colours, so that each flip
// puts a different colour in the top-left corner.
inline BITMAP* quadrantPicture(int w, int h, const int colours[4])
{
    BITMAP* bmp = create_bitmap(w, h);
    rectfill(bmp, 0, 0, w / 2 - 1, h / 2 - 1, colours[0]);         // top left
    rectfill(bmp, w / 2, 0, w - 1, h / 2 - 1, colours[1]);         // top right
    rectfill(bmp, 0, h / 2, w / 2 - 1, h - 1, colours[2]);         // bottom left
    rectfill(bmp, w / 2, h / 2, w - 1, h - 1, colours[3]);         // bottom right
    return bmp;
}

// The game frees a level's pictures when the level ends; a test program frees
// whatever its enemies loaded when it ends, so leak checkers see a clean exit.
class ReleasePicturesAtExit : public ::testing::Environment {
public:
    void TearDown() override { imagePool.release(); }
};
inline ::testing::Environment* const releasePicturesAtExit =
    ::testing::AddGlobalTestEnvironment(new ReleasePicturesAtExit);

// A fixture that starts every test from normal gravity, an empty enemy shot
// list, silent effects and a zero clock.
class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetInput();
        GRAVITY = 2;
        g_levelEdit = 0;
        clearEnemyShots();
        forgetEffects();
        g_player_xPos = 0;
        g_player_yPos = 0;
    }
    void TearDown() override
    {
        clearEnemyShots();
        GRAVITY = 2;
        resetInput();
    }
};

} // namespace enemytest
