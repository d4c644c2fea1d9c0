// The level play loop in the steps the game runs: a level read from its file,
// frames drawn, ticks run, and the level's end.
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "actors/Projectile.h"
#include "app/LevelPlay.h"
#include "enemies/BasicEnemy.h"
#include "level/Map.h"
#include "platform/CloseRequest.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"
#include "stage/MapMaker.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/HeldInput.h"
#include "world/GameState.h"

namespace {

class CountingEnemy : public BasicEnemy {
public:
    int moves = 0;
    CountingEnemy() : BasicEnemy(0, 0, 0)
    {
        health = 100;
        x = 10;
        y = 10;
        width = height = 1;
    }
    void draw() const override {}
    void update(Map&) override {}
    void load() override {}
    void move(Player&) override { ++moves; }
};

// Writes a level file: `columns` hold their cells bottom row first.
void writeLevel(const std::string& file, int width, int height, int startX, int startY,
                const std::vector<std::string>& columns)
{
    std::ofstream out(file);
    out << "[LevelLayout]\n";
    out << "WIDTH = " << columns.size() << "\n";
    out << "MAX_LEVEL_WIDTH = " << width << "\n";
    out << "MAX_LEVEL_HEIGHT = " << height << "\n";
    out << "PLAYER_XSTART = " << startX << "\n";
    out << "PLAYER_YSTART = " << startY << "\n";
    for (size_t i = 0; i < columns.size(); ++i) {
        std::ostringstream keyName;
        keyName << "c" << std::hex << i;
        out << keyName.str() << " = " << columns[i] << "\n";
    }
}

class PlayLevelTest : public ::testing::Test {
protected:
    int savedWidth = 0, savedHeight = 0;

    void SetUp() override
    {
        resetInput();
        g_levType = 0;
        g_levelEdit = 0;
        savedWidth = MAX_LEVEL_WIDTH;
        savedHeight = MAX_LEVEL_HEIGHT;
    }
    void TearDown() override
    {
        // The level reader made db at the level's size: give the other tests
        // the start-up level back.
        MAX_LEVEL_WIDTH = savedWidth;
        MAX_LEVEL_HEIGHT = savedHeight;
        PLAYER_XSTART = 512;
        PLAYER_YSTART = 752;
        if (db)
            destroy_bitmap(db);
        db = create_bitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
        GRAVITY = 2;
        resetInput();
    }
};

// One tick of play as the game runs it: the clock advances 3, 3, 4
// hundredths a tick at 30 ticks a second, and a frame is drawn per tick.
void playTick(GameState& state, Map& map, MapMaker& maker, BITMAP* target, int tick)
{
    beginLevelFrame(state, map);
    drawLevelFrame(state, map, target);
    g_hSecCounter += (tick % 3 == 2) ? 4 : 3;
    runLevelTick(state, map, maker, heldInput());
}

// A level 128 cells wide and 64 high: a floor 20 cells thick, and from
// column 60 to 75 a pit with spikes at its bottom, too deep to jump out of.
TEST_F(PlayLevelTest, HeroRunsFallsOntoSpikesAndDiesWhileTheCameraFollows)
{
    ScopedTempCwd cwd;
    ASSERT_EQ(symlink(repoPath("data").c_str(), "data"), 0);
    const int levelW = 2048, levelH = 1024;
    const int floorTop = levelH - 20 * 16;  // 704
    const int spikesTop = levelH - 2 * 16;  // 992
    std::vector<std::string> columns;
    for (int col = 0; col < 128; ++col) {
        if (col >= 60 && col < 76)
            columns.push_back("_>" + std::string(62, '.'));
        else
            columns.push_back(std::string(20, '_') + std::string(44, '.'));
    }
    writeLevel("pit.lvl", levelW, levelH, 100, floorTop, columns);

    GameState state;
    Map map;
    MapMaker maker;
    startLevel(state, map, maker, "pit.lvl");
    ASSERT_EQ(MAX_LEVEL_WIDTH, levelW);
    ASSERT_EQ(MAX_LEVEL_HEIGHT, levelH);
    ASSERT_EQ(map.layout.size(), 128u);
    ASSERT_FLOAT_EQ(state.player.x, 100);
    ASSERT_FLOAT_EQ(state.player.y, floorTop);
    BITMAP* target = create_bitmap(SCREEN_W, SCREEN_H);

    // Running right along the floor.
    hold(ACTION_RIGHT);
    int tick = 0;
    for (; tick < 30; ++tick)
        playTick(state, map, maker, target, tick);
    EXPECT_GT(state.player.x, 300);
    EXPECT_FLOAT_EQ(state.player.y, floorTop) << "on the floor all along";
    EXPECT_FLOAT_EQ(state.player.health, 100);
    EXPECT_GT(state.cameraY, 0) << "the camera came down to the hero";

    // On into the pit.
    int fellAt = -1;
    for (; tick < 300 && fellAt < 0; ++tick) {
        playTick(state, map, maker, target, tick);
        if (state.player.health < 100)
            fellAt = tick;
    }
    ASSERT_GE(fellAt, 0) << "the hero never hurt itself; it is at " << state.player.x << ", " << state.player.y;
    EXPECT_FLOAT_EQ(state.player.health, 84);
    // At the bottom of the pit: on the spikes, or (falling fast) among them
    // on the tile below.
    EXPECT_GE(state.player.y, spikesTop);
    EXPECT_LE(state.player.y, levelH - 16);
    EXPECT_GE(state.player.x, 60 * 16 - state.player.width);
    EXPECT_LE(state.player.x, 76 * 16);
    EXPECT_GT(state.cameraX, 0) << "the camera followed to the right";
    EXPECT_LE(state.player.x - state.cameraX, SCREEN_W);
    EXPECT_GE(state.player.x, state.cameraX);
    EXPECT_TRUE(levelGoesOn(state));

    // Jumping on the spikes until the hero is dead: the level ends.
    hold(ACTION_JUMP);
    for (; tick < 1000 && levelGoesOn(state); ++tick)
        playTick(state, map, maker, target, tick);
    EXPECT_FALSE(levelGoesOn(state));
    EXPECT_LE(state.player.health, 0);

    // The screen shows the camera's window of the level.
    drawLevelFrame(state, map, target);
    for (int y = 0; y < SCREEN_H; y += 97)
        for (int x = 0; x < SCREEN_W; x += 89)
            ASSERT_EQ(getpixel(target, x, y), getpixel(db, x + state.cameraX, y + state.cameraY)) << x << "," << y;

    hold(ACTION_JUMP, false);
    hold(ACTION_RIGHT, false);
    destroy_bitmap(target);
    endLevel(state);
}

TEST_F(PlayLevelTest, OwedTicksAllRunBeforeTheNextFrame)
{
    GameState state;
    Map map;
    MapMaker maker;
    CountingEnemy* enemy = new CountingEnemy();
    state.enemies.push_back(enemy);
    g_counter = 3;
    runOwedTicks(state, map, maker);
    EXPECT_EQ(enemy->moves, 3);
    EXPECT_EQ(g_counter.load(), 0);
    runOwedTicks(state, map, maker);
    EXPECT_EQ(enemy->moves, 3) << "no tick owed: none runs";
    state.unloadAll();
}

TEST_F(PlayLevelTest, LevelGoesOnUntilEscapeCloseOrNoHealth)
{
    const struct {
        bool escape;
        bool closed; // the window's close button
        float health;
        bool goesOn;
    } cases[] = {
        {false, false, 100, true}, {false, false, 0.5f, true}, {true, false, 100, false},
        {false, true, 100, false}, {false, false, 0, false},   {false, false, -666, false},
    };
    GameState state;
    for (const auto& c : cases) {
        key[KEY_ESC] = c.escape;
        g_closeRequested = c.closed;
        state.player.health = c.health;
        EXPECT_EQ(levelGoesOn(state), c.goesOn)
            << "escape " << c.escape << ", closed " << c.closed << ", health " << c.health;
    }
    g_closeRequested = false;
}

TEST_F(PlayLevelTest, NoLevelBitmapMeansNoFrameButNoCrash)
{
    GameState state;
    Map map;
    BITMAP* target = create_bitmap(SCREEN_W, SCREEN_H);
    clear_to_color(target, makecol(10, 20, 30));
    BITMAP* level = db;
    db = nullptr;
    drawLevelFrame(state, map, target);
    db = level;
    EXPECT_EQ(getpixel(target, 500, 400), makecol(10, 20, 30));
    destroy_bitmap(target);
}

TEST_F(PlayLevelTest, LevelEndEmptiesTheWorld)
{
    GameState state;
    state.enemies.push_back(new CountingEnemy());
    projectiles.push_back(new Projectile(0, 0, 1));
    enem_projectiles.push_back(new Projectile(0, 0, 1));
    endLevel(state);
    EXPECT_TRUE(state.enemies.empty());
    EXPECT_TRUE(projectiles.empty());
    EXPECT_TRUE(enem_projectiles.empty());
}

TEST_F(PlayLevelTest, HeroIsPlacedAtTheLevelsStart)
{
    ScopedTempCwd cwd;
    writeLevel("start.lvl", 3072, 1536, 777, 1200, std::vector<std::string>(192, "___"));
    GameState state;
    Map map;
    MapMaker maker;
    startLevel(state, map, maker, "start.lvl");
    EXPECT_FLOAT_EQ(state.player.x, 777);
    EXPECT_FLOAT_EQ(state.player.y, 1200);
    EXPECT_EQ(map.layout.size(), 192u);
    endLevel(state);
}

TEST_F(PlayLevelTest, TicksOwedBeforeTheLevelStartsAreDropped)
{
    ScopedTempCwd cwd;
    writeLevel("start.lvl", 3072, 1536, 777, 1200, std::vector<std::string>(192, "___"));
    GameState state;
    Map map;
    MapMaker maker;
    g_counter = 900; // half a minute on the level select
    startLevel(state, map, maker, "start.lvl");
    EXPECT_EQ(g_counter.load(), 0);
    EXPECT_EQ(runOwedTicks(state, map, maker), 0);
    EXPECT_FLOAT_EQ(state.player.x, 777) << "the level is where its file starts it";
    g_counter = 2;
    EXPECT_EQ(runOwedTicks(state, map, maker), 2) << "the ticks run are counted for the level's time";
    endLevel(state);
}

TEST_F(PlayLevelTest, OnlyTheVictoryMarkCountsAsAWin)
{
    const struct {
        float health;
        bool won;
    } cases[] = {{100, false}, {0, false}, {-5, false}, {WON_HEALTH, true}};
    GameState state;
    for (const auto& c : cases) {
        state.player.health = c.health;
        EXPECT_EQ(levelWon(state), c.won) << c.health;
    }
}

// The child process that runs the quit finds its working directory through
// the environment, so the parent can look at what it wrote and clean up.
TEST(PlayLevelDeathTest, EmptyLevelNameQuitsWithStatusZeroAfterFreeingTheAudio)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* inherited = getenv("BRASSELWICK_QUIT_TEST_DIR");
    const std::string dir = inherited ? inherited : makeTempDir();
    setenv("BRASSELWICK_QUIT_TEST_DIR", dir.c_str(), 1);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);

    EXPECT_EXIT(game_playLevel(""), ::testing::ExitedWithCode(0), "");

    // Freeing the audio writes the volume settings.
    EXPECT_EQ(access("settings.ini", F_OK), 0);
    ASSERT_EQ(chdir(previous), 0);
    unsetenv("BRASSELWICK_QUIT_TEST_DIR");
    const std::string command = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

} // namespace
