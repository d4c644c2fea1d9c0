// The running level's world: its start values, what it draws and in which
// order, and how it is emptied at the level's end.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/HitBox.h"
#include "actors/Projectile.h"
#include "enemies/BasicEnemy.h"
#include "enemies/Valkyrie.h"
#include "gfx/ImagePool.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "world/GameState.h"

namespace {

// Names in the order the draw calls ran. It sits outside the fixture because the actors that write
// it know nothing of the test; SetUp empties it.
std::vector<std::string> drawLog;
// Goes up by one in each logging actor's destructor, which is how a test sees that a list's actors
// were deleted and not just dropped.
int destroyedActors = 0;

// An enemy whose update, load and move do nothing, so a test sees only when it is drawn and when
// it is destroyed.
class LoggingEnemy : public BasicEnemy {
public:
    std::string name;
    // Below zero the enemy logs its name but paints nothing on db.
    int colour = -1;
    explicit LoggingEnemy(const std::string& n) : BasicEnemy(0, 0, 0), name(n) {}
    ~LoggingEnemy() override { ++destroyedActors; }
    void draw() const override
    {
        drawLog.push_back(name);
        if (colour >= 0)
            rectfill(db, 0, 0, 400, 100, colour);
    }
    void update(Map&) override {}
    void load() override {}
    void move(Player&) override {}
};

class LoggingShot : public Projectile {
public:
    std::string name;
    explicit LoggingShot(const std::string& n) : Projectile(0, 0, 0), name(n) {}
    ~LoggingShot() override { ++destroyedActors; }
    void draw() const override { drawLog.push_back(name); }
};

// Has no draw of its own that logs, so a hit box adds no name to drawLog and only its destruction
// counts.
class LoggingHitBox : public HitBox {
public:
    LoggingHitBox() : HitBox(0, 0, 10, 10) {}
    ~LoggingHitBox() override { ++destroyedActors; }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetInput();
        // Fixes the level height that the move to the bottom is measured from: 1536 - 16 = 1520.
        MAX_LEVEL_HEIGHT = 1536;
        drawLog.clear();
        destroyedActors = 0;
    }
    void TearDown() override
    {
        // A test may leave gravity reversed, so the normal value goes back for the next one.
        GRAVITY = 2;
        resetInput();
    }
};

TEST_F(WorldTest, StartsWithNormalGravityAndAStillCamera)
{
    // Values unlike the usual ones go in before the constructor runs: gravity must come out as 2,
    // and the hero must stand at 300, 400, taken from the globals.
    GRAVITY = -2;
    PLAYER_XSTART = 300;
    PLAYER_YSTART = 400;
    GameState state;
    EXPECT_EQ(GRAVITY, 2);
    EXPECT_EQ(state.cameraX, 0);
    EXPECT_EQ(state.cameraY, 0);
    EXPECT_FALSE(state.movePlayerToBottom);
    EXPECT_FALSE(state.resetPlayer);
    EXPECT_FALSE(state.ctrlHeldDown);
    EXPECT_EQ(state.nextGrooveChange, 0);
    EXPECT_TRUE(state.enemies.empty());
    EXPECT_TRUE(state.hitBoxes.empty());
    EXPECT_FLOAT_EQ(state.player.x, 300);
    EXPECT_FLOAT_EQ(state.player.y, 400);
    EXPECT_FLOAT_EQ(state.player.health, 100);
    // TearDown leaves the start position alone, so it is put back here; a failed EXPECT does not
    // end the test before this.
    PLAYER_XSTART = 512;
    PLAYER_YSTART = 752;
}

TEST_F(WorldTest, DrawsEnemiesThenHeroShotsThenEnemyShots)
{
    GameState state;
    state.enemies = {new LoggingEnemy("enemy 1"), new LoggingEnemy("enemy 2")};
    projectiles = {new LoggingShot("hero shot 1"), new LoggingShot("hero shot 2")};
    enem_projectiles = {new LoggingShot("enemy shot")};
    state.hitBoxes = {new LoggingHitBox()};
    state.draw();
    EXPECT_EQ(drawLog, (std::vector<std::string>{"enemy 1", "enemy 2", "hero shot 1", "hero shot 2", "enemy shot"}));
    // The shot lists are globals that outlive state; left full, they would carry these shots into
    // the next test.
    state.unloadAll();
}

TEST_F(WorldTest, EnemiesCoverTheHeroAndItsHud)
{
    GameState state;
    state.player.health = 100;
    state.player.groove = 100;
    clear_to_color(db, makecol(0, 0, 0));
    state.draw();
    const int white = makecol(255, 255, 255);
    EXPECT_EQ(getpixel(db, 4, 9), white) << "the HUD's frame, before any enemy";

    LoggingEnemy* enemy = new LoggingEnemy("cover");
    // The rectangle runs from 0, 0 to 400, 100 and so covers the pixel 4, 9 read before and after.
    enemy->colour = makecol(0, 200, 0);
    state.enemies.push_back(enemy);
    state.draw();
    EXPECT_EQ(getpixel(db, 4, 9), enemy->colour);
    state.unloadAll();
}

TEST_F(WorldTest, MovePlayerToBottomActsOnce)
{
    GameState state;
    state.player.y = 200;
    state.movePlayerToBottom = true;
    state.draw();
    EXPECT_FLOAT_EQ(state.player.y, 200) << "the drawing moves nobody";
    state.beginFrame();
    EXPECT_FLOAT_EQ(state.player.y, 1536 - 16);
    EXPECT_FALSE(state.movePlayerToBottom);
    state.player.y = 700; // where the next update put it
    state.beginFrame();
    EXPECT_FLOAT_EQ(state.player.y, 700);
}

// The frame step restarts the clocks of the hero and of every enemy in the
// list, in one pass before the drawing.
TEST_F(WorldTest, TheFrameStepStampsTheHeroAndTheEnemies)
{
    GameState state;
    Valkyrie* standing = new Valkyrie(100, 600);
    standing->state = STATE_IDLE;
    standing->animStart = 5;
    Valkyrie* running = new Valkyrie(300, 600);
    running->state = STATE_RUN;
    running->animStart = 5;
    state.enemies = {standing, running};
    state.player.state = STATE_ATTACK1;
    state.player.actionStart = -1;
    // A clock value that no actor holds yet: the hero's -1 and the idle enemy's 5 become 321,
    // while the running enemy keeps its 5.
    g_hSecCounter = 321;
    state.beginFrame();
    EXPECT_EQ(state.player.actionStart, 321);
    EXPECT_EQ(standing->animStart, 321);
    EXPECT_EQ(running->animStart, 5);
    state.unloadAll();
}

TEST_F(WorldTest, UnloadAllEmptiesEveryListAndReleasesThePool)
{
    GameState state;
    state.enemies = {new LoggingEnemy("a"), new LoggingEnemy("b")};
    projectiles = {new LoggingShot("c")};
    enem_projectiles = {new LoggingShot("d"), new LoggingShot("e")};
    state.hitBoxes = {new LoggingHitBox()};
    // Marks a group as loaded without loading a picture, so the release shows as the mark going
    // back to 0.
    imagePool.groupLoaded[1] = 1;
    state.player.x = 321;

    state.unloadAll();

    // Two enemies, three shots and one hit box make 6.
    EXPECT_EQ(destroyedActors, 6);
    EXPECT_TRUE(state.enemies.empty());
    EXPECT_TRUE(projectiles.empty());
    EXPECT_TRUE(enem_projectiles.empty());
    EXPECT_TRUE(state.hitBoxes.empty());
    EXPECT_EQ(imagePool.groupLoaded[1], 0) << "the pool was released";
    EXPECT_FLOAT_EQ(state.player.x, 321) << "the hero is not touched";

    state.unloadAll(); // on empty lists: only the release
    EXPECT_EQ(destroyedActors, 6);
}

} // namespace
