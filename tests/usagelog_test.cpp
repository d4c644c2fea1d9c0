// The usage counters in "log.txt": created on first use, one more per count,
// and harmless when the working directory or "log.txt" cannot take them.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "platform/UsageLog.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/FileText.h"

namespace {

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

// A log cut short in a line (the power lost while another program wrote
// it): counting stops, the file stays as it is, and one line on standard
// error says so, not one per count.
TEST_F(UsageLogTest, ALogCutInALineStopsCountingWithOneLineOnStandardError)
{
    const std::string cut = "[Counters]\nCurrLevelDraw1 = 3\n20playLev";
    writeFile("log.txt", cut);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(countUsage("CurrLevelDraw1"));
    EXPECT_FALSE(countUsage("20playLevel"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "log.txt: not a counters file (damaged, or cut short in a line); the usage counts are not kept\n");
    EXPECT_EQ(readFile("log.txt"), cut);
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

// What Allegro's own routines leave in `file` for one count of `key`.
void countWithAllegro(const char* file, const char* key)
{
    set_config_file(file);
    // Past the largest int the count wraps round, as the game's int did.
    const unsigned count = static_cast<unsigned>(get_config_int("Counters", key, 0));
    set_config_int("Counters", key, static_cast<int>(count + 1u));
    set_config_file("");
}

// Lines a person or another program might leave in a counters file: keys in
// any case and spacing, duplicates, numbers about to gain a digit, numbers
// Allegro reads in hex, octal or not at all, comments, other sections, and
// a comment beyond ASCII.
const char* const HAND_LINES[] = {
    "[Counters]", "[counters]", "  [COUNTERS]  ", "[Other]", "CurrLevelDraw1 = 9", "currleveldraw1=98",
    "CurrLevelDraw2 =  -1", "CurrLevelDraw3 = 0x1f", "CurrLevelDraw3 = 007", "CurrLevelDraw1 = 2147483647",
    "CurrLevelDraw2 = 99999999999", "# a comment", "", "   ", "note = some words  ", "20playLevel = 5",
    "x == 3", "CurrLevelDraw4 =", "\tCurrLevelDraw5\t=\t12\t", "CurrLevelDraw6 = 12abc", "CurrLevelDraw1 = 999",
    "# Z\xc3\xa4hler", "CurrLevelDraw2 = 4 # four", "10leavingMenu = 0"};
// Line ends the counters take (a lone "\r" hides a line from the test that
// tells a counters file from another program's log).
const char* const LINE_ENDS[] = {"\n", "\r\n"};
const char* const COUNTED_KEYS[] = {"CurrLevelDraw1", "CurrLevelDraw2", "CurrLevelDraw3", "CurrLevelDraw4",
                                    "CurrLevelDraw5", "CurrLevelDraw6", "20playLevel",    "10leavingMenu"};

std::string handWrittenLog(std::mt19937& random)
{
    std::string text;
    const int lines = static_cast<int>(random() % 9);
    for (int i = 0; i < lines; ++i) {
        text += HAND_LINES[random() % (sizeof HAND_LINES / sizeof *HAND_LINES)];
        if (i + 1 < lines || random() % 4 != 0)
            text += LINE_ENDS[random() % 4 == 0 ? 1 : 0];
    }
    return text;
}

// After every count of random sequences, most starting from hand-written
// files, "log.txt" holds byte for byte what Allegro's reading and writing of
// a copy gives: in place, rewritten whole, or counted through Allegro.
TEST_F(UsageLogTest, EveryCountLeavesWhatAllegroWouldWrite)
{
    std::mt19937 random(1234);
    for (int run = 0; run < 400; ++run) {
        const bool fromNothing = run % 10 == 0;
        const std::string start = fromNothing ? "" : handWrittenLog(random);
        unlink("log.txt");
        unlink("oracle.txt");
        if (!fromNothing) {
            writeFile("log.txt", start);
            writeFile("oracle.txt", start);
        }
        for (int step = 0; step < 25; ++step) {
            const char* key = COUNTED_KEYS[random() % (sizeof COUNTED_KEYS / sizeof *COUNTED_KEYS)];
            ASSERT_TRUE(countUsage(key)) << "start:\n" << start;
            countWithAllegro("oracle.txt", key);
            ASSERT_EQ(readFile("log.txt"), readFile("oracle.txt"))
                << "run " << run << ", step " << step << ", key " << key << ", start:\n" << start;
        }
    }
}

ino_t inodeOf(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 ? info.st_ino : 0;
}

struct PlaceCase {
    const char* what;
    const char* before;
    bool inPlace;
};

// A count writes the digits into the file it finds when the number keeps its
// width in a file already in Allegro's shape; anything else is written to a
// new file that replaces the old one whole, so the old file is never cut
// short on the way.
TEST_F(UsageLogTest, SameWidthCountIsWrittenInPlaceOtherwiseTheFileIsReplaced)
{
    const PlaceCase cases[] = {
        {"same width", "[Counters]\nCurrLevelDraw1 = 5\n", true},
        {"same width, large", "[Counters]\n20playLevel = 3\nCurrLevelDraw1 = 4567890\n", true},
        {"a digit more", "[Counters]\nCurrLevelDraw1 = 9\n", false},
        {"a new key", "[Counters]\n20playLevel = 3\n", false},
        {"written by hand", "[Counters]\r\nCurrLevelDraw1 = 5\r\n", false},
        {"spaced by hand", "[Counters]\nCurrLevelDraw1=5\n", false},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        unlink("log.txt");
        writeFile("log.txt", c.before);
        writeFile("oracle.txt", c.before);
        const ino_t before = inodeOf("log.txt");
        ASSERT_TRUE(countUsage("CurrLevelDraw1"));
        countWithAllegro("oracle.txt", "CurrLevelDraw1");
        EXPECT_EQ(readFile("log.txt"), readFile("oracle.txt"));
        EXPECT_EQ(inodeOf("log.txt") == before, c.inPlace);
    }
}

// A count sees what another program wrote between two counts, even at the
// same size.
TEST_F(UsageLogTest, CountSeesChangesMadeByAnotherProgram)
{
    writeFile("log.txt", "[Counters]\nCurrLevelDraw1 = 5\n");
    countUsage("CurrLevelDraw1");
    writeFile("log.txt", "[Counters]\nCurrLevelDraw1 = 7\n");
    countUsage("CurrLevelDraw1");
    EXPECT_EQ(readFile("log.txt"), "[Counters]\nCurrLevelDraw1 = 8\n");
}

TEST_F(UsageLogTest, KeptPermissionsAndLinkWhenTheFileIsReplaced)
{
    writeFile("real.txt", "[Counters]\nCurrLevelDraw1 = 9\n");
    ASSERT_EQ(chmod("real.txt", 0640), 0);
    ASSERT_EQ(symlink("real.txt", "log.txt"), 0);
    ASSERT_TRUE(countUsage("CurrLevelDraw1"));
    struct stat link, real;
    ASSERT_EQ(lstat("log.txt", &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    ASSERT_EQ(stat("real.txt", &real), 0);
    EXPECT_EQ(real.st_mode & 0777, 0640u);
    EXPECT_EQ(readFile("real.txt"), "[Counters]\nCurrLevelDraw1 = 10\n");
}

// Another copy of the game that holds the file does not stop this one: the
// count is skipped and the file stays as the other copy leaves it.
TEST_F(UsageLogTest, CountHeldUpByAnotherCopyIsSkipped)
{
    writeFile("log.txt", "[Counters]\nCurrLevelDraw1 = 5\n");
    const int other = open("log.txt", O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    auto counted = std::async(std::launch::async, [] { return countUsage("CurrLevelDraw1"); });
    if (counted.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "UsageLogTest.CountHeldUpByAnotherCopyIsSkipped: the count waits on the lock\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    EXPECT_FALSE(counted.get());
    EXPECT_EQ(readFile("log.txt"), "[Counters]\nCurrLevelDraw1 = 5\n");
    close(other);
    EXPECT_TRUE(countUsage("CurrLevelDraw1"));
    EXPECT_EQ(readFile("log.txt"), "[Counters]\nCurrLevelDraw1 = 6\n");
}

// Two copies counting in one folder at once, across a change of width (each
// replaces the file now and then): no count is half kept, and every count
// either copy kept is in the file.
TEST_F(UsageLogTest, TwoCopiesCountingAtOnceKeepEveryKeptCount)
{
    writeFile("log.txt", "[Counters]\nCurrLevelDraw1 = 90\n");
    const int COUNTS = 400;
    int pipes[2][2];
    pid_t copies[2];
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(pipe(pipes[c]), 0);
        copies[c] = fork();
        ASSERT_GE(copies[c], 0);
        if (copies[c] == 0) {
            int kept = 0;
            for (int i = 0; i < COUNTS; ++i)
                kept += countUsage("CurrLevelDraw1") ? 1 : 0;
            const ssize_t put = write(pipes[c][1], &kept, sizeof kept);
            _exit(put == sizeof kept ? 0 : 1);
        }
        close(pipes[c][1]);
    }
    int kept = 0;
    for (int c = 0; c < 2; ++c) {
        int one = 0;
        ASSERT_EQ(read(pipes[c][0], &one, sizeof one), static_cast<ssize_t>(sizeof one));
        close(pipes[c][0]);
        int status = 0;
        ASSERT_EQ(waitpid(copies[c], &status, 0), copies[c]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        kept += one;
    }
    EXPECT_GT(kept, 0);
    EXPECT_EQ(readFile("log.txt"), "[Counters]\nCurrLevelDraw1 = " + std::to_string(90 + kept) + "\n");
}

// A game killed at any moment of a count leaves "log.txt" whole: the old
// count or the new one, never a cut file or half a number, also while a
// number gains a digit and the file is replaced.
TEST_F(UsageLogTest, KilledWhileCountingLeavesTheFileWhole)
{
    std::mt19937 random(5);
    for (int run = 0; run < 40; ++run) {
        const int start = run % 2 ? 95 : 9995;
        writeFile("log.txt", "[Counters]\nCurrLevelDraw1 = " + std::to_string(start) + "\n");
        const pid_t copy = fork();
        ASSERT_GE(copy, 0);
        if (copy == 0) {
            for (;;)
                countUsage("CurrLevelDraw1");
        }
        usleep(static_cast<useconds_t>(random() % 3000));
        kill(copy, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(copy, &status, 0), copy);
        const std::string text = readFile("log.txt");
        const std::string head = "[Counters]\nCurrLevelDraw1 = ";
        ASSERT_EQ(text.rfind(head, 0), 0u) << text;
        ASSERT_EQ(text.back(), '\n') << text;
        const std::string digits = text.substr(head.size(), text.size() - head.size() - 1);
        ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << text;
        EXPECT_GE(std::stoi(digits), start);
    }
}

} // namespace
