// libFuzzer target for "log.txt" as the usage counts read and write it: the
// first byte of an input picks one of the game's counting points, the rest is
// written as log.txt, and the game counts that point twice (the second count
// finds the file it kept open and wrote itself). After each count the file
// must hold byte for byte what Allegro's own reading, adding one and writing
// of a copy gives; a count the game skips (a file that is not a counters
// file) must leave the file exactly as it was. The harness rewrites the file
// between inputs, as another program would, so the counts' check for changes
// made by someone else is exercised on every input.
// Allegro starts without a display (its configuration routines need none).
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/UsageLog.h"
#include "tools/fuzz/FuzzInputs.h"

namespace {

const char* const ORACLE_FILE = "oracle.txt";

// Counting points of the game, short and long, with digits first as most are.
const char* const KEYS[] = {"10leavingMenu", "20playLevel", "21playLevelLoaded", "210playLevelClick",
                            "30exitingPlayLevel", "CurrLevelDraw1", "a", "Counters"};
const size_t KEY_COUNT = sizeof KEYS / sizeof KEYS[0];

void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "usage counts: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::string fileBytes(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const char* name, const std::string& bytes)
{
    if (!writeInputFile(name, bytes.data(), bytes.size()))
        std::abort();
}

// What Allegro's own routines leave in `file` for one count of `key`; past
// the largest int the count wraps round, as the game's int did.
void countWithAllegro(const char* file, const char* key)
{
    set_config_file(file);
    const unsigned count = static_cast<unsigned>(get_config_int(USAGE_SECTION, key, 0));
    set_config_int(USAGE_SECTION, key, static_cast<int>(count + 1u));
    set_config_file("");
}

// One count, checked against Allegro's or against the file left alone.
void countAndCheck(const char* key, int countNo)
{
    const std::string before = fileBytes(USAGE_LOG);
    const bool counted = countUsage(key);
    const std::string after = fileBytes(USAGE_LOG);
    const std::string what = "count " + std::to_string(countNo) + " of \"" + key + "\" in:\n" + before;
    if (!counted) {
        if (after != before)
            fail("a skipped count changed the file", what + "\n-- now:\n" + after);
        return;
    }
    // A file the game counted in holds none of the bytes Allegro's reader
    // hangs on, so Allegro may read the copy.
    writeBytes(ORACLE_FILE, before);
    countWithAllegro(ORACLE_FILE, key);
    const std::string expected = fileBytes(ORACLE_FILE);
    if (after != expected)
        fail("a count left other bytes than Allegro would", what + "\n-- game:\n" + after + "\n-- Allegro:\n" + expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    makeInputPathsAbsolute(*argc, *argv);
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterScratchDir("brasselwick-usage-fuzz");
    if (size == 0)
        return 0;
    const char* key = KEYS[data[0] % KEY_COUNT];
    writeBytes(USAGE_LOG, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    countAndCheck(key, 1);
    countAndCheck(key, 2);
    return 0;
}
