// What the usage counters cost a frame, on "log.txt" in a scratch folder of
// the disk the player would use, each figure against a baseline measured in
// the same run:
// - the six counts of one level drawing ("CurrLevelDraw1" to "CurrLevelDraw6")
//   against one bare 1024 x 768 16-bit blit of the back buffer;
// - one whole frame of play with its six counts against the same frame
//   without them, on the frame benchmark's view of mixed cells and twenty
//   enemies, the two kinds of frame taken in turn (the benchmark is linked
//   with every call of countUsage going through a switch of its own, so the
//   counts can be left out);
// - what a second of play at that frame rate asks of the disk: how often
//   "log.txt" was replaced whole, and the bytes the kernel counted as sent
//   toward the disk (write_bytes of /proc/self/io: a page dirtied again is
//   not counted again until the system has written it back).
// Also shows the six bare Allegro read-add-write sequences the counts
// replace. Run from the repository root (it reads data/) under an X display:
//   scripts/xvfb-run-here build/bench/usagelog_bench [folder]
// "log.txt" goes to a fresh scratch folder inside `folder` (default /tmp,
// an ordinary disk here); try /dev/shm for a memory one.
#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/main-Allegro.h"
#include "bench/support/BenchScene.h"
#include "gfx/ImagePool.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "platform/UsageLog.h"
#include "world/GameState.h"


// The linker sends every call of countUsage here (see bench/CMakeLists.txt).
bool g_countingOn = true;
extern "C" bool __real__Z10countUsagePKc(const char* key);
extern "C" bool __wrap__Z10countUsagePKc(const char* key)
{
    return g_countingOn ? __real__Z10countUsagePKc(key) : false;
}

namespace {

const char* const FRAME_KEYS[] = {"CurrLevelDraw1", "CurrLevelDraw2", "CurrLevelDraw3",
                                  "CurrLevelDraw4", "CurrLevelDraw5", "CurrLevelDraw6"};

void sixCounts()
{
    for (const char* key : FRAME_KEYS)
        countUsage(key);
}

// The read-add-write through Allegro's configuration routines alone, as
// every count did before (a file of its own, so the counts' file keeps its
// numbers' widths).
void sixBareAllegroCounts()
{
    for (const char* key : FRAME_KEYS) {
        set_config_file("allegro.txt");
        set_config_int("Counters", key, get_config_int("Counters", key, 0) + 1);
        set_config_file("");
    }
}

// A "log.txt" as a long game leaves it: every key of the game, large counts.
void writeFullLog(const char* name)
{
    const char* keys[] = {"10leavingMenu",     "205playLevelHasNoName", "20playLevel",       "21playLevelLoaded",
                          "210playLevelClick", "211playLevelClick",     "212playLevelClick", "213playLevelClick",
                          "214playLevelClick", "30exitingPlayLevel"};
    FILE* log = std::fopen(name, "w");
    std::fprintf(log, "[Counters]\n");
    for (const char* key : keys)
        std::fprintf(log, "%s = %d\n", key, 123);
    for (const char* key : FRAME_KEYS)
        std::fprintf(log, "%s = %d\n", key, 4567890);
    std::fclose(log);
}

// The bytes this process has had the kernel send toward the disk so far.
long long writeBytesSoFar()
{
    FILE* io = std::fopen("/proc/self/io", "r");
    if (!io)
        return -1;
    char line[128];
    long long bytes = -1;
    while (std::fgets(line, sizeof line, io))
        if (std::sscanf(line, "write_bytes: %lld", &bytes) == 1)
            break;
    std::fclose(io);
    return bytes;
}

ino_t logInode()
{
    struct stat info;
    return stat("log.txt", &info) == 0 ? info.st_ino : 0;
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
    const auto bareBlit = [&] { blit(db, target, state.cameraX, state.cameraY, 0, 0, SCREEN_W, SCREEN_H); };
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
    writeFullLog("log.txt");
    writeFullLog("allegro.txt");

    oneFrame(); // the first frame composes the tile sprites
    // Frames with and without counts alternate, each after a bare blit, so
    // both see the same caches and the same moments of a shared machine.
    const auto frameWithoutCounts = [&] {
        g_countingOn = false;
        oneFrame();
        g_countingOn = true;
    };
    std::vector<double> blits, frames, framesWithout, counts, bare;
    for (int round = 0; round < 400; ++round) {
        blits.push_back(timeOnePass(bareBlit));
        frames.push_back(timeOnePass(oneFrame));
        counts.push_back(timeOnePass(sixCounts));
        bare.push_back(timeOnePass(sixBareAllegroCounts));
        blits.push_back(timeOnePass(bareBlit));
        framesWithout.push_back(timeOnePass(frameWithoutCounts));
    }

    // A second of play at the measured frame rate, six counts a frame.
    const int framesPerSecond = static_cast<int>(1e6 / lowQuartile(frames));
    int replaced = 0;
    const long long bytesBefore = writeBytesSoFar();
    for (int i = 0; i < framesPerSecond; ++i) {
        const ino_t before = logInode();
        sixCounts();
        replaced += logInode() != before ? 1 : 0;
    }
    const long long bytesSent = writeBytesSoFar() - bytesBefore;

    std::printf("background: %s\n", imagePool.getImage("bg-r") != MISSING_BMP ? "bg-r" : "fallback picture");
    std::printf("bare 1024 x 768 blit             %8.1f us quickest, %8.1f us lower quartile (800 passes)\n",
                quickest(blits), lowQuartile(blits));
    std::printf("six counts                       %8.1f us quickest, %8.1f us lower quartile\n", quickest(counts),
                lowQuartile(counts));
    std::printf("six bare Allegro increments      %8.1f us quickest, %8.1f us lower quartile\n", quickest(bare),
                lowQuartile(bare));
    std::printf("one frame, counts on             %8.1f us quickest, %8.1f us lower quartile\n", quickest(frames),
                lowQuartile(frames));
    std::printf("one frame without counts         %8.1f us quickest, %8.1f us lower quartile\n",
                quickest(framesWithout), lowQuartile(framesWithout));
    std::printf("six counts / bare blit           %8.2f quickest, %8.2f lower quartile (goal: at most 1)\n",
                quickest(counts) / quickest(blits), lowQuartile(counts) / lowQuartile(blits));
    std::printf("six bare Allegro / bare blit     %8.2f quickest, %8.2f lower quartile\n",
                quickest(bare) / quickest(blits), lowQuartile(bare) / lowQuartile(blits));
    std::printf("frame rate, counts on / off     %8.2f quickest, %8.2f lower quartile (goal: 1)\n",
                quickest(framesWithout) / quickest(frames), lowQuartile(framesWithout) / lowQuartile(frames));
    std::printf("one second of play (%d frames): log.txt replaced %d times, %lld bytes toward the disk\n",
                framesPerSecond, replaced, bytesSent);

    std::remove("log.txt");
    std::remove("allegro.txt");
    rmdir(scratch.data());
    state.unloadAll();
    destroy_bitmap(target);
    destroyRunBitmaps();
    return 0;
}
END_OF_MAIN()
