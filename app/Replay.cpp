#include "app/Replay.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/WholeFile.h"

namespace {

struct KeyName {
    char letter;
    unsigned bit;
};

const KeyName KEY_NAMES[] = {
    {'L', REPLAY_LEFT}, {'R', REPLAY_RIGHT}, {'U', REPLAY_UP},      {'D', REPLAY_DOWN},
    {'J', REPLAY_JUMP}, {'Z', REPLAY_ATTACK}, {'C', REPLAY_GRAVITY}, {'S', REPLAY_SHIFT},
};

// Bounds far above any real replay (a run of over nine hours, a whole replay
// of over three days) that keep every tick count within an int.
const long MAX_RUN_TICKS = 1000000;
const long MAX_TOTAL_TICKS = 10000000;
// The longest replay file read: ten bytes for each tick of the longest replay
// leaves room for any comments. A larger file is refused unread.
const std::size_t REPLAY_MAX_BYTES = 10 * MAX_TOTAL_TICKS;

// Lower-case letters match too. The cast is needed because toupper is undefined for a negative
// char; bit is left alone when nothing matches.
bool keyBit(char letter, unsigned& bit)
{
    for (const KeyName& name : KEY_NAMES)
        if (name.letter == std::toupper(static_cast<unsigned char>(letter))) {
            bit = name.bit;
            return true;
        }
    return false;
}

std::string withoutComment(const std::string& line) { return line.substr(0, line.find('#')); }

} // namespace

bool Replay::parse(const std::string& text, std::string& error)
{
    seed = 0;
    runs.clear();
    long total = 0; // the ticks so far: length() would count them again at every line
    std::istringstream lines(text);
    std::string line;
    for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
        std::istringstream words(withoutComment(line));
        std::string first;
        if (!(words >> first))
            continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (first == "seed") {
            long value = -1;
            if (!(words >> value) || value < 0 || value > 0xffffffffL) {
                error = where + "seed needs a number from 0 to 4294967295";
                return false;
            }
            seed = static_cast<unsigned>(value);
            continue;
        }
        char* end = nullptr;
        const long ticks = std::strtol(first.c_str(), &end, 10);
        if (*end != '\0' || ticks < 1 || ticks > MAX_RUN_TICKS) {
            error = where + "expected a tick count (1 to 1000000) or \"seed\", found \"" + first + "\"";
            return false;
        }
        unsigned keys = 0;
        std::string word;
        while (words >> word) {
            if (word == "-")
                continue;
            for (char letter : word) {
                unsigned bit = 0;
                if (!keyBit(letter, bit)) {
                    error = where + "unknown key \"" + std::string(1, letter) + "\" (keys: L R U D J Z C S)";
                    return false;
                }
                keys |= bit;
            }
        }
        if (total + ticks > MAX_TOTAL_TICKS) {
            error = where + "the replay is longer than 10000000 ticks";
            return false;
        }
        total += ticks;
        append(static_cast<int>(ticks), keys);
    }
    return true;
}

bool Replay::load(const std::string& path, std::string& error)
{
    std::string text, why;
    switch (readRegularFile(path, REPLAY_MAX_BYTES, text, why)) {
    case FileRead::MISSING: error = "cannot read " + path; return false;
    case FileRead::REFUSED: error = "cannot read " + path + ": " + why; return false;
    case FileRead::READ: break;
    }
    if (!parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string Replay::format() const
{
    std::string text = "seed " + std::to_string(seed) + "\n";
    for (const ReplayRun& run : runs) {
        text += std::to_string(run.ticks);
        if (run.keys == 0)
            text += " -";
        for (const KeyName& name : KEY_NAMES)
            if (run.keys & name.bit)
                text += std::string(" ") + name.letter;
        text += "\n";
    }
    return text;
}

int Replay::length() const
{
    int total = 0;
    for (const ReplayRun& run : runs)
        total += run.ticks;
    return total;
}

// Walks the runs, taking each one's length off the tick. With 15 ticks of R and then 4 of RJ, tick
// 17 becomes 2 in the second run and gives RJ; tick 19 is past the end and gives 0.
unsigned Replay::keysAt(int tick) const
{
    for (const ReplayRun& run : runs) {
        if (tick < run.ticks)
            return run.keys;
        tick -= run.ticks;
    }
    return 0;
}

// A run never grows past the longest run a line may hold, so that every run
// writes out as one line that reads back: equal keys beyond it start a new run.
void Replay::append(int ticks, unsigned keys)
{
    if (ticks <= 0)
        return;
    if (!runs.empty() && runs.back().keys == keys) {
        // If the last run holds 999990 ticks and 25 equal ones arrive, 10 fill it up and the other
        // 15 start a new run.
        const int room = static_cast<int>(MAX_RUN_TICKS) - runs.back().ticks;
        const int merged = ticks < room ? ticks : room;
        runs.back().ticks += merged;
        ticks -= merged;
    }
    while (ticks > 0) {
        const int run = ticks < MAX_RUN_TICKS ? ticks : static_cast<int>(MAX_RUN_TICKS);
        runs.push_back({run, keys});
        ticks -= run;
    }
}
