// A small level with one start letter of each kind: the enemies appear as the
// view reaches their letters, then the hero hunts them down with strikes and
// shots through the real frame loop until the enemy list is empty, and the
// level's end leaves no actor behind. Spikes that empty an enemy's health
// take it out of the world too.
#include <set>

#include "actors/HitBox.h"
#include "enemies/BasicEnemy.h"
#include "enemies/EnemyFactory.h"
#include "tests/enemies_testkit.h"
#include "tests/support/HeldInput.h"

using namespace enemytest;

namespace {

struct Start {
    char letter;
    int column;
    int row;
};

// Two rows of floor; the walkers stand on it, the fish and the ball float.
const Start STARTS[] = {
    {'z', 70, 2}, {'x', 85, 2}, {'a', 100, 2}, {'s', 115, 2}, {'r', 130, 12}, {'t', 145, 14}, {'n', 160, 2},
};
const int STARTS_COUNT = sizeof STARTS / sizeof STARTS[0];

class EnemyScenarioTest : public EnemyTest {
protected:
    Map map;
    int now = 0;
    int ticks = 0;

    void SetUp() override
    {
        EnemyTest::SetUp();
        for (auto& column : map.layout)
            column.assign(2, CELL_TILE);
        for (const Start& s : STARTS) {
            map.layout[s.column].resize(s.row + 1, CELL_EMPTY);
            map.layout[s.column][s.row] = s.letter;
        }
    }

    void TearDown() override
    {
        hold(ACTION_STRIKE, false);
        EnemyTest::TearDown();
    }

    static float floorTop() { return (float)(MAX_LEVEL_HEIGHT - 2 * CELL_SIZE); }

    // One frame as the level loop runs it: the frame step (which spawns),
    // the level and the actors drawn, then one logic tick with the clock at
    // 30 ticks a second.
    void frame(GameState& world)
    {
        map.bringOnView(world);
        world.beginFrame();
        map.draw(world);
        world.draw();
        const int pattern[3] = {3, 3, 4};
        now += pattern[ticks % 3];
        g_hSecCounter = now;
        world.update(map, heldInput());
        ++ticks;
    }

    // Puts the hero beside `target`, facing it: on the floor beside a walker
    // (a strike), or level with the middle of a floating or jumping enemy (in
    // the air, so the attack key fires a shot).
    void aimAt(Player& hero, const BasicEnemy& target)
    {
        hero.facingRight = true;
        hero.x = target.x - hero.width;
        const bool onFloor = target.y == floorTop();
        hero.y = onFloor ? target.y : target.y - target.height / 2 + hero.height / 2;
        hero.xVel = 0;
        hero.yVel = 0;
    }
};

TEST_F(EnemyScenarioTest, EnemiesAppearAsTheViewReachesThem)
{
    GameState world;
    world.cameraY = MAX_LEVEL_HEIGHT - SCREEN_H;
    for (int cameraX = 0; cameraX <= MAX_LEVEL_WIDTH - SCREEN_W; cameraX += 64) {
        world.cameraX = cameraX;
        map.bringOnView(world);
        map.bringOnView(world); // a second pass over the same view spawns nothing more
        const int lastColumn = (cameraX + SCREEN_W) / CELL_SIZE;
        size_t inView = 0;
        for (const Start& s : STARTS) {
            const bool seen = s.column <= lastColumn;
            inView += seen;
            EXPECT_EQ(map.layout[s.column][s.row], seen ? s.letter - 32 : s.letter)
                << "letter " << s.letter << " camera " << cameraX;
        }
        ASSERT_EQ(world.enemies.size(), inView) << "camera " << cameraX;
    }
    ASSERT_EQ(world.enemies.size(), (size_t)STARTS_COUNT);
    for (int i = 0; i < STARTS_COUNT; ++i) {
        EXPECT_EQ(world.enemies[i]->x, 16.0f * STARTS[i].column) << STARTS[i].letter;
        EXPECT_EQ(world.enemies[i]->y, (float)(MAX_LEVEL_HEIGHT - 16 * STARTS[i].row)) << STARTS[i].letter;
    }
    world.unloadAll();
    EXPECT_TRUE(world.enemies.empty());
}

TEST_F(EnemyScenarioTest, HeroClearsTheLevelWithStrikesAndShots)
{
    srand(2024);
    GameState world;
    Player& hero = world.player;
    hero.x = 200;
    hero.y = floorTop();

    // Walk the view across the level: every enemy appears, and each acts for
    // a while on its own (shots fly, the spitfire jumps, the fish drifts).
    for (int step = 0; step < 40; ++step) {
        hero.x = 200 + step * 64.0f;
        hero.y = floorTop();
        hero.health = 100;
        frame(world);
    }
    ASSERT_EQ(world.enemies.size(), (size_t)STARTS_COUNT);

    bool struck = false, shot = false;
    while (!world.enemies.empty() && ticks < 6000) {
        BasicEnemy* target = world.enemies.front();
        if (!hero.isAttacking())
            aimAt(hero, *target);
        hero.health = 100; // the hunt is about the enemies, not the hero
        hero.groove = 100;
        hold(ACTION_STRIKE, ticks % 2 == 0);
        const int hurtBefore = target->hurtTicks;
        frame(world);
        if (!world.enemies.empty() && world.enemies.front() == target && target->hurtTicks > hurtBefore) {
            struck |= target->hurtTicks == 15;
            shot |= target->hurtTicks == 10;
        }
    }
    hold(ACTION_STRIKE, false);
    EXPECT_TRUE(world.enemies.empty()) << world.enemies.size() << " enemies left after " << ticks << " ticks";
    EXPECT_TRUE(struck) << "some enemy took a strike";
    EXPECT_TRUE(shot) << "some enemy took a shot";

    // The level ends: every list is emptied and its actors freed.
    for (int i = 0; i < 40; ++i)
        frame(world);
    world.unloadAll();
    EXPECT_TRUE(world.enemies.empty());
    EXPECT_TRUE(world.hitBoxes.empty());
    EXPECT_TRUE(projectiles.empty());
    EXPECT_TRUE(enem_projectiles.empty());
}

// Spikes hurt every actor that touches them. An enemy they bring to no health
// leaves the world in that same tick, as one the hero killed does: it must not
// stay behind frozen, drawn and out of reach of every hit.
TEST_F(EnemyScenarioTest, EnemiesThatSpikesEmptyLeaveTheWorld)
{
    // A wall of spikes two cells wide standing on the floor, far from the hero.
    const int spikeColumn = 40;
    for (int col = spikeColumn; col <= spikeColumn + 1; ++col)
        map.layout[col].resize(31, CELL_SPIKES);
    const struct {
        char letter;
        float health;
        bool leaves;
    } cases[] = {
        {START_VALKYRIE, 16, true}, {START_OBOEIST, 16, true},   {START_SPITFIRE, 16, true},
        {START_SPARKLER, 16, true}, {START_FISH, 16, true},      {START_DISCO_BALL, 16, true},
        {START_HEALTH_MONSTER, 16, true}, {START_VALKYRIE, 10, true},
        {START_VALKYRIE, 17, false}, {START_HEALTH_MONSTER, 50.0f / 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("kind ") + c.letter + ", health " + std::to_string(c.health));
        srand(7);
        forgetEffects();
        GameState world;
        world.player.x = 200;
        world.player.y = floorTop();
        // Its box reaches into the spike wall from the left.
        BasicEnemy* enemy = makeEnemy(c.letter, CELL_SIZE * spikeColumn - 4.0f, floorTop());
        ASSERT_NE(enemy, nullptr);
        enemy->health = c.health;
        if (c.letter == START_DISCO_BALL)
            enemy->state = STATE_AIRBORNE; // a hanging ball touches no cell
        world.enemies.push_back(enemy);
        now += 3;
        g_hSecCounter = now;
        world.update(map, heldInput());
        EXPECT_TRUE(effectPlayed(SFX_HURT)) << "the spikes hurt it";
        if (c.leaves) {
            EXPECT_TRUE(world.enemies.empty());
        } else {
            ASSERT_EQ(world.enemies.size(), 1u);
            EXPECT_FLOAT_EQ(world.enemies[0]->health, c.health - 16);
            EXPECT_NE(world.enemies[0]->state, STATE_REMOVE);
        }
        world.unloadAll();
    }
}

} // namespace
