// What the usage counters cost a frame: the six counts of one level drawing
// ("CurrLevelDraw1" to "CurrLevelDraw6", each a read and a write of
// "log.txt") against one whole frame of play measured in the same run (the
// level drawing, which includes those six counts, the actors and the copy of
// the camera's window), on the frame benchmark's view of mixed cells with
// twenty enemies. Also shows the six bare Allegro read-add-write sequences,
// so the cost of checking that "log.txt" is a counters file shows as well.
// Run from the repository root (it reads data/) under an X display:
//   scripts/xvfb-run-here build/bench/usagelog_bench [folder]
// "log.txt" goes to a fresh scratch folder inside `folder` (default /tmp);
// the cost is mostly the file system's, so try /dev/shm for a memory one.
#include <allegro.h>
#include <jpgalleg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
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

const char* const FRAME_KEYS[] = {"CurrLevelDraw1", "CurrLevelDraw2", "CurrLevelDraw3",
                                  "CurrLevelDraw4", "CurrLevelDraw5", "CurrLevelDraw6"};

// Half tiles in random shapes; the rest empty, with spikes, kill blocks,
// invisible tiles and health boxes here and there.
void fillMixedLevel(Map& map)
{
    srand(12345);
    map.layout.assign(MAX_LEVEL_WIDTH / 16, std::vector<char>(MAX_LEVEL_HEIGHT / 16, '.'));
    for (auto& column : map.layout)
        for (char& cell : column) {
            const int r = rand() % 100;
            cell = r < 50 ? '_' : r < 54 ? '>' : r < 57 ? '%' : r < 59 ? 'o' : r < 61 ? 'm' : '.';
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

BITMAP* g_target = nullptr;
GameState* g_state = nullptr;
Map* g_map = nullptr;

void oneFrame()
{
    g_map->draw(*g_state);
    g_state->draw();
    blit(db, g_target, g_state->cameraX, g_state->cameraY, 0, 0, SCREEN_W, SCREEN_H);
}

void sixCounts()
{
    for (const char* key : FRAME_KEYS)
        countUsage(key);
}

// The read-add-write through Allegro's configuration routines alone.
void sixBareAllegroCounts()
{
    for (const char* key : FRAME_KEYS) {
        set_config_file("log.txt");
        set_config_int("Counters", key, get_config_int("Counters", key, 0) + 1);
        set_config_file("");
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

double quickest(const std::vector<double>& samples) { return *std::min_element(samples.begin(), samples.end()); }

// A "log.txt" as a long game leaves it: every key of the game, large counts.
void writeFullLog()
{
    const char* keys[] = {"10leavingMenu",     "205playLevelHasNoName", "20playLevel",       "21playLevelLoaded",
                          "210playLevelClick", "211playLevelClick",     "212playLevelClick", "213playLevelClick",
                          "214playLevelClick", "30exitingPlayLevel"};
    FILE* log = std::fopen("log.txt", "w");
    std::fprintf(log, "[Counters]\n");
    for (const char* key : keys)
        std::fprintf(log, "%s = %d\n", key, 123);
    for (const char* key : FRAME_KEYS)
        std::fprintf(log, "%s = %d\n", key, 4567890);
    std::fclose(log);
}

} // namespace

int main(int argc, char** argv)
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

    imagePool.load(6); // the level's own pictures, read from the repository's data/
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

    // The counters go to a scratch folder, as a player's "log.txt" would.
    std::string pattern = std::string(argc > 1 ? argv[1] : "/tmp") + "/brasselwick-usagelog-bench-XXXXXX";
    std::vector<char> scratch(pattern.begin(), pattern.end());
    scratch.push_back('\0');
    if (!mkdtemp(scratch.data()) || chdir(scratch.data()) != 0) {
        std::printf("no scratch folder in %s\n", argc > 1 ? argv[1] : "/tmp");
        return 1;
    }
    std::printf("log.txt in %s\n", scratch.data());
    writeFullLog();

    oneFrame(); // the first frame composes the tile sprites
    std::vector<double> frames, counts, bare;
    for (int round = 0; round < 400; ++round) {
        frames.push_back(timeOnePass(oneFrame));
        counts.push_back(timeOnePass(sixCounts));
        bare.push_back(timeOnePass(sixBareAllegroCounts));
    }

    std::printf("background: %s\n", imagePool.getImage("bg-r") != MISSING_BMP ? "bg-r" : "fallback picture");
    std::printf("one frame (with its six counts) %8.1f us quickest, %8.1f us lower quartile (400 passes)\n",
                quickest(frames), lowQuartile(frames));
    std::printf("six counts                      %8.1f us quickest, %8.1f us lower quartile\n", quickest(counts),
                lowQuartile(counts));
    std::printf("six bare Allegro increments     %8.1f us quickest, %8.1f us lower quartile\n", quickest(bare),
                lowQuartile(bare));
    std::printf("counts / frame                  %8.2f quickest, %8.2f lower quartile\n",
                quickest(counts) / quickest(frames), lowQuartile(counts) / lowQuartile(frames));
    std::printf("counts / bare Allegro           %8.2f quickest, %8.2f lower quartile\n",
                quickest(counts) / quickest(bare), lowQuartile(counts) / lowQuartile(bare));

    unlink("log.txt");
    rmdir(scratch.data());
    state.unloadAll();
    destroy_bitmap(g_target);
    destroy_bitmap(db);
    destroy_bitmap(MISSING_BMP);
    return 0;
}
END_OF_MAIN()
