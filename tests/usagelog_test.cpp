// The usage counters in "log.txt": created on first use, one more per count,
// and harmless when the working directory or "log.txt" cannot take them.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "platform/UsageLog.h"
#include "tests/support/AllegroTestEnvironment.h"

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A counter as the game's configuration routines read it; -1 when absent.
int counterIn(const std::string& file, const char* key)
{
    set_config_file(file.c_str());
    const int value = get_config_int("Counters", key, -1);
    set_config_file("");
    return value;
}

class UsageLogTest : public ::testing::Test {
protected:
    ScopedTempCwd cwd;
};

TEST_F(UsageLogTest, FirstRunCreatesTheLogWithEveryReachedKeyAtOne)
{
    const char* keys[] = {"10leavingMenu", "20playLevel", "21playLevelLoaded", "210playLevelClick",
                          "CurrLevelDraw1", "30exitingPlayLevel"};
    for (const char* k : keys)
        countUsage(k);
    const std::string text = readFile("log.txt");
    EXPECT_EQ(text.find("[Counters]"), 0u) << text;
    for (const char* k : keys) {
        EXPECT_EQ(counterIn("log.txt", k), 1) << k;
        EXPECT_NE(text.find(std::string(k) + " = 1\n"), std::string::npos) << k << " in\n" << text;
    }
    EXPECT_EQ(counterIn("log.txt", "205playLevelHasNoName"), -1) << "a key never reached is not written";
}

TEST_F(UsageLogTest, EachCountAddsOneToItsOwnKeyOnly)
{
    writeFile("log.txt", "[Counters]\n20playLevel = 41\nCurrLevelDraw1 = 7\n\n[Mine]\nnote = kept\n");
    countUsage("20playLevel");
    for (int i = 0; i < 5; ++i)
        countUsage("CurrLevelDraw1");
    EXPECT_EQ(counterIn("log.txt", "20playLevel"), 42);
    EXPECT_EQ(counterIn("log.txt", "CurrLevelDraw1"), 12);
    set_config_file("log.txt");
    EXPECT_STREQ(get_config_string("Mine", "note", ""), "kept");
    set_config_file("");
}

// The counters take no configuration file with them: the one that was
// current is written out by the first count, and none is current afterwards.
TEST_F(UsageLogTest, CountWritesOutTheCurrentConfigurationAndLeavesNoneCurrent)
{
    set_config_file("settings.ini");
    set_config_string("audio", "lastUsed", "ALSA");
    countUsage("10leavingMenu");
    EXPECT_NE(readFile("settings.ini").find("lastUsed = ALSA"), std::string::npos);
    EXPECT_EQ(get_config_int("Counters", "10leavingMenu", -1), -1) << "log.txt is no longer current";
}

struct ForeignLog {
    const char* what;
    std::string content;
};

// Files that are not a counters file are left exactly as they are, and
// nothing else changes: the configuration that was current is still written.
TEST_F(UsageLogTest, ForeignLogFileIsLeftUntouched)
{
    std::string binary = "PK\x03\x04";
    binary += std::string(1, '\0') + "\x01\x02[Counters]\nx = 1\n";
    const ForeignLog cases[] = {
        {"another program's log", "2024-01-01 started\nError: disk full\n"},
        {"text with a stray line", "[Counters]\nCurrLevelDraw1 = 3\nnot a key\n"},
        {"binary", binary},
        {"large", "[Counters]\n" + std::string(20000, '#') + "\n"},
        // Allegro's reader would hang on it (the bytes of ConfigBytes.h).
        {"damaged", "[Counters]\nCurrLevelDraw1 = \xff\xa9\xa9\xa9\xa9\xa9\xa9\xa9\n"},
    };
    for (const ForeignLog& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("log.txt", c.content);
        set_config_file("settings.ini");
        set_config_string("audio", "lastUsed", c.what);
        countUsage("CurrLevelDraw1");
        EXPECT_EQ(readFile("log.txt"), c.content);
        EXPECT_NE(readFile("settings.ini").find(c.what), std::string::npos);
        EXPECT_EQ(get_config_int("audio", "lastUsed", -1), -1) << "no configuration is current";
    }
}

TEST_F(UsageLogTest, ConfigTextWrittenByHandIsCounted)
{
    writeFile("log.txt", "# counts of my test runs\r\n[Counters]\r\n  CurrLevelDraw1=2\r\n\r\n");
    countUsage("CurrLevelDraw1");
    EXPECT_EQ(counterIn("log.txt", "CurrLevelDraw1"), 3);
}

TEST_F(UsageLogTest, FolderNamedLikeTheLogIsHarmless)
{
    ASSERT_EQ(mkdir("log.txt", 0755), 0);
    countUsage("20playLevel");
    struct stat info;
    ASSERT_EQ(stat("log.txt", &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// Reading a pipe waits until someone writes to it: the count must not.
TEST_F(UsageLogTest, PipeNamedLikeTheLogDoesNotStopTheGame)
{
    ASSERT_EQ(mkfifo("log.txt", 0644), 0);
    auto counted = std::async(std::launch::async, [] { countUsage("CurrLevelDraw1"); });
    if (counted.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // The counting thread cannot be freed reliably: end the program as failed.
        std::fprintf(stderr, "UsageLogTest.PipeNamedLikeTheLogDoesNotStopTheGame: the count waits on the pipe\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    counted.get();
}

// A working directory that no longer exists takes no new file: each count
// fails to write, and the game goes on.
TEST_F(UsageLogTest, UnwritableWorkingDirectoryIsHarmless)
{
    ASSERT_EQ(mkdir("gone", 0755), 0);
    ASSERT_EQ(chdir("gone"), 0);
    ASSERT_EQ(rmdir("../gone"), 0);
    for (int i = 0; i < 3; ++i)
        countUsage("CurrLevelDraw1");
    EXPECT_EQ(get_config_int("Counters", "CurrLevelDraw1", -1), -1);
    ASSERT_EQ(chdir(cwd.path().c_str()), 0);

    // Counting works again where it can write.
    countUsage("CurrLevelDraw1");
    EXPECT_EQ(counterIn("log.txt", "CurrLevelDraw1"), 1);
}

// "log.txt" pointing into a folder that does not exist: the write fails,
// nothing is created.
TEST_F(UsageLogTest, UnwritableLogIsHarmless)
{
    ASSERT_EQ(symlink("/nonexistent-brasselwick-folder/log.txt", "log.txt"), 0);
    countUsage("CurrLevelDraw1");
    countUsage("CurrLevelDraw1");
    char target[256] = {};
    ASSERT_GT(readlink("log.txt", target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "/nonexistent-brasselwick-folder/log.txt");
    struct stat info;
    EXPECT_NE(stat("/nonexistent-brasselwick-folder", &info), 0);
}

} // namespace
