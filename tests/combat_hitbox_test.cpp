// The strike's hit box as the level update keeps it: one per strike, beside
// the hero on its facing side, gone on the first tick without a strike.
#include <gtest/gtest.h>

#include "actors/HitBox.h"
#include "tests/actors_support.h"

using namespace actors_test;

namespace {

TEST(StrikeHitBoxTest, OneBoxPerStrikeBesideTheHeroUntilTheComboEnds)
{
    const struct {
        bool facingRight;
        float boxLeft;
    } cases[] = {{true, 248}, {false, 152}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facingRight ? "facing right" : "facing left");
        SavedLevelGlobals saved;
        resetInput();
        Map map = openLevel(40, 30, 2);
        GameState world;
        Player& hero = world.player;
        hero.width = 48;
        hero.height = 64;
        hero.x = 200;
        hero.y = 448;
        hero.facingRight = c.facingRight;

        hold(ACTION_STRIKE);
        g_hSecCounter = 100;
        world.update(map, heldInput());
        ASSERT_EQ(hero.state, STATE_ATTACK1);
        ASSERT_EQ(world.hitBoxes.size(), 1u);
        HitBox* box = world.hitBoxes[0];
        EXPECT_FLOAT_EQ(box->x, c.boxLeft);
        EXPECT_FLOAT_EQ(box->y, 448);
        EXPECT_EQ(box->width, 48);
        EXPECT_EQ(box->height, 64);

        // Through the strike and its combo window the same box stays put.
        int now = 101;
        while (hero.isAttacking() && now < 300) {
            g_hSecCounter = now++;
            hero.beginFrame();
            world.update(map, heldInput());
            if (hero.isAttacking()) {
                ASSERT_EQ(world.hitBoxes.size(), 1u) << "at " << now - 1;
                EXPECT_EQ(world.hitBoxes[0], box);
                EXPECT_FLOAT_EQ(box->x, c.boxLeft);
            }
        }
        EXPECT_EQ(hero.state, STATE_IDLE);
        EXPECT_TRUE(world.hitBoxes.empty()) << "deleted on the first tick without a strike";
        resetInput();
    }
}

TEST(StrikeHitBoxTest, AComboKeepsOneBoxAndTheNextComboGetsANewOne)
{
    SavedLevelGlobals saved;
    resetInput();
    Map map = openLevel(40, 30, 2);
    GameState world;
    Player& hero = world.player;
    hero.width = 48;
    hero.height = 64;
    hero.x = 200;
    hero.y = 448;
    // Strike, second strike in the window (the hero never stops attacking,
    // so one box serves both), then after the combo a fresh strike.
    size_t boxesMade = 0;
    HitBox* last = nullptr;
    for (int now = 100; now <= 300; ++now) {
        hold(ACTION_STRIKE, now == 100 || now == 150 || now == 230);
        g_hSecCounter = now;
        hero.beginFrame();
        world.update(map, heldInput());
        if (!world.hitBoxes.empty() && world.hitBoxes[0] != last) {
            last = world.hitBoxes[0];
            ++boxesMade;
        }
        if (world.hitBoxes.empty())
            last = nullptr;
    }
    EXPECT_EQ(boxesMade, 2u);
    EXPECT_TRUE(world.hitBoxes.empty());
    EXPECT_EQ(hero.state, STATE_IDLE);
}

} // namespace
