// One logic tick of the world: its order, the damage rules, the removal of
// what died, gravity reversal and the groove meter.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "actors/Character.h"
#include "actors/HitBox.h"
#include "actors/Projectile.h"
#include "audio/sound.h"
#include "enemies/BasicEnemy.h"
#include "level/Map.h"
#include "platform/timer.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/EffectLog.h"
#include "tests/support/HeldInput.h"
#include "world/GameState.h"

namespace {

const int LEVEL_H = 1536;
const float FLOOR_Y = LEVEL_H - 48; // the top of a floor three cells thick

// A stand-in enemy: it counts its moves and updates and touches whatever
// overlaps its box, without pushing anything, so the tests see the world's
// own rules.
class TestEnemy : public BasicEnemy {
public:
    static int destroyed;
    static int movesOfDestroyed; // moves made by the enemies destroyed so far
    int moves = 0;
    int updates = 0;
    bool removeItselfOnMove = false;
    float healthLostOnUpdate = 0; // as spikes take it in the tile collision

    TestEnemy(float x_, float y_, int w, int h) : BasicEnemy(x_, y_, 0)
    {
        x = x_;
        y = y_;
        width = w;
        height = h;
        health = 100;
    }
    ~TestEnemy() override
    {
        ++destroyed;
        movesOfDestroyed += moves;
    }
    void draw() const override {}
    void update(Map&) override
    {
        ++updates;
        health -= healthLostOnUpdate;
    }
    void load() override {}
    void move(Player&) override
    {
        ++moves;
        if (removeItselfOnMove)
            state = STATE_REMOVE;
    }
    int checkCollision(Character& other) override
    {
        const bool across = other.x < x + width && x < other.x + other.width;
        const bool upDown = other.y - other.height < y && y - height < other.y;
        return across && upDown ? CONTACT_LEFT : CONTACT_NONE;
    }
};
int TestEnemy::destroyed = 0;
int TestEnemy::movesOfDestroyed = 0;

Projectile* shotAt(float x, float y)
{
    Projectile* shot = new Projectile(x, y, 0);
    shot->width = 8;
    shot->height = 8;
    shot->xVel = 0;
    return shot;
}

// A level 192 cells wide with a floor three cells thick.
Map floorMap()
{
    Map map;
    map.layout.assign(192, std::vector<char>(96, '.'));
    for (auto& column : map.layout)
        column[0] = column[1] = column[2] = '_';
    return map;
}

class UpdateTest : public ::testing::Test {
protected:
    GameState* state = nullptr;
    Map map = floorMap();

    void SetUp() override
    {
        resetInput();
        MAX_LEVEL_WIDTH = 3072;
        MAX_LEVEL_HEIGHT = LEVEL_H;
        PLAYER_XSTART = 512;
        PLAYER_YSTART = static_cast<int>(FLOOR_Y);
        g_levelEdit = 0;
        state = new GameState();
        Player& p = state->player;
        p.width = 32;
        p.height = 48;
        p.x = 512;
        p.y = FLOOR_Y;
        state->cameraX = 512 + 16 - 512; // the hero at the screen's centre
        state->cameraY = static_cast<int>(FLOOR_Y) - 384;
        TestEnemy::destroyed = 0;
        TestEnemy::movesOfDestroyed = 0;
        clearSoundMarks();
    }
    void TearDown() override
    {
        state->unloadAll();
        delete state;
        g_levelEdit = 0;
        GRAVITY = 2;
        resetInput();
    }

    EffectLog effects;
    void clearSoundMarks() { EffectLog::played().clear(); }
    bool played(int effect) const { return effects.heard(effect); }

    TestEnemy* addEnemy(float x, float y)
    {
        TestEnemy* enemy = new TestEnemy(x, y, 40, 40);
        state->enemies.push_back(enemy);
        return enemy;
    }
};

TEST_F(UpdateTest, PausedMapChangesNothing)
{
    map.paused = true;
    TestEnemy* enemy = addEnemy(900, FLOOR_Y);
    projectiles.push_back(shotAt(905, FLOOR_Y - 10));
    projectiles[0]->xVel = 5;
    enem_projectiles.push_back(shotAt(520, FLOOR_Y - 10));
    state->player.groove = 50;
    state->player.xVel = 6;
    state->player.state = STATE_REMOVE;
    state->cameraX = 0;
    state->resetPlayer = true;
    hold(ACTION_GRAVITY);
    hold(ACTION_RIGHT);
    g_hSecCounter = 500;
    g_player_xPos = -1;

    state->update(map, heldInput());

    EXPECT_EQ(state->player.groove, 50);
    EXPECT_FLOAT_EQ(state->player.x, 512);
    EXPECT_FLOAT_EQ(state->player.xVel, 6);
    EXPECT_EQ(state->player.state, STATE_REMOVE);
    EXPECT_EQ(state->cameraX, 0);
    EXPECT_TRUE(state->resetPlayer);
    EXPECT_FALSE(state->ctrlHeldDown);
    EXPECT_EQ(GRAVITY, 2);
    EXPECT_FLOAT_EQ(g_player_xPos, -1);
    EXPECT_EQ(enemy->moves, 0);
    EXPECT_FLOAT_EQ(enemy->health, 100);
    EXPECT_EQ(projectiles.size(), 1u);
    EXPECT_FLOAT_EQ(projectiles[0]->x, 905);
    EXPECT_EQ(enem_projectiles.size(), 1u);
    EXPECT_EQ(state->nextGrooveChange, 0);
}

// The player's shots and the strike's hit box against one enemy in one tick.
TEST_F(UpdateTest, DamageAndInvulnerability)
{
    const struct {
        const char* what;
        int shots;        // player shots touching the enemy
        bool strike;      // the hero strikes with the enemy inside the hit box
        float health;     // enemy's health before
        int hurtTicks;    // enemy's hurtTicks before
        float healthAfter;
        int hurtTicksAfter;
        bool removed;
    } cases[] = {
        {"one shot", 1, false, 100, 0, 85, 10, false},
        {"two shots in one tick hurt once", 2, false, 100, 0, 85, 10, false},
        {"a shot on a blinking enemy is spent for nothing", 1, false, 100, 3, 100, 3, false},
        {"the strike alone", 0, true, 100, 0, 70, 15, false},
        {"shot first, then the strike finds it blinking", 1, true, 100, 0, 85, 10, false},
        {"the strike on a blinking enemy", 0, true, 100, 4, 100, 4, false},
        {"a fatal shot", 1, false, 15, 0, 0, 10, true},
        {"a fatal strike", 0, true, 30, 0, 0, 15, true},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Player& p = state->player;
        p.facingRight = true;
        if (c.strike) {
            p.state = STATE_ATTACK1;
            p.actionStart = -1; // not yet drawn: the strike goes on
        }
        // The hit box will lie from x + width to x + 2 width: the enemy stands in it.
        TestEnemy* enemy = addEnemy(p.x + p.width + 4, FLOOR_Y);
        enemy->health = c.health;
        enemy->hurtTicks = c.hurtTicks;
        std::vector<Projectile*> shots;
        for (int i = 0; i < c.shots; ++i) {
            shots.push_back(shotAt(enemy->x + 10 + 5 * i, FLOOR_Y - 10));
            projectiles.push_back(shots.back());
        }

        state->update(map, heldInput());

        ASSERT_EQ(state->hitBoxes.size(), c.strike ? 1u : 0u) << c.what;
        if (c.removed) {
            EXPECT_TRUE(state->enemies.empty()) << c.what;
            EXPECT_EQ(TestEnemy::destroyed, 1) << c.what;
        } else {
            ASSERT_EQ(state->enemies.size(), 1u) << c.what;
            EXPECT_FLOAT_EQ(enemy->health, c.healthAfter) << c.what;
            EXPECT_EQ(enemy->hurtTicks, c.hurtTicksAfter) << c.what;
        }
        // Every touching shot was spent; the first is gone at once, the one that
        // slid into its slot is deleted in the next tick.
        if (c.shots == 2) {
            ASSERT_EQ(projectiles.size(), 1u) << c.what;
            EXPECT_EQ(projectiles[0]->state, STATE_REMOVE) << c.what;
            state->update(map, heldInput());
        }
        EXPECT_TRUE(projectiles.empty()) << c.what;
    }
}

TEST_F(UpdateTest, HitBoxLiesBesideTheHeroForTheWholeStrike)
{
    Player& p = state->player;
    for (bool right : {true, false}) {
        p.facingRight = right;
        p.state = STATE_ATTACK1;
        p.actionStart = -1;
        state->update(map, heldInput());
        ASSERT_EQ(state->hitBoxes.size(), 1u);
        HitBox* box = state->hitBoxes[0];
        EXPECT_FLOAT_EQ(box->x, right ? p.x + 32 : p.x - 32);
        EXPECT_FLOAT_EQ(box->y, p.y);
        EXPECT_EQ(box->width, 32);
        EXPECT_EQ(box->height, 48);
        state->update(map, heldInput());
        ASSERT_EQ(state->hitBoxes.size(), 1u);
        EXPECT_EQ(state->hitBoxes[0], box) << "one box per strike";
        p.state = STATE_IDLE;
        state->update(map, heldInput());
        EXPECT_TRUE(state->hitBoxes.empty());
    }
}

TEST_F(UpdateTest, RemovedEnemyLetsTheNextWaitATick)
{
    TestEnemy* first = addEnemy(1500, FLOOR_Y);
    TestEnemy* second = addEnemy(1600, FLOOR_Y);
    TestEnemy* third = addEnemy(1700, FLOOR_Y);
    TestEnemy* dead = addEnemy(1800, FLOOR_Y);
    dead->health = 0; // emptied by something other than a hit: it goes too
    first->removeItselfOnMove = true;
    state->update(map, heldInput());
    ASSERT_EQ(state->enemies.size(), 2u);
    EXPECT_EQ(TestEnemy::destroyed, 2);
    EXPECT_EQ(TestEnemy::movesOfDestroyed, 1) << "the one with no health was not moved";
    EXPECT_EQ(state->enemies[0], second);
    EXPECT_EQ(state->enemies[1], third);
    EXPECT_EQ(second->moves, 0) << "slid into the freed slot: skipped this tick";
    EXPECT_EQ(third->moves, 1);
    EXPECT_EQ(third->updates, 1);
    state->update(map, heldInput());
    EXPECT_EQ(second->moves, 1);
    EXPECT_EQ(third->moves, 2);
    EXPECT_EQ(state->enemies.size(), 2u);
}

// Health emptied in the enemy's own update (spikes) ends it in that tick, as
// a hit would; with no health left it is not tested against the shots either.
TEST_F(UpdateTest, EnemyWhoseOwnUpdateEmptiesItsHealthLeavesUntested)
{
    TestEnemy* spiked = addEnemy(1500, FLOOR_Y);
    spiked->health = 10;
    spiked->healthLostOnUpdate = 16;
    TestEnemy* other = addEnemy(1700, FLOOR_Y);
    Projectile* shot = shotAt(1510, FLOOR_Y - 10);
    projectiles.push_back(shot);
    state->update(map, heldInput());
    ASSERT_EQ(state->enemies.size(), 1u);
    EXPECT_EQ(state->enemies[0], other);
    EXPECT_EQ(TestEnemy::destroyed, 1);
    ASSERT_EQ(projectiles.size(), 1u);
    EXPECT_NE(shot->state, STATE_REMOVE) << "no shot is spent on an enemy with no health";
}

TEST_F(UpdateTest, EditModeHoldsEnemiesStillButTheyStillTakeHits)
{
    g_levelEdit = 1;
    TestEnemy* enemy = addEnemy(1500, FLOOR_Y);
    TestEnemy* doomed = addEnemy(1700, FLOOR_Y);
    doomed->health = 10;
    projectiles.push_back(shotAt(1510, FLOOR_Y - 10));
    projectiles.push_back(shotAt(1710, FLOOR_Y - 10));
    state->update(map, heldInput());
    EXPECT_EQ(enemy->moves, 0);
    EXPECT_EQ(enemy->updates, 0);
    EXPECT_FLOAT_EQ(enemy->health, 85);
    ASSERT_EQ(state->enemies.size(), 1u);
    EXPECT_EQ(TestEnemy::destroyed, 1);
}

TEST_F(UpdateTest, ShotsMarkedForRemovalAreDeletedAndTheRestMove)
{
    Projectile* a = shotAt(1000, 700);
    Projectile* b = shotAt(1100, 700);
    Projectile* c = shotAt(1200, 700);
    a->state = STATE_REMOVE;
    c->xVel = 5;
    enem_projectiles = {a, b, c};
    Projectile* d = shotAt(1300, 700);
    d->xVel = -5;
    projectiles = {d};
    srand(1);
    state->update(map, heldInput());
    ASSERT_EQ(enem_projectiles.size(), 2u);
    EXPECT_EQ(enem_projectiles[0], b);
    EXPECT_FLOAT_EQ(b->x, 1100) << "slid into the freed slot: not moved this tick";
    EXPECT_FLOAT_EQ(c->x, 1205);
    EXPECT_FLOAT_EQ(d->x, 1295);
}

TEST_F(UpdateTest, MissedEnemyShotsWobbleWithThreeDrawsInOrder)
{
    for (unsigned seed : {1u, 7u, 42u, 1234u}) {
        for (Projectile* shot : enem_projectiles)
            delete shot;
        enem_projectiles = {shotAt(1500, 700), shotAt(2000, 600)};
        std::vector<float> expected = {0, 0};
        srand(seed);
        for (int tick = 0; tick < 10; ++tick)
            state->update(map, heldInput());
        // The same draws, made by hand.
        srand(seed);
        for (int tick = 0; tick < 10; ++tick)
            for (float& yVel : expected) {
                if (rand() % 8 <= 2) {
                    const int up = rand() & 1;
                    const int amount = rand() % 3;
                    yVel += up ? -amount : amount;
                }
            }
        ASSERT_EQ(enem_projectiles.size(), 2u);
        EXPECT_FLOAT_EQ(enem_projectiles[0]->yVel, expected[0]) << "seed " << seed;
        EXPECT_FLOAT_EQ(enem_projectiles[1]->yVel, expected[1]) << "seed " << seed;
    }
}

// An enemy that touches the hero by the game's own contact rule and hurts
// him, as every real enemy does, standing still in the air.
class TouchingEnemy : public TestEnemy {
public:
    using TestEnemy::TestEnemy;
    void move(Player& player) override { touchResponse(player); }
    int checkCollision(Character& other) override { return contactTest(*this, other); }
};

// The contact rule puts the hero's top at the feet of an enemy touching him
// from above. Over the floor that would sink him into the rock (and the wall
// check would then carry him off through the ground); in the open air it
// still pushes him down.
TEST_F(UpdateTest, AnEnemyTouchingFromAboveNeverPushesTheHeroIntoTheFloor)
{
    const struct {
        const char* what;
        float heroFeet;
        float heroFeetAfterTheTouch; // before the hero's own move of the tick
    } cases[] = {
        {"standing on the floor", FLOOR_Y, FLOOR_Y},
        {"in the air, room below", FLOOR_Y - 100, FLOOR_Y - 100 + 38},
        {"in the air, the floor just below", FLOOR_Y - 20, FLOOR_Y - 20},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Player& p = state->player;
        p.y = c.heroFeet;
        p.yVel = 0;
        // A 40 x 40 flyer whose feet are 10 px above the hero's, overlapping his left side.
        state->enemies.push_back(new TouchingEnemy(p.x - 12, c.heroFeet - 10, 40, 40));
        state->moveEnemy(*state->enemies[0], map);
        EXPECT_FLOAT_EQ(p.y, c.heroFeetAfterTheTouch) << c.what;
        EXPECT_FALSE(boxInRock(map, p.x, p.y, p.width, p.height)) << c.what;
    }

    // On the floor, ticks of the whole world: the hero stays on the floor
    // where he was, hurt.
    TearDown();
    SetUp();
    Player& p = state->player;
    state->enemies.push_back(new TouchingEnemy(p.x - 12, FLOOR_Y - 10, 40, 40));
    for (int tick = 0; tick < 10; ++tick) {
        state->update(map, heldInput());
        ASSERT_FALSE(boxInRock(map, p.x, p.y, p.width, p.height)) << "tick " << tick;
    }
    EXPECT_FLOAT_EQ(p.y, FLOOR_Y);
    EXPECT_NEAR(p.x, 512, 64);
    EXPECT_LT(p.health, 100);
}

TEST_F(UpdateTest, EnemyShotHurtsTheHeroUnlessBlinking)
{
    const struct {
        const char* what;
        float health;
        int hurtTicks;
        float healthAfter;
        int hurtTicksAfter; // the hero's own tile collision counts down first
        bool removed;       // the hero marked for a restart
    } cases[] = {
        {"hit", 100, 0, 85, 10, false},
        {"blinking", 100, 4, 100, 3, false},
        {"fatal", 10, 0, 0, 10, true},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Player& p = state->player;
        p.health = c.health;
        p.hurtTicks = c.hurtTicks;
        Projectile* shot = shotAt(p.x + p.width - 4, p.y - 20); // across the hero's right edge
        enem_projectiles.push_back(shot);
        state->update(map, heldInput());
        EXPECT_FLOAT_EQ(p.health, c.healthAfter) << c.what;
        EXPECT_EQ(p.hurtTicks, c.hurtTicksAfter) << c.what;
        EXPECT_EQ(p.state == STATE_REMOVE, c.removed) << c.what;
        EXPECT_TRUE(enem_projectiles.empty()) << c.what << ": the touching shot is removed in the same tick";
    }
}

TEST_F(UpdateTest, HeroSentBackToTheStartKeepsItsHealth)
{
    Player& p = state->player;
    p.health = 40;
    p.x = 3072 - 10; // beyond the level's right edge: its tile collision removes it
    p.state = STATE_REMOVE;
    p.xVel = 9;
    p.yVel = -5;
    state->update(map, heldInput());
    EXPECT_FLOAT_EQ(p.x, 512);
    EXPECT_FLOAT_EQ(p.y, FLOOR_Y);
    EXPECT_EQ(p.state, STATE_IDLE);
    EXPECT_FLOAT_EQ(p.xVel, 0);
    EXPECT_FLOAT_EQ(p.yVel, 0);
    EXPECT_FLOAT_EQ(p.health, 40);
}

TEST_F(UpdateTest, ResetRequestGivesAFreshHeroAtTheStart)
{
    Player& p = state->player;
    p.health = 12;
    p.groove = 3;
    p.x = 900;
    state->resetPlayer = true;
    PLAYER_XSTART = 700;
    state->update(map, heldInput());
    EXPECT_FALSE(state->resetPlayer);
    EXPECT_FLOAT_EQ(p.health, 100);
    EXPECT_NEAR(p.x, 700, 16) << "placed at the new start (then one tick of its own)";
}

TEST_F(UpdateTest, PositionIsRecordedBeforeTheHeroMoves)
{
    Player& p = state->player;
    p.xVel = 8;
    p.state = STATE_RUN;
    hold(ACTION_RIGHT);
    state->update(map, heldInput());
    EXPECT_FLOAT_EQ(g_player_xPos, 512);
    EXPECT_FLOAT_EQ(g_player_yPos, FLOOR_Y);
    EXPECT_GT(p.x, 512) << "the hero ran on";
}

TEST_F(UpdateTest, LeftControlHeldReversesGravityOnce)
{
    hold(ACTION_GRAVITY);
    state->update(map, heldInput());
    EXPECT_EQ(GRAVITY, -2);
    EXPECT_EQ(state->player.groove, 96);
    for (int tick = 0; tick < 10; ++tick)
        state->update(map, heldInput());
    EXPECT_EQ(GRAVITY, -2);
    EXPECT_EQ(state->player.groove, 96) << "the clock stood still: no drain";
    hold(ACTION_GRAVITY, false);
    state->update(map, heldInput());
    EXPECT_FALSE(state->ctrlHeldDown);
    hold(ACTION_GRAVITY);
    clearSoundMarks();
    state->update(map, heldInput());
    EXPECT_EQ(GRAVITY, 2);
    EXPECT_EQ(state->player.groove, 96) << "turning back costs nothing";
    EXPECT_TRUE(played(2));
}

TEST_F(UpdateTest, ReversingNeedsTwentyGroove)
{
    const struct {
        int groove;
        int gravityAfter;
        int grooveAfter;
        int effect;
    } cases[] = {
        {20, -2, 16, 2},
        {19, 2, 19, 0},
        {100, -2, 96, 2},
        {0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        state->player.groove = c.groove;
        hold(ACTION_GRAVITY);
        state->update(map, heldInput());
        EXPECT_EQ(GRAVITY, c.gravityAfter) << "groove " << c.groove;
        EXPECT_EQ(state->player.groove, c.grooveAfter) << "groove " << c.groove;
        EXPECT_TRUE(played(c.effect)) << "groove " << c.groove;
        EXPECT_FALSE(played(c.effect == 2 ? 0 : 2)) << "groove " << c.groove;
        EXPECT_TRUE(state->ctrlHeldDown);
    }
}

TEST_F(UpdateTest, F12DoesNothingInTheGame)
{
    key[KEY_F12] = 1;
    hold(ACTION_GRAVITY);
    state->update(map, heldInput());
    EXPECT_EQ(g_levelEdit, 0);
    EXPECT_EQ(GRAVITY, -2) << "Left Control still acts";
}

// The hundredths clock advances 3, 3, 4 between ticks, as it does at 30 ticks a second.
int nextClock(int tick) { return (tick % 3 == 2) ? 4 : 3; }

TEST_F(UpdateTest, GrooveDrainsUpsideDownAndRunningOutRestoresGravityOnce)
{
    GRAVITY = -2;
    state->player.groove = 3;
    std::vector<int> grooves;
    int outOfGroove = 0;
    for (int tick = 0; tick < 12; ++tick) {
        g_hSecCounter += nextClock(tick);
        clearSoundMarks();
        state->update(map, heldInput());
        grooves.push_back(state->player.groove);
        outOfGroove += played(11) ? 1 : 0;
    }
    // Times 3, 6, 10: one point each; the third empties the meter.
    EXPECT_EQ(grooves[0], 2);
    EXPECT_EQ(grooves[1], 1);
    EXPECT_EQ(grooves[2], 0);
    EXPECT_EQ(GRAVITY, 2);
    EXPECT_EQ(outOfGroove, 1);
    // Recharging from then on, at clock 13, 26 and 40.
    EXPECT_EQ(grooves[3], 1);
    EXPECT_EQ(grooves[7], 2);
    EXPECT_EQ(grooves[11], 3);
}

TEST_F(UpdateTest, GrooveRechargesToOneHundredAndNoFurther)
{
    state->player.groove = 97;
    std::vector<int> grooves;
    for (int tick = 0; tick < 30; ++tick) {
        g_hSecCounter += nextClock(tick);
        state->update(map, heldInput());
        grooves.push_back(state->player.groove);
    }
    // Clock 3: +1 (next change after 13); 16: +1 (after 26); 30: +1 -> 100.
    EXPECT_EQ(grooves[0], 98);
    EXPECT_EQ(grooves[3], 98);
    EXPECT_EQ(grooves[4], 99);
    EXPECT_EQ(grooves[7], 99);
    EXPECT_EQ(grooves[8], 100);
    EXPECT_EQ(grooves.back(), 100);
}

TEST_F(UpdateTest, CatchUpTicksAtOneClockTimeDrainOnce)
{
    GRAVITY = -2;
    state->player.groove = 50;
    g_hSecCounter = 100;
    for (int tick = 0; tick < 4; ++tick)
        state->update(map, heldInput());
    EXPECT_EQ(state->player.groove, 49);
}

} // namespace
