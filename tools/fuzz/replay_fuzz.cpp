// libFuzzer target for the playtest runner's replay reader: any bytes are read
// as a replay, and what reads is checked for what the runner relies on:
//   - every run lasts 1 to 1000000 ticks, holds only the eight game keys, and
//     differs in its keys from the run before unless that one is full (equal
//     runs are merged as far as a run may last);
//   - the whole replay lasts at most 10000000 ticks, as many as its runs add
//     up to, and keysAt() gives each run's keys on its ticks;
//   - written out with format(), it reads back to the same replay.
// A refused input must say which line is wrong. No Allegro, no display: the
// reader is plain text work, so the target runs at full speed.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "app/Replay.h"

namespace {

const unsigned ALL_KEYS = REPLAY_LEFT | REPLAY_RIGHT | REPLAY_UP | REPLAY_DOWN | REPLAY_JUMP | REPLAY_ATTACK |
                          REPLAY_GRAVITY | REPLAY_SHIFT;
const long MAX_RUN_TICKS = 1000000;
const long MAX_TOTAL_TICKS = 10000000;

void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "replay reader: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void checkRuns(const Replay& replay)
{
    long total = 0;
    unsigned previousKeys = ~0u;
    bool previousFull = false;
    for (const ReplayRun& run : replay.runs) {
        if (run.ticks < 1 || run.ticks > MAX_RUN_TICKS)
            fail("a run outside 1 to 1000000 ticks", std::to_string(run.ticks));
        if (run.keys & ~ALL_KEYS)
            fail("a run holds keys that are not game keys", std::to_string(run.keys));
        if (run.keys == previousKeys && !previousFull)
            fail("two runs in a row hold the same keys", replay.format());
        previousKeys = run.keys;
        previousFull = run.ticks == MAX_RUN_TICKS;
        total += run.ticks;
    }
    if (total > MAX_TOTAL_TICKS || total != replay.length())
        fail("the length is not the sum of the runs", std::to_string(total));
}

void checkKeysAtRunEdges(const Replay& replay)
{
    int start = 0;
    for (const ReplayRun& run : replay.runs) {
        if (replay.keysAt(start) != run.keys || replay.keysAt(start + run.ticks - 1) != run.keys)
            fail("keysAt disagrees with the runs at tick", std::to_string(start));
        start += run.ticks;
    }
    if (replay.keysAt(start) != 0)
        fail("keys held past the end", std::to_string(start));
}

void checkReadsBack(const Replay& replay)
{
    const std::string text = replay.format();
    Replay again;
    std::string error;
    if (!again.parse(text, error))
        fail("a written replay does not read back", error);
    if (again.seed != replay.seed || again.format() != text)
        fail("a written replay reads back as another", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!replay.parse(text, error)) {
        if (error.rfind("line ", 0) != 0)
            fail("a refusal that does not name the line", error);
        return 0;
    }
    checkRuns(replay);
    checkKeysAtRunEdges(replay);
    checkReadsBack(replay);
    return 0;
}
