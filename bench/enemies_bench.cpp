// Times one logic tick (move, then update) and one drawn frame of each enemy
// kind, 64 enemies at a time on a floor near the hero, and prints
// microseconds per enemy. Each tick is given as a ratio to the bare tile
// collision (the plain enemy's update) and each frame as a ratio to a plain
// draw_sprite of the kind's picture, both measured in the same run.
// Needs an X display (Allegro on Linux): run under xvfb-run.
#include <allegro.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "actors/Player.h"
#include "actors/Projectile.h"
#include "app/main-Allegro.h"
#include "enemies/DiscoBall.h"
#include "enemies/Fish.h"
#include "enemies/MonsterHealth.h"
#include "enemies/Oboeist.h"
#include "enemies/Sparkler.h"
#include "enemies/Spitfire.h"
#include "enemies/Valkyrie.h"
#include "gfx/ImagePool.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"
#include "world/GameState.h"


namespace {

const int COUNT = 64;
const int TICKS = 300;
const int REPEATS = 9;

using Factory = std::function<BasicEnemy*(float, float)>;

struct Kind {
    const char* name;
    Factory make;
    const char* picture;
};

// A floor two cells thick under the whole level.
Map floorMap()
{
    Map map;
    for (auto& column : map.layout)
        column.assign(2, CELL_TILE);
    return map;
}

std::vector<BasicEnemy*> spawn(const Factory& make)
{
    std::vector<BasicEnemy*> enemies;
    const float floor = (float)(MAX_LEVEL_HEIGHT - 2 * CELL_SIZE);
    for (int i = 0; i < COUNT; ++i)
        enemies.push_back(make(1200.0f + 10 * i, floor - (i % 4) * 40));
    return enemies;
}

void release(std::vector<BasicEnemy*>& enemies)
{
    for (BasicEnemy* enemy : enemies)
        delete enemy;
    enemies.clear();
    for (Projectile* shot : enem_projectiles)
        delete shot;
    enem_projectiles.clear();
}

template <typename F>
double bestMicroseconds(F run)
{
    double best = 1e30;
    for (int i = 0; i < REPEATS; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best)
            best = took.count();
    }
    return best;
}

// Microseconds per enemy per tick; `wholeTick` false runs the bare tile
// collision instead of the kind's own move and update.
double tickCost(const Factory& make, bool wholeTick)
{
    return bestMicroseconds([&] {
               srand(1);
               Map map = floorMap();
               Player hero;
               hero.x = 1500;
               hero.y = (float)(MAX_LEVEL_HEIGHT - 2 * CELL_SIZE);
               std::vector<BasicEnemy*> enemies = spawn(make);
               for (int tick = 0; tick < TICKS; ++tick) {
                   g_hSecCounter = tick * 10 / 3;
                   for (BasicEnemy* enemy : enemies) {
                       if (wholeTick) {
                           enemy->move(hero);
                           enemy->update(map);
                       } else {
                           enemy->BasicEnemy::update(map);
                       }
                       // Keep every enemy in play (an exploded ball hangs again)
                       // and the hero alive, so each tick does a full tick's work.
                       if (enemy->state == STATE_REMOVE)
                           enemy->state = STATE_IDLE;
                       hero.health = 100;
                   }
                   for (Projectile* shot : enem_projectiles)
                       delete shot;
                   enem_projectiles.clear();
               }
               release(enemies);
           }) /
           (COUNT * TICKS);
}

// Microseconds per enemy per frame; `ownDraw` false draws `picture` with a
// plain masked draw_sprite instead.
double frameCost(const Factory& make, const char* picture, bool ownDraw)
{
    std::vector<BasicEnemy*> enemies = spawn(make);
    BITMAP* image = imagePool.getImage(picture);
    const double cost = bestMicroseconds([&] {
                            for (int frame = 0; frame < TICKS; ++frame) {
                                g_hSecCounter = frame;
                                for (BasicEnemy* enemy : enemies) {
                                    if (ownDraw)
                                        enemy->draw();
                                    else
                                        draw_sprite(db, image, (int)enemy->x, (int)enemy->y - image->h);
                                }
                            }
                        }) /
                        (COUNT * TICKS);
    release(enemies);
    return cost;
}

} // namespace

int main()
{
    if (!startWindowedAllegro()) {
        std::printf("cannot start Allegro in a 1024 x 768 window (run under Xvfb): %s\n", allegro_error);
        return 1;
    }

    const Kind kinds[] = {
        {"valkyrie", [](float x, float y) { return new Valkyrie(x, y); }, "valkyrie_run0"},
        {"oboeist", [](float x, float y) { return new Oboeist(x, y); }, "oboeist_run0"},
        {"spitfire", [](float x, float y) { return new Spitfire(x, y); }, "spitfire_run0"},
        {"sparkler", [](float x, float y) { return new Sparkler(x, y); }, "sparkler"},
        {"fish", [](float x, float y) { return new Fish(x, y); }, "fish_run0"},
        {"discoball", [](float x, float y) { return new DiscoBall(x, y); }, "discoball"},
        {"monsterhealth", [](float x, float y) { return new MonsterHealth(x, y); }, "monsterhealth_run0"},
    };
    std::printf("%-14s %12s %12s %8s %12s %12s %8s\n", "kind", "tick us", "collision", "ratio", "draw us",
                "sprite us", "ratio");
    for (const Kind& kind : kinds) {
        const double tick = tickCost(kind.make, true);
        const double collision = tickCost(kind.make, false);
        const double draw = frameCost(kind.make, kind.picture, true);
        const double blitOnly = frameCost(kind.make, kind.picture, false);
        std::printf("%-14s %12.3f %12.3f %8.2f %12.3f %12.3f %8.2f\n", kind.name, tick, collision,
                    tick / collision, draw, blitOnly, draw / blitOnly);
    }
    imagePool.release();
    destroyRunBitmaps();
    return 0;
}
END_OF_MAIN()
