// Times the replay reader on replays of 50,000 to 400,000 runs and prints
// the cost per run of each, with its ratio to the smallest measured in the
// same run: a reader that is linear in the runs keeps the ratio near 1 (the
// reader that added up the whole replay at every line had it grow with the
// length, eight times at 400,000 runs).
#include <chrono>
#include <cstdio>
#include <string>

#include "app/Replay.h"

namespace {

// `runs` lines of alternating keys, so that no two runs merge.
std::string replayText(int runs)
{
    std::string text = "seed 7\n";
    const char* const keys[] = {"R", "R J", "-", "L Z"};
    for (int i = 0; i < runs; ++i)
        text += std::to_string(1 + i % 20) + " " + keys[i % 4] + "\n";
    return text;
}

// Microseconds per run read, the best of `repeats` reads (the least
// disturbed by the other work on the machine).
double bestMicrosecondsPerRun(const std::string& text, int runs, int repeats)
{
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        Replay replay;
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        if (!replay.parse(text, error) || static_cast<int>(replay.runs.size()) != runs) {
            std::fprintf(stderr, "replay_bench: the replay did not read back: %s\n", error.c_str());
            return -1;
        }
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best)
            best = took.count();
    }
    return best / runs;
}

} // namespace

int main()
{
    const int sizes[] = {50000, 100000, 200000, 400000};
    double baseline = 0;
    std::printf("%10s %16s %18s\n", "runs", "us per run", "ratio to 50000");
    for (int runs : sizes) {
        const double perRun = bestMicrosecondsPerRun(replayText(runs), runs, 3);
        if (perRun < 0)
            return 1;
        if (baseline == 0)
            baseline = perRun;
        std::printf("%10d %16.3f %18.2f\n", runs, perRun, perRun / baseline);
    }
    return 0;
}
