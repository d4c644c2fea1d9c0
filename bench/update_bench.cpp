// One logic tick of the world (GameState::update) with 200 enemies of the
// seven kinds and 500 shots in the lists (400 of the hero's, which every live
// enemy is tested against, and 100 of the enemies'), as a fraction of the
// 33.3 ms a tick may take at 30 ticks a second.
// Run from the repository root (the enemies read their pictures from data/)
// under an X display:
//   scripts/xvfb-run-here build/bench/update_bench
#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "actors/Projectile.h"
#include "app/main-Allegro.h"
#include "bench/support/BenchScene.h"
#include "enemies/BasicEnemy.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"
#include "world/GameState.h"


namespace {

using Clock = std::chrono::steady_clock;

const int ENEMIES = 200;
const int HERO_SHOTS = 400;
const int ENEMY_SHOTS = 100;
const int TICKS_PER_ROUND = 10; // the shots live a second: a round stays well inside it
const int ROUNDS = 40;
const double TICK_MS = 1000.0 / 30.0;

// A level 192 cells wide and 96 high with a floor three cells thick.
void buildLevel(Map& map)
{
    MAX_LEVEL_WIDTH = 3072;
    MAX_LEVEL_HEIGHT = 1536;
    map.layout.assign(192, std::vector<char>(96, '.'));
    for (auto& column : map.layout)
        column[0] = column[1] = column[2] = '_';
}

// The enemies stand along the floor; the shots hang in the air above them,
// where they touch nothing, so every list keeps its length for the round.
void populate(GameState& state)
{
    const float floorTop = static_cast<float>(MAX_LEVEL_HEIGHT - 48);
    state.player.x = 200;
    state.player.y = floorTop;
    state.cameraX = 0;
    state.cameraY = MAX_LEVEL_HEIGHT - SCREEN_H;
    for (int i = 0; i < ENEMIES; ++i)
        state.enemies.push_back(enemyOfKind(i, 400.0f + 13.0f * i, floorTop));
    for (int i = 0; i < HERO_SHOTS; ++i)
        projectiles.push_back(new Projectile(300.0f + 6.5f * i, 500.0f + (i % 5) * 40.0f, 0));
    for (int i = 0; i < ENEMY_SHOTS; ++i)
        enem_projectiles.push_back(new Projectile(400.0f + 25.0f * i, 300.0f, 0));
}

void emptyWorld(GameState& state)
{
    for (BasicEnemy* enemy : state.enemies)
        delete enemy;
    state.enemies.clear();
    for (Projectile* shot : projectiles)
        delete shot;
    projectiles.clear();
    for (Projectile* shot : enem_projectiles)
        delete shot;
    enem_projectiles.clear();
}

} // namespace

int main()
{
    if (!startWindowedAllegro()) {
        std::printf("cannot start Allegro in a 1024 x 768 window (run under Xvfb): %s\n", allegro_error);
        return 1;
    }
    srand(1);

    Map map;
    buildLevel(map);
    std::vector<double> ticks;
    size_t enemiesSeen = 0, shotsSeen = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        GameState state;
        populate(state);
        g_hSecCounter = 0;
        for (int tick = 0; tick < TICKS_PER_ROUND; ++tick) {
            g_hSecCounter += (tick % 3 == 2) ? 4 : 3;
            enemiesSeen += state.enemies.size();
            shotsSeen += projectiles.size() + enem_projectiles.size();
            const Clock::time_point start = Clock::now();
            state.update(map, TickInput{}); // nobody at the keys
            ticks.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        emptyWorld(state);
    }
    std::sort(ticks.begin(), ticks.end());
    const double quickest = ticks.front();
    const double median = ticks[ticks.size() / 2];
    std::printf("lists per tick (mean)   %6.1f enemies, %6.1f shots\n",
                static_cast<double>(enemiesSeen) / ticks.size(), static_cast<double>(shotsSeen) / ticks.size());
    std::printf("one update              %8.3f ms quickest, %8.3f ms median (%zu ticks)\n", quickest, median,
                ticks.size());
    std::printf("share of a 33.3 ms tick %8.4f quickest, %8.4f median\n", quickest / TICK_MS, median / TICK_MS);

    destroyRunBitmaps();
    return 0;
}
END_OF_MAIN()
