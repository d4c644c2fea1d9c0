// Nothing enters rock: on random layouts, with random keys and gravity
// reversed now and then, no actor whose box starts a tick outside the solid
// cells ends it inside them: the hero through the world's whole tick, and
// each enemy kind through its own move and update.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Playtest.h"
#include "app/Replay.h"
#include "enemies/DiscoBall.h"
#include "enemies/Fish.h"
#include "enemies/MonsterHealth.h"
#include "enemies/Oboeist.h"
#include "enemies/Sparkler.h"
#include "enemies/Spitfire.h"
#include "enemies/Valkyrie.h"
#include "tests/actors_support.h"

using namespace actors_test;

namespace {

const int COLS = 64;
const int ROWS = 40;

// A closed room with floor, ceiling and walls two cells thick, and random
// blocks of tiles, invisible tiles and spikes in it.
Map randomLayout(unsigned seed)
{
    srand(seed);
    std::vector<std::string> rows(ROWS, std::string(COLS, '.'));
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLS; ++c)
            if (r < 2 || r >= ROWS - 2 || c < 2 || c >= COLS - 2)
                rows[r][c] = '_';
    const char solids[] = {'_', '_', 'o', '>'};
    const int blocks = 6 + rand() % 20;
    for (int b = 0; b < blocks; ++b) {
        const int w = 1 + rand() % 8, h = 1 + rand() % 5;
        const int left = 2 + rand() % (COLS - 4 - w), top = 2 + rand() % (ROWS - 4 - h);
        const char cellChar = solids[rand() % 4];
        for (int r = top; r < top + h; ++r)
            for (int c = left; c < left + w; ++c)
                rows[r][c] = cellChar;
    }
    return mapFromRows(rows);
}

bool inRock(Map& map, const Character& a) { return boxInRock(map, a.x, a.y, a.width, a.height); }

// A place where a box of that size is free of rock, or false after many tries.
bool placeFree(Map& map, Character& a)
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        a.x = static_cast<float>(2 * CELL_SIZE + rand() % (MAX_LEVEL_WIDTH - 4 * CELL_SIZE - a.width));
        a.y = static_cast<float>(2 * CELL_SIZE + a.height + rand() % (MAX_LEVEL_HEIGHT - 4 * CELL_SIZE - a.height));
        if (!inRock(map, a))
            return true;
    }
    return false;
}

void deleteShots()
{
    for (Projectile* shot : projectiles)
        delete shot;
    projectiles.clear();
    for (Projectile* shot : enem_projectiles)
        delete shot;
    enem_projectiles.clear();
}

class RockTest : public ::testing::Test {
protected:
    SavedLevelGlobals saved;
    void SetUp() override { resetInput(); }
    void TearDown() override
    {
        deleteShots();
        resetInput();
    }
};

// Keys held for a few ticks at a time, as a player holds them; Left Control
// pressed now and then.
unsigned randomKeys()
{
    const unsigned moves[] = {0, actionBit(ACTION_RIGHT), actionBit(ACTION_LEFT),
                              actionBit(ACTION_RIGHT) | actionBit(ACTION_JUMP),
                              actionBit(ACTION_LEFT) | actionBit(ACTION_JUMP), actionBit(ACTION_JUMP)};
    unsigned keys = moves[rand() % 6];
    if (rand() % 12 == 0)
        keys |= actionBit(ACTION_GRAVITY);
    if (rand() % 8 == 0)
        keys |= actionBit(ACTION_STRIKE);
    return keys;
}

TEST_F(RockTest, TheHeroNeverEndsATickInRock)
{
    int ticksChecked = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("layout seed " + std::to_string(seed));
        Map map = randomLayout(seed);
        GRAVITY = 2;
        GameState world;
        Player& hero = world.player;
        hero.width = 48;
        hero.height = 64;
        ASSERT_TRUE(placeFree(map, hero));
        PLAYER_XSTART = static_cast<int>(hero.x);
        PLAYER_YSTART = static_cast<int>(hero.y);
        hero.health = 1e6f; // the spikes never end the run
        unsigned keys = 0;
        for (int tick = 0; tick < 200; ++tick) {
            if (tick % 6 == 0)
                keys = randomKeys();
            g_hSecCounter = tick * 10 / 3;
            const bool startedFree = !inRock(map, hero);
            const float fromX = hero.x, fromY = hero.y;
            world.update(map, TickInput{keys});
            if (startedFree) {
                ++ticksChecked;
                ASSERT_FALSE(inRock(map, hero))
                    << "tick " << tick << ": from " << fromX << "," << fromY << " to " << hero.x << "," << hero.y
                    << " gravity " << GRAVITY << " keys " << keys;
            }
        }
        world.unloadAll();
        deleteShots();
    }
    EXPECT_GT(ticksChecked, 70000);
}

struct Kind {
    const char* name;
    std::function<BasicEnemy*(float, float)> make;
};

const Kind KINDS[] = {
    {"valkyrie", [](float x, float y) { return new Valkyrie(x, y); }},
    {"oboeist", [](float x, float y) { return new Oboeist(x, y); }},
    {"spitfire", [](float x, float y) { return new Spitfire(x, y); }},
    {"sparkler", [](float x, float y) { return new Sparkler(x, y); }},
    {"fish", [](float x, float y) { return new Fish(x, y); }},
    {"discoball", [](float x, float y) { return new DiscoBall(x, y); }},
    {"monsterhealth", [](float x, float y) { return new MonsterHealth(x, y); }},
};

// Each kind moves by its own rules toward or away from a hero kept a little
// apart from it (so no touch pushes it), now and then kicked into a run or a
// fall of its own, with gravity reversed now and then.
TEST_F(RockTest, NoEnemyEverEndsATickInRock)
{
    for (const Kind& kind : KINDS) {
        int ticksChecked = 0;
        for (unsigned seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE(std::string(kind.name) + ", layout seed " + std::to_string(seed));
            Map map = randomLayout(seed * 7919);
            GRAVITY = 2;
            std::unique_ptr<BasicEnemy> enemy(kind.make(0, 0));
            ASSERT_TRUE(placeFree(map, *enemy));
            Player hero;
            hero.width = 48;
            hero.height = 64;
            for (int tick = 0; tick < 150; ++tick) {
                g_hSecCounter = tick * 10 / 3;
                if (rand() % 40 == 0)
                    GRAVITY = -GRAVITY;
                if (rand() % 15 == 0) {
                    enemy->xVel = static_cast<float>(rand() % 61 - 30);
                    enemy->yVel = static_cast<float>(rand() % 61 - 30);
                    enemy->state = rand() % 2 ? STATE_AIRBORNE : STATE_RUN;
                }
                // The hero stands 120 to 300 pixels off to one side.
                hero.x = enemy->x + (rand() % 2 ? 1 : -1) * static_cast<float>(120 + rand() % 180) ;
                hero.y = enemy->y + static_cast<float>(rand() % 200 - 100);
                g_player_xPos = hero.x;
                g_player_yPos = hero.y;
                const bool startedFree = !inRock(map, *enemy);
                const float fromX = enemy->x, fromY = enemy->y;
                enemy->move(hero);
                enemy->update(map);
                if (enemy->state == STATE_REMOVE)
                    break;
                if (startedFree) {
                    ++ticksChecked;
                    ASSERT_FALSE(inRock(map, *enemy))
                        << "tick " << tick << ": from " << fromX << "," << fromY << " to " << enemy->x << ","
                        << enemy->y << " gravity " << GRAVITY;
                }
                deleteShots();
            }
        }
        EXPECT_GT(ticksChecked, 2000) << kind.name;
    }
}

// Gravity reversed at rock_1's start, then a jump toward the floor: the hero
// bumps into the floor and rises; he once sank into it and left the level
// through its left wall.
TEST_F(RockTest, AJumpIntoTheFloorUpsideDownStaysInTheLevel)
{
    Replay replay;
    std::string error;
    ASSERT_TRUE(replay.load(repoPath("tests/fixtures/rock/reversed_jump.replay"), error)) << error;
    Playtest playtest;
    playtest.traceEvery = 1;
    std::ostringstream out;
    const PlaytestResult result = playtest.run(repoPath("Levels/rock_1.lvl"), replay, out);
    EXPECT_EQ(result.outcome, "ended");
    std::istringstream lines(out.str());
    std::string line;
    int traced = 0;
    while (std::getline(lines, line)) {
        int tick = 0;
        float x = 0, y = 0;
        if (std::sscanf(line.c_str(), "tick %d x %f y %f", &tick, &x, &y) != 3)
            continue;
        ++traced;
        EXPECT_GE(x, 48) << "tick " << tick << ": never left of the start, never sent back to it";
        EXPECT_LE(y, 896) << "tick " << tick << ": never below the floor's top";
    }
    EXPECT_EQ(traced, replay.length());
}

} // namespace
