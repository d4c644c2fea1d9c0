// One frame of play (the level drawing, the actors and the HUD, and the copy
// of the camera's window) on a view full of mixed cells, half of them tiles,
// with twenty enemies, against a bare 1024 x 768 16-bit blit measured in the
// same run. Goal: a frame costs at most 4 bare blits.
// Run from the repository root (it reads data/) under an X display:
//   scripts/xvfb-run-here build/bench/frame_bench
#include <allegro.h>
#include <jpgalleg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
#include "world/GameState.h"

extern const bool EDIT_TOGGLE_ENABLED = false;

namespace {

using Clock = std::chrono::steady_clock;

// Cuts forty coloured pieces per theme when the pool has none, so the tile
// path is measured even without the level's pictures.
bool ensureTilePieces()
{
    if (imagePool.tilePieces[0][0])
        return true;
    for (int theme = 0; theme < 3; ++theme)
        for (int k = 0; k < 40; ++k) {
            BITMAP* piece = create_bitmap(4, 4);
            clear_to_color(piece, makecol(40 * theme + k, 100, 200 - k));
            putpixel(piece, k % 4, 1, bitmap_mask_color(piece));
            imagePool.tilePieces[k][theme] = piece;
        }
    return false;
}

// Half tiles in random shapes; the rest empty, with spikes (4 %), kill blocks
// (2 %), invisible tiles (2 %) and a few health boxes (0.3 %, some ten in view).
void fillMixedLevel(Map& map)
{
    srand(12345);
    map.layout.assign(MAX_LEVEL_WIDTH / 16, std::vector<char>(MAX_LEVEL_HEIGHT / 16, '.'));
    for (auto& column : map.layout)
        for (char& cell : column) {
            const int r = rand() % 1000;
            cell = r < 500 ? '_' : r < 540 ? '>' : r < 560 ? '%' : r < 580 ? 'o' : r < 583 ? 'm' : '.';
        }
}

void addTwentyEnemies(GameState& state)
{
    for (int i = 0; i < 20; ++i) {
        const float x = static_cast<float>(state.cameraX + 40 + 48 * i);
        const float y = static_cast<float>(state.cameraY + 200 + 20 * (i % 7));
        BasicEnemy* enemy = nullptr;
        switch (i % 7) {
        case 0: enemy = new Valkyrie(x, y); break;
        case 1: enemy = new Oboeist(x, y); break;
        case 2: enemy = new Spitfire(x, y); break;
        case 3: enemy = new Sparkler(x, y); break;
        case 4: enemy = new Fish(x, y); break;
        case 5: enemy = new DiscoBall(x, y); break;
        default: enemy = new MonsterHealth(x, y); break;
        }
        state.enemies.push_back(enemy);
    }
}

// The machine is shared: each pass is timed on its own and the quickest
// passes, the ones nothing else interrupted, are compared.
double timeOnePass(void (*pass)())
{
    const Clock::time_point start = Clock::now();
    pass();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double lowQuartile(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 4];
}

BITMAP* g_target = nullptr;
GameState* g_state = nullptr;
Map* g_map = nullptr;

void bareBlit() { blit(db, g_target, g_state->cameraX, g_state->cameraY, 0, 0, SCREEN_W, SCREEN_H); }

void oneFrame()
{
    g_map->draw(*g_state);
    g_state->draw();
    blit(db, g_target, g_state->cameraX, g_state->cameraY, 0, 0, SCREEN_W, SCREEN_H);
}

} // namespace

int main()
{
    set_color_depth(16);
    if (allegro_init() != 0) {
        std::printf("allegro_init failed (no X display?)\n");
        return 1;
    }
    install_keyboard();
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 1024, 768, 0, 0) != 0) {
        std::printf("no 1024 x 768 mode: %s\n", allegro_error);
        return 1;
    }
    jpgalleg_init();
    MISSING_BMP = create_bitmap(150, 150);
    rectfill(MISSING_BMP, 0, 0, 150, 150, makecol(255, 255, 0));
    db = create_bitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
    g_target = create_bitmap(SCREEN_W, SCREEN_H);

    imagePool.load(6); // the level's own pictures, as the level's editor object loads them
    const bool realPieces = ensureTilePieces();
    g_levType = 0;

    GameState state;
    Map map;
    fillMixedLevel(map);
    state.cameraX = 1000;
    state.cameraY = 500;
    state.player.x = 1500;
    state.player.y = 900;
    addTwentyEnemies(state);
    g_state = &state;
    g_map = &map;

    oneFrame(); // first frame composes the tile sprites
    std::vector<double> blits, frames;
    for (int round = 0; round < 400; ++round) {
        blits.push_back(timeOnePass(bareBlit));
        frames.push_back(timeOnePass(oneFrame));
    }
    const double bestBlit = *std::min_element(blits.begin(), blits.end());
    const double bestFrame = *std::min_element(frames.begin(), frames.end());
    std::printf("tile pieces: %s\n", realPieces ? "from the level's tile sheets" : "made up (pool holds none)");
    std::printf("background: %s\n", imagePool.getImage("bg-r") != MISSING_BMP ? "bg-r" : "fallback picture");
    std::printf("bare 1024 x 768 blit   %8.1f us quickest, %8.1f us lower quartile (400 passes)\n", bestBlit,
                lowQuartile(blits));
    std::printf("one frame              %8.1f us quickest, %8.1f us lower quartile (400 passes)\n", bestFrame,
                lowQuartile(frames));
    std::printf("frame / blit ratio     %8.2f quickest, %8.2f lower quartile (goal: at most 4)\n",
                bestFrame / bestBlit, lowQuartile(frames) / lowQuartile(blits));

    state.unloadAll();
    destroy_bitmap(g_target);
    destroy_bitmap(db);
    destroy_bitmap(MISSING_BMP);
    return 0;
}
END_OF_MAIN()
