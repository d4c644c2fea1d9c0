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
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main-Allegro.h"
#include "bench/support/BenchScene.h"
#include "gfx/ImagePool.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "platform/UsageLog.h"
#include "world/GameState.h"


namespace {

const char* const FRAME_KEYS[] = {"CurrLevelDraw1", "CurrLevelDraw2", "CurrLevelDraw3",
                                  "CurrLevelDraw4", "CurrLevelDraw5", "CurrLevelDraw6"};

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
    if (!startWindowedAllegro()) {
        std::printf("cannot start Allegro in a 1024 x 768 window (run under Xvfb): %s\n", allegro_error);
        return 1;
    }
    BITMAP* target = create_bitmap(SCREEN_W, SCREEN_H);

    imagePool.load(6); // the level's own pictures, read from the repository's data/
    g_levType = 0;
    GameState state;
    Map map;
    buildMixedScene(state, map);
    const auto oneFrame = [&] { drawOneFrame(state, map, target); };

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
    destroy_bitmap(target);
    destroyRunBitmaps();
    return 0;
}
END_OF_MAIN()
