// The first-time player of the playtest runner: what it does with the level
// in front of it, seen one tick at a time.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/Character.h"
#include "app/FirstTimePlayer.h"
#include "app/Replay.h"
#include "enemies/BasicEnemy.h"
#include "level/Map.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "world/GameState.h"

namespace {

class StillEnemy : public BasicEnemy {
public:
    StillEnemy(float atX, float feetY) : BasicEnemy(atX, feetY, 0)
    {
        x = atX;
        y = feetY;
        state = STATE_IDLE;
        width = 48;
        height = 64;
    }
    void draw() const override {}
    void update(Map&) override {}
    void load() override {}
    void move(Player&) override {}
};

// A level of 40 columns and 48 rows drawn from the bottom row up: "_" tile,
// ">" spikes, "." empty; the floor is row 0 to 2 unless the case says else.
struct Ground {
    int col;
    int rows;   // how many rows of this column are solid, from the bottom
    char cell;  // what they are
};

class FirstTimePlayerTest : public ::testing::Test {
protected:
    GameState state;
    Map map;

    void SetUp() override
    {
        resetInput();
        MAX_LEVEL_HEIGHT = 768;
        GRAVITY = 2;
        map.layout.assign(40, std::vector<char>(48, '.'));
        for (auto& column : map.layout)
            column[0] = column[1] = column[2] = '_';
        // The hero stands on the floor (row 3) at column 10.
        state.player.x = 160;
        state.player.y = 768 - 48;
        state.player.state = STATE_IDLE;
    }
    void TearDown() override
    {
        for (BasicEnemy* enemy : state.enemies)
            delete enemy;
        state.enemies.clear();
        GRAVITY = 2;
    }
    void shape(const std::vector<Ground>& ground)
    {
        for (const Ground& g : ground)
            for (int row = 0; row < 48; ++row)
                map.layout[g.col][row] = row < g.rows ? g.cell : '.';
    }
};

TEST_F(FirstTimePlayerTest, RunsRightAndJumpsAtWallsGapsAndSpikes)
{
    const struct {
        const char* what;
        std::vector<Ground> ground;
        bool jumps;
    } cases[] = {
        {"flat floor", {}, false},
        {"wall two cells ahead", {{15, 8, '_'}}, true},
        {"wall far ahead", {{25, 8, '_'}}, false},
        {"gap just ahead", {{14, 0, '_'}, {15, 0, '_'}, {16, 0, '_'}}, true},
        {"a step down of one row", {{14, 2, '_'}, {15, 2, '_'}, {16, 2, '_'}}, false},
        {"spikes in the floor ahead", {{14, 3, '>'}}, true},
    };
    for (const auto& c : cases) {
        SetUp();
        shape(c.ground);
        FirstTimePlayer player;
        const unsigned keys = player.keys(state, map);
        EXPECT_TRUE(keys & REPLAY_RIGHT) << c.what;
        EXPECT_EQ((keys & REPLAY_JUMP) != 0, c.jumps) << c.what;
    }
}

TEST_F(FirstTimePlayerTest, HoldsTheJumpForAFullJumpThenLetsGo)
{
    shape({{15, 8, '_'}});
    FirstTimePlayer player;
    ASSERT_TRUE(player.keys(state, map) & REPLAY_JUMP);
    state.player.state = STATE_AIRBORNE;
    int held = 1;
    while (held < 40 && (player.keys(state, map) & REPLAY_JUMP))
        ++held;
    EXPECT_EQ(held, FirstTimePlayer::JUMP_HOLD_TICKS);
}

TEST_F(FirstTimePlayerTest, StrikesWhatStandsInFrontWithAFreshPressEachTime)
{
    state.enemies.push_back(new StillEnemy(state.player.x + 60, state.player.y));
    FirstTimePlayer player;
    std::string presses;
    for (int tick = 0; tick < 6; ++tick)
        presses += (player.keys(state, map) & REPLAY_ATTACK) ? 'Z' : '-';
    EXPECT_EQ(presses, "Z-Z-Z-");

    state.enemies.back()->x = state.player.x + 400;
    FirstTimePlayer farAway;
    EXPECT_FALSE(farAway.keys(state, map) & REPLAY_ATTACK) << "nothing within reach";
    state.enemies.back()->x = state.player.x + 60;
    state.enemies.back()->y = state.player.y - 300;
    FirstTimePlayer overhead;
    EXPECT_FALSE(overhead.keys(state, map) & REPLAY_ATTACK) << "an enemy high above is not in front";
}

// Held against a wall it cannot jump, it tries gravity first, then a run-up.
TEST_F(FirstTimePlayerTest, TriesLeftControlWhenStuckThenARunUp)
{
    shape({{13, 40, '_'}});
    FirstTimePlayer player;
    player.keys(state, map);  // the first tick finds its furthest point
    std::vector<unsigned> keys;
    for (int tick = 1; tick <= 2 * FirstTimePlayer::STUCK_TICKS; ++tick)
        keys.push_back(player.keys(state, map));
    for (int tick = 1; tick < FirstTimePlayer::STUCK_TICKS; ++tick)
        ASSERT_FALSE(keys[tick - 1] & REPLAY_GRAVITY) << "tick " << tick;
    EXPECT_TRUE(keys[FirstTimePlayer::STUCK_TICKS - 1] & REPLAY_GRAVITY);
    EXPECT_FALSE(keys[FirstTimePlayer::STUCK_TICKS] & REPLAY_GRAVITY) << "the key goes up again";
    EXPECT_TRUE(keys[2 * FirstTimePlayer::STUCK_TICKS - 1] & REPLAY_LEFT);
    EXPECT_FALSE(keys[2 * FirstTimePlayer::STUCK_TICKS - 1] & REPLAY_RIGHT);
}

TEST_F(FirstTimePlayerTest, FlipsBackSoonAfterAReversal)
{
    GRAVITY = -2;
    FirstTimePlayer player;
    int tick = 0;
    while (tick < 100 && !(player.keys(state, map) & REPLAY_GRAVITY)) {
        state.player.x += 15;  // headway all along: only the time upside down counts
        ++tick;
    }
    EXPECT_EQ(tick, FirstTimePlayer::REVERSED_TICKS);
}

} // namespace
