// Times reading (and writing) level files of 192 and 4096 columns of 96 cells
// and prints milliseconds per 1000 columns; the per-column cost of the large
// level is also given as a ratio to the small one measured in the same run,
// which shows how the cost grows with the column count.
// Needs an X display (Allegro on Linux): run under xvfb-run.
#include <allegro.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main-Allegro.h"
#include "level/Map.h"
#include "stage/MapMaker.h"


namespace {

const int ROWS = 96; // a 1536-pixel-high level

void makeLevel(Map& map, int columns)
{
    const std::string kinds = "____....oo>%em.zxastrn";
    map.layout.assign(columns, std::vector<char>());
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < ROWS; ++r)
            map.layout[c].push_back(r < 3 ? '_' : kinds[(c * 7 + r * 3) % kinds.size()]);
    }
    MAX_LEVEL_WIDTH = columns * CELL_SIZE;
    MAX_LEVEL_HEIGHT = ROWS * CELL_SIZE;
}

// Milliseconds per call of `run`, the best of `repeats` calls (the least
// disturbed by the other work on the machine).
template <typename F>
double bestMilliseconds(int repeats, F run)
{
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best)
            best = took.count();
    }
    return best;
}

struct Result {
    double loadPer1000;
    double savePer1000;
};

Result measure(MapMaker& maker, int columns, int repeats)
{
    Map map;
    makeLevel(map, columns);
    const std::string file = "bench-" + std::to_string(columns) + ".lvl";
    std::remove(file.c_str());
    const double save = bestMilliseconds(repeats, [&] { maker.saveMap(map, file); });
    Map loaded;
    const double load = bestMilliseconds(repeats, [&] { maker.loadMap(file, loaded); });
    if (static_cast<int>(loaded.layout.size()) != columns || loaded.layout[columns - 1].size() != ROWS) {
        std::fprintf(stderr, "level of %d columns did not read back\n", columns);
        std::exit(1);
    }
    std::remove(file.c_str());
    return {load * 1000.0 / columns, save * 1000.0 / columns};
}

} // namespace

int main()
{
    if (!startWindowedAllegro()) {
        std::printf("cannot start Allegro in a 1024 x 768 window (run under Xvfb): %s\n", allegro_error);
        return 1;
    }
    char dir[] = "/tmp/brasselwick-bench-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0)
        return 1;

    // The reader writes one trace line per column to standard output: keep
    // that cost in the figures but send the lines to /dev/null.
    std::fflush(stdout);
    const int results = dup(1);
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;

    MapMaker maker;
    const Result small = measure(maker, 192, 30);
    const Result large = measure(maker, 4096, 5);

    std::fflush(stdout);
    dup2(results, 1);
    std::printf("loadMap   192 columns: %8.3f ms per 1000 columns\n", small.loadPer1000);
    std::printf("loadMap  4096 columns: %8.3f ms per 1000 columns  (%.2f x the 192-column cost per column)\n",
                large.loadPer1000, large.loadPer1000 / small.loadPer1000);
    std::printf("saveMap   192 columns: %8.3f ms per 1000 columns\n", small.savePer1000);
    std::printf("saveMap  4096 columns: %8.3f ms per 1000 columns  (%.2f x the 192-column cost per column)\n",
                large.savePer1000, large.savePer1000 / small.savePer1000);
    std::fflush(stdout);
    rmdir(dir);
    return 0;
}
END_OF_MAIN()
