/*
 * Builds a repeatable crowded view, draws frames of it and times single passes. A caller builds
 * the scene once, then hands drawing calls to the timer and reduces the collected times to a
 * minimum or a lower quartile. The enemies are placed relative to the camera, so they stay in
 * view.
 */
#include "bench/support/BenchScene.h"

#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "enemies/DiscoBall.h"
#include "enemies/Fish.h"
#include "enemies/MonsterHealth.h"
#include "enemies/Oboeist.h"
#include "enemies/Sparkler.h"
#include "enemies/Spitfire.h"
#include "enemies/Valkyrie.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "world/GameState.h"

namespace {

// Half tiles in random shapes; the rest empty, with spikes (4 %), kill blocks
// (2 %), invisible tiles (2 %) and a few health boxes (0.3 %, some ten in view).
void fillMixedLevel(Map& map)
{
    // The fixed seed gives repeated runs the same level, so their times stay comparable.
    srand(12345);
    map.layout.assign(MAX_LEVEL_WIDTH / 16, std::vector<char>(MAX_LEVEL_HEIGHT / 16, '.'));
    for (auto& column : map.layout)
        for (char& cell : column) {
            const int r = rand() % 1000;
            // The thresholds are cumulative: 500 to 539 gives the 40 in 1000 that are spikes, 580
            // to 582 the three health boxes.
            cell = r < 500 ? '_' : r < 540 ? '>' : r < 560 ? '%' : r < 580 ? 'o' : r < 583 ? 'm' : '.';
        }
}

void addTwentyEnemies(GameState& state)
{
    for (int i = 0; i < 20; ++i) {
        const float x = static_cast<float>(state.cameraX + 40 + 48 * i);
        // Rows repeat after seven enemies, from 700 to 820 with the camera at 500.
        const float y = static_cast<float>(state.cameraY + 200 + 20 * (i % 7));
        state.enemies.push_back(enemyOfKind(i, x, y));
    }
}

} // namespace

BasicEnemy* enemyOfKind(int kind, float x, float y)
{
    switch (kind % 7) {
    case 0: return new Valkyrie(x, y);
    case 1: return new Oboeist(x, y);
    case 2: return new Spitfire(x, y);
    case 3: return new Sparkler(x, y);
    case 4: return new Fish(x, y);
    case 5: return new DiscoBall(x, y);
    default: return new MonsterHealth(x, y);
    }
}

void buildMixedScene(GameState& state, Map& map)
{
    fillMixedLevel(map);
    state.cameraX = 1000;
    state.cameraY = 500;
    state.player.x = 1500;
    state.player.y = 900;
    // Must follow the camera assignments, which the enemy positions are computed from.
    addTwentyEnemies(state);
}

void drawOneFrame(GameState& state, Map& map, BITMAP* target)
{
    map.draw(state);
    state.draw();
    blit(db, target, state.cameraX, state.cameraY, 0, 0, SCREEN_W, SCREEN_H);
}

double timeOnePass(const std::function<void()>& pass)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    pass();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double quickest(const std::vector<double>& samples) { return *std::min_element(samples.begin(), samples.end()); }

double lowQuartile(std::vector<double> samples)
{
    // Sorts its own copy, leaving the caller's samples in order; 2000 samples give index 500, and
    // an empty vector is not allowed.
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 4];
}
