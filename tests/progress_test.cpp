// The progress file: each level won and its best time, read back line by
// line (a damaged line is dropped, the file kept once beside the new one),
// and written whole through a temporary file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/Progress.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/FileText.h"
#include "tests/support/SmallDisk.h"

namespace {

// A file whose first line differs from this is refused whole: one test below changes just the
// number to 2 and expects no progress at all.
const char* const HEADING = "Brasselwick progress 1\n";

// True for a folder as well as a file, since stat succeeds on both. Tests that care about the kind
// check S_ISDIR themselves.
bool exists(const std::string& name)
{
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

// The win goes to PROGRESS_FILE in the working folder, not into the Progress built here, so the
// object must load again before find can return the record. ScopedTempCwd comes first for the same
// reason: without it the test would write into the folder it was started from.
TEST(ProgressTest, MissingFileReadsAsNoProgressAndTheFirstWinWritesIt)
{
    ScopedTempCwd cwd;
    Progress progress;
    EXPECT_FALSE(progress.load(PROGRESS_FILE));
    EXPECT_TRUE(progress.records.empty());
    EXPECT_EQ(progress.find("Levels/rock_1.lvl"), nullptr);

    recordLevelWon("Levels/rock_1.lvl", 415);
    EXPECT_EQ(readFile(PROGRESS_FILE), std::string(HEADING) + "415 Levels/rock_1.lvl\n");
    EXPECT_FALSE(exists(PROGRESS_FILE ".tmp")) << "the temporary file was renamed";
    ASSERT_TRUE(progress.load(PROGRESS_FILE));
    ASSERT_NE(progress.find("Levels/rock_1.lvl"), nullptr);
    EXPECT_EQ(progress.find("Levels/rock_1.lvl")->bestTicks, 415);
    EXPECT_EQ(progress.find("Levels/rock_2.lvl"), nullptr);
}

// A damaged file loses only the lines it cannot give: every record that
// reads is kept, and the next win writes them back with the new one, the
// old file kept beside it as progress.txt.damaged.
TEST(ProgressTest, DamagedLinesAreDroppedAndEveryOtherRecordIsKeptByTheNextWin)
{
    const std::string five = std::string(HEADING) +
                             "415 Levels/rock_1.lvl\n500 Levels/rock_2.lvl\n620 Levels/trance_1.lvl\n"
                             "700 Levels/trance_2.lvl\n810 Levels/classical_1.lvl\n";
    const struct {
        const char* why;
        std::string text;
        std::string kept; // the records a win keeps, as written
    } cases[] = {
        {"empty", "", ""},
        {"no heading", "415 Levels/rock_1.lvl\n", ""},
        {"another heading", "Brasselwick progress 2\n415 Levels/rock_1.lvl\n", ""},
        {"another program's file", "[Counters]\n20playLevel = 3\n", ""},
        {"no time", std::string(HEADING) + "Levels/rock_1.lvl\n", ""},
        {"no name", std::string(HEADING) + "415\n", ""},
        {"empty name", std::string(HEADING) + "415 \n", ""},
        {"zero ticks", std::string(HEADING) + "0 Levels/rock_1.lvl\n", ""},
        {"negative ticks", std::string(HEADING) + "-415 Levels/rock_1.lvl\n", ""},
        {"not a number", std::string(HEADING) + "41x5 Levels/rock_1.lvl\n", ""},
        {"ten digits", std::string(HEADING) + "4150000000 Levels/rock_1.lvl\n", ""},
        {"a level twice", std::string(HEADING) + "415 Levels/rock_1.lvl\n400 Levels/rock_1.lvl\n",
         "415 Levels/rock_1.lvl\n"},
        {"a good line, then a bad one", std::string(HEADING) + "415 Levels/rock_2.lvl\ngarbage\n",
         "415 Levels/rock_2.lvl\n"},
        {"a bad line between good ones", std::string(HEADING) + "415 Levels/rock_1.lvl\n\x01\xff\n500 Levels/rock_2.lvl\n",
         "415 Levels/rock_1.lvl\n500 Levels/rock_2.lvl\n"},
        {"a NUL byte", std::string(HEADING) + std::string("415 Levels/ro\0ck_2.lvl\n", 23), ""},
        {"five records, the last line cut", five + "10", five.substr(std::string(HEADING).size())},
        {"too large", std::string(HEADING) + std::string(70 * 1024, '#'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ScopedTempCwd cwd;
        writeFile(PROGRESS_FILE, c.text);
        Progress progress;
        EXPECT_EQ(progress.load(PROGRESS_FILE), !c.kept.empty());
        EXPECT_NE(progress.found, ProgressFile::GOOD);

        testing::internal::CaptureStderr();
        recordLevelWon("Levels/trance_3.lvl", 900);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(readFile(PROGRESS_FILE), std::string(HEADING) + c.kept + "900 Levels/trance_3.lvl\n");
        EXPECT_EQ(readFile(PROGRESS_FILE PROGRESS_DAMAGED_SUFFIX), c.text) << "the damaged file is kept";
        EXPECT_NE(said.find("kept as " PROGRESS_FILE PROGRESS_DAMAGED_SUFFIX), std::string::npos) << said;
        // Once: the next win has a whole file, and the kept one stays as it was.
        recordLevelWon("Levels/trance_3.lvl", 800);
        EXPECT_EQ(readFile(PROGRESS_FILE PROGRESS_DAMAGED_SUFFIX), c.text);
    }
}

// A file the player cannot read (mode 000) is not read at all, and a win
// keeps it as progress.txt.damaged rather than erasing it. Root reads any
// file, so the case runs as a player without root's rights.
TEST(ProgressTest, AFileThePlayerCannotReadIsKeptByTheNextWin)
{
    ScopedTempCwd cwd;
    const std::string old = std::string(HEADING) + "415 Levels/rock_1.lvl\n";
    writeFile(PROGRESS_FILE, old);
    ASSERT_EQ(chmod(PROGRESS_FILE, 0), 0);
    ASSERT_EQ(chmod(".", 0777), 0);
    const uid_t player = 65534; // "nobody", when the test runs as root
    if (geteuid() == 0) {
        ASSERT_EQ(chown(PROGRESS_FILE, player, player), 0) << "the player's own file";
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(player) != 0 || setuid(player) != 0))
            _exit(3);
        if (geteuid() == 0)
            _exit(4);
        Progress progress;
        if (progress.load(PROGRESS_FILE) || progress.found != ProgressFile::UNREADABLE)
            _exit(5);
        recordLevelWon("Levels/trance_1.lvl", 900);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(readFile(PROGRESS_FILE PROGRESS_DAMAGED_SUFFIX), old) << "the old records are kept";
    EXPECT_EQ(readFile(PROGRESS_FILE), std::string(HEADING) + "900 Levels/trance_1.lvl\n");
}

// Where a damaged file is kept already, a file that cannot be read at all
// is not written over: the win goes unrecorded and both files stay.
TEST(ProgressTest, AnUnreadableFileIsNeverWrittenOverWhenItCannotBeKept)
{
    ScopedTempCwd cwd;
    const std::string large = std::string(HEADING) + std::string(70 * 1024, '#');
    writeFile(PROGRESS_FILE, large);
    writeFile(PROGRESS_FILE PROGRESS_DAMAGED_SUFFIX, "kept from before\n");
    testing::internal::CaptureStderr();
    recordLevelWon("Levels/trance_1.lvl", 900);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(PROGRESS_FILE), large);
    EXPECT_EQ(readFile(PROGRESS_FILE PROGRESS_DAMAGED_SUFFIX), "kept from before\n");
    EXPECT_NE(said.find("the win is not recorded"), std::string::npos) << said;
}

// A full disk: the new file cannot be written whole, so the old one stays
// byte for byte and the game plays on.
TEST(ProgressTest, AFullDiskLeavesTheOldFile)
{
    ScopedTempCwd cwd;
    std::string failure;
    const SmallDiskRun run = runOnSmallDisk(64 * 1024, [] () -> std::string {
        const std::string old = std::string(HEADING) + "415 Levels/rock_1.lvl\n";
        writeFile(PROGRESS_FILE, old);
        if (!fillTheDisk())
            return "the disk could not be filled";
        testing::internal::CaptureStderr();
        recordLevelWon("Levels/trance_1.lvl", 900);
        const std::string said = testing::internal::GetCapturedStderr();
        if (readFile(PROGRESS_FILE) != old)
            return "the old file was changed: " + readFile(PROGRESS_FILE);
        if (exists(PROGRESS_FILE PROGRESS_TEMPORARY_SUFFIX))
            return "the temporary file was left";
        if (said.find("No space left on device") == std::string::npos)
            return "standard error said: " + said;
        return "";
    }, failure);
    if (run == SmallDiskRun::CANNOT_MOUNT)
        GTEST_SKIP() << "no small tmpfs can be mounted here (needs root)";
    EXPECT_EQ(run, SmallDiskRun::PASSED) << failure;
}

// recordLevelWon reports nothing here, so the failed write is judged by what is on disk: the
// folder is still a folder, and the temporary file has been cleared away.
TEST(ProgressTest, AFolderInThePlaceOfTheFileReadsAsNoProgressAndIsLeftAlone)
{
    ScopedTempCwd cwd;
    ASSERT_EQ(mkdir(PROGRESS_FILE, 0755), 0);
    Progress progress;
    EXPECT_FALSE(progress.load(PROGRESS_FILE));
    recordLevelWon("Levels/rock_1.lvl", 415);
    struct stat info;
    ASSERT_EQ(stat(PROGRESS_FILE, &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_FALSE(exists(PROGRESS_FILE ".tmp")) << "a write that failed leaves no temporary file";
}

// The rows build on one another, because the file stays in place between them: best is the
// smallest ticks so far. After 415 the slower 2000 leaves 415 standing, and 414 then beats it by a
// single tick. Reordering the rows changes the expected values.
TEST(ProgressTest, AFasterTimeReplacesTheBestAndASlowerOneDoesNot)
{
    const struct {
        int ticks;
        bool changes;
        int best;
    } wins[] = {
        {900, true, 900},  // first win
        {901, false, 900}, // slower
        {900, false, 900}, // the same time
        {415, true, 415},  // faster
        {2000, false, 415},
        {414, true, 414},
    };
    ScopedTempCwd cwd;
    for (const auto& win : wins) {
        // The first row reads before any win has been recorded, so its change is from no file to a
        // file with one line.
        const std::string before = readFile(PROGRESS_FILE);
        recordLevelWon("Levels/classical_2.lvl", win.ticks);
        Progress progress;
        ASSERT_TRUE(progress.load(PROGRESS_FILE)) << win.ticks;
        ASSERT_NE(progress.find("Levels/classical_2.lvl"), nullptr) << win.ticks;
        EXPECT_EQ(progress.find("Levels/classical_2.lvl")->bestTicks, win.best) << win.ticks;
        // Compares contents, so a rewrite with the same text counts as no change.
        EXPECT_EQ(readFile(PROGRESS_FILE) != before, win.changes) << win.ticks;
    }
}

// The wins are interleaved to show that a time is compared with its own level's best: 500 loses to
// 415, while 2500 replaces 3000 on the same line. The expected order is both that of the first
// wins and that of the alphabet, so this test does not tell the two apart.
TEST(ProgressTest, EachLevelKeepsItsOwnBest)
{
    ScopedTempCwd cwd;
    recordLevelWon("Levels/rock_1.lvl", 415);
    recordLevelWon("Levels/trance_2.lvl", 3000);
    recordLevelWon("Levels/rock_1.lvl", 500);
    recordLevelWon("Levels/trance_2.lvl", 2500);
    EXPECT_EQ(readFile(PROGRESS_FILE), std::string(HEADING) + "415 Levels/rock_1.lvl\n2500 Levels/trance_2.lvl\n");
}

// The name runs from the first space to the end of the line, so "My Levels/a b.lvl" keeps its own
// spaces. The carriage return must not stay on the name, or find would miss rock_1. The last line
// has no line end and still counts.
TEST(ProgressTest, HandWrittenFileWithBlankLinesAndWindowsLineEndsReads)
{
    ScopedTempCwd cwd;
    writeFile(PROGRESS_FILE, "Brasselwick progress 1\r\n\r\n415 Levels/rock_1.lvl\r\n42 My Levels/a b.lvl");
    Progress progress;
    ASSERT_TRUE(progress.load(PROGRESS_FILE));
    ASSERT_EQ(progress.records.size(), 2u);
    EXPECT_EQ(progress.find("Levels/rock_1.lvl")->bestTicks, 415);
    EXPECT_EQ(progress.find("My Levels/a b.lvl")->bestTicks, 42);
}

TEST(ProgressTest, AFileThatCannotBeWrittenKeepsTheOldOne)
{
    ScopedTempCwd cwd;
    recordLevelWon("Levels/rock_1.lvl", 415);
    const std::string before = readFile(PROGRESS_FILE);
    // The temporary file cannot be made where a folder has its name.
    ASSERT_EQ(mkdir(PROGRESS_FILE ".tmp", 0755), 0);
    Progress progress;
    ASSERT_TRUE(progress.load(PROGRESS_FILE));
    // noteWin changes the record in memory and returns true; the disk is touched by save. The file
    // must therefore still hold 415 after save fails, though the object now holds 300.
    ASSERT_TRUE(progress.noteWin("Levels/rock_1.lvl", 300));
    EXPECT_FALSE(progress.save(PROGRESS_FILE));
    EXPECT_EQ(readFile(PROGRESS_FILE), before);
    // save does not create the folder it is asked to write in.
    EXPECT_FALSE(Progress().save("no-such-folder/" PROGRESS_FILE));
}

// These wins would write lines that load refuses, such as "0 Levels/rock_1.lvl" or "415 " with no
// name, and one such line would cost the player the whole file.
TEST(ProgressTest, NoWinWithoutTicksOrName)
{
    Progress progress;
    EXPECT_FALSE(progress.noteWin("Levels/rock_1.lvl", 0));
    EXPECT_FALSE(progress.noteWin("Levels/rock_1.lvl", -3));
    EXPECT_FALSE(progress.noteWin("", 415));
    EXPECT_TRUE(progress.records.empty());
}

TEST(ProgressTest, TimesShowInSecondsWithHundredthsAndMinutesFromAMinuteOn)
{
    const struct {
        int ticks;
        const char* text;
    } cases[] = {
        {1, "0.03 s"},       {29, "0.97 s"},       {30, "1.00 s"},        {415, "13.83 s"},
        {1799, "59.97 s"},   {1800, "1:00.00"},    {3762, "2:05.40"},     {108000, "60:00.00"},
        {999999999, "555555:33.30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levelTimeText(c.ticks), c.text) << c.ticks;
}

} // namespace
