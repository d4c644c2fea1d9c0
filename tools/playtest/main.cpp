// brasselwick-playtest: plays levels from replay files through the game's own
// reader, drawing and world update, and prints one outcome line per run.
//
//   brasselwick-playtest [options] LEVEL REPLAY [LEVEL REPLAY ...]
//     --trace N          print the hero's position every N ticks
//     --shot TICK=FILE   save the camera window at TICK (.pcx or .bmp); repeatable
//     --rounds N         play all the given runs N times (soak)
//     --rss              print resident memory after each round
//     --expect OUTCOME   exit with status 1 unless every run ends so ("won", "died", "ended")
//
// Needs an X display, like the game (run it under Xvfb on a server).
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/Playtest.h"
#include "app/main-Allegro.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"


namespace {

struct Options {
    int traceEvery = 0;
    int rounds = 1;
    bool printRss = false;
    std::string expect;
    std::map<int, std::string> screenshots;
    std::vector<std::pair<std::string, std::string>> runs; // level, replay
};

int usage(const char* message)
{
    std::cerr << "brasselwick-playtest: " << message << "\n"
              << "usage: brasselwick-playtest [--trace N] [--shot TICK=FILE] [--rounds N] [--rss]\n"
              << "                            [--expect won|died|ended] LEVEL REPLAY [LEVEL REPLAY ...]\n";
    return 2;
}

bool parseCount(const char* text, int minimum, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (*end != '\0' || number < minimum || number > 1000000000L)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options, std::string& error)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--trace" && hasValue) {
            if (!parseCount(argv[++i], 1, options.traceEvery))
                return error = "--trace needs a positive number", false;
        } else if (arg == "--rounds" && hasValue) {
            if (!parseCount(argv[++i], 1, options.rounds))
                return error = "--rounds needs a positive number", false;
        } else if (arg == "--shot" && hasValue) {
            const std::string value = argv[++i];
            const size_t equals = value.find('=');
            int tick = 0;
            if (equals == std::string::npos || !parseCount(value.substr(0, equals).c_str(), 0, tick))
                return error = "--shot needs TICK=FILE", false;
            options.screenshots[tick] = value.substr(equals + 1);
        } else if (arg == "--rss") {
            options.printRss = true;
        } else if (arg == "--expect" && hasValue) {
            options.expect = argv[++i];
            if (options.expect != "won" && options.expect != "died" && options.expect != "ended")
                return error = "--expect takes won, died or ended", false;
        } else if (!arg.empty() && arg[0] == '-') {
            return error = "unknown option " + arg, false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty() || positional.size() % 2 != 0)
        return error = "give LEVEL REPLAY pairs", false;
    for (size_t i = 0; i < positional.size(); i += 2)
        options.runs.emplace_back(positional[i], positional[i + 1]);
    return true;
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error))
        return usage(error.c_str());

    std::vector<Replay> replays;
    for (const auto& run : options.runs) {
        Replay replay;
        if (!replay.load(run.second, error)) {
            std::cerr << "brasselwick-playtest: " << error << "\n";
            return 2;
        }
        replays.push_back(replay);
    }
    if (!startWindowedAllegro()) {
        std::cerr << "brasselwick-playtest: cannot start Allegro (no X display?): " << allegro_error << "\n";
        return 2;
    }

    Playtest playtest;
    playtest.traceEvery = options.traceEvery;
    playtest.screenshots = options.screenshots;
    bool allAsExpected = true;
    for (int round = 1; round <= options.rounds; ++round) {
        for (size_t i = 0; i < options.runs.size(); ++i) {
            const PlaytestResult result = playtest.run(options.runs[i].first, replays[i], std::cout);
            std::cout << options.runs[i].first << ": " << describe(result) << std::endl;
            if (!options.expect.empty() && result.outcome != options.expect)
                allAsExpected = false;
        }
        if (options.printRss)
            std::cout << "round " << round << " rss_kb " << residentKilobytes() << std::endl;
    }
    destroyRunBitmaps();
    return allAsExpected ? 0 : 1;
}
END_OF_MAIN()
