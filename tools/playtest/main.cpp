// brasselwick-playtest: plays levels from replay files through the game's own
// reader, drawing and world update, and prints one outcome line per run.
//
//   brasselwick-playtest [options] LEVEL REPLAY [LEVEL REPLAY ...]
//     --trace N          print the hero's position every N ticks
//     --shot TICK=FILE   save the camera window at TICK (.pcx or .bmp); repeatable
//     --rounds N         play all the given runs N times (soak)
//     --rss              print resident memory after each round
//     --draw-every-frame draw every frame as the game does (by default only
//                        the frames saved with --shot are drawn: the world
//                        does not depend on its drawing)
//     --expect OUTCOME   exit with status 1 unless every run ends so ("won", "died", "ended")
//     --seeds A..B       play every run once with each seed from A to B, in
//                        place of the replay's own seed
//
//   brasselwick-playtest --bot [--seeds A..B] [--max-ticks N] LEVEL [LEVEL ...]
//     plays each level as a first-time player would (runs right, jumps at
//     walls and gaps, strikes what is in front, tries Left Control when
//     stuck); it gives up after 30 seconds without headway or N ticks
//     (default 3600, two minutes)
//     --record FILE      write what the first-time player held as a replay
//                        (the last run's, with its seed)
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

// A first-time player gives up after this long without getting further.
const int BOT_GIVE_UP_TICKS = 900;

struct Options {
    int traceEvery = 0;
    bool bot = false;
    std::string recordFile;
    int maxTicks = 3600;
    bool seedsGiven = false;
    int firstSeed = 0;
    int lastSeed = 0;
    int rounds = 1;
    bool printRss = false;
    bool drawEveryFrame = false;
    std::string expect;
    std::map<int, std::string> screenshots;
    std::vector<std::pair<std::string, std::string>> runs; // level, replay ("" for the bot)
};

int usage(const char* message)
{
    std::cerr << "brasselwick-playtest: " << message << "\n"
              << "usage: brasselwick-playtest [--trace N] [--shot TICK=FILE] [--rounds N] [--rss] [--draw-every-frame]\n"
              << "                            [--expect won|died|ended] [--seeds A..B] LEVEL REPLAY [LEVEL REPLAY ...]\n"
              << "       brasselwick-playtest --bot [--seeds A..B] [--max-ticks N] [--record FILE] LEVEL [LEVEL ...]\n";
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

bool parseSeedRange(const std::string& text, Options& options)
{
    const size_t dots = text.find("..");
    if (dots == std::string::npos)
        return false;
    if (!parseCount(text.substr(0, dots).c_str(), 0, options.firstSeed) ||
        !parseCount(text.substr(dots + 2).c_str(), options.firstSeed, options.lastSeed))
        return false;
    options.seedsGiven = true;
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
        } else if (arg == "--seeds" && hasValue) {
            if (!parseSeedRange(argv[++i], options))
                return error = "--seeds needs A..B", false;
        } else if (arg == "--max-ticks" && hasValue) {
            if (!parseCount(argv[++i], 1, options.maxTicks))
                return error = "--max-ticks needs a positive number", false;
        } else if (arg == "--record" && hasValue) {
            options.recordFile = argv[++i];
        } else if (arg == "--bot") {
            options.bot = true;
        } else if (arg == "--rss") {
            options.printRss = true;
        } else if (arg == "--draw-every-frame") {
            options.drawEveryFrame = true;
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
    if (options.bot) {
        if (positional.empty())
            return error = "give the levels for the first-time player", false;
        for (const std::string& level : positional)
            options.runs.emplace_back(level, "");
        return true;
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
        if (!options.bot && !replay.load(run.second, error)) {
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
    playtest.drawEveryFrame = options.drawEveryFrame;
    bool allAsExpected = true;
    for (int round = 1; round <= options.rounds; ++round) {
        for (size_t i = 0; i < options.runs.size(); ++i) {
            const std::string& level = options.runs[i].first;
            const int firstSeed = options.seedsGiven ? options.firstSeed : static_cast<int>(replays[i].seed);
            const int lastSeed = options.seedsGiven ? options.lastSeed : firstSeed;
            for (int seed = firstSeed; seed <= lastSeed; ++seed) {
                PlaytestResult result;
                if (options.bot) {
                    Replay record;
                    result = playtest.runFirstTimePlayer(level, seed, options.maxTicks, BOT_GIVE_UP_TICKS, std::cout,
                                                         &record);
                    if (!options.recordFile.empty())
                        std::ofstream(options.recordFile) << record.format();
                } else {
                    replays[i].seed = seed;
                    result = playtest.run(level, replays[i], std::cout);
                }
                std::cout << level;
                if (options.seedsGiven)
                    std::cout << " seed " << seed;
                std::cout << ": " << describe(result) << std::endl;
                if (!options.expect.empty() && result.outcome != options.expect)
                    allAsExpected = false;
            }
        }
        if (options.printRss)
            std::cout << "round " << round << " rss_kb " << residentKilobytes() << std::endl;
    }
    destroyRunBitmaps();
    return allAsExpected ? 0 : 1;
}
END_OF_MAIN()
