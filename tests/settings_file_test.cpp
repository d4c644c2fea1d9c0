// Writes of "settings.ini" are whole or not at all: a game stopped at any
// moment of a write, or a full disk, leaves the old settings or the new ones;
// a start puts back what an older version's journalled write left.
#include <allegro.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/SettingsFile.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/FileText.h"
#include "tests/support/SmallDisk.h"

namespace {

bool exists(const char* path) { return access(path, F_OK) == 0; }

// Settings with many keys, so that a write takes long enough to be cut.
std::string manySettings(int keys)
{
    std::string text = "[audio]\nmaxvolumemusic = 127\n\n[notes]\n";
    for (int i = 0; i < keys; ++i)
        text += "note" + std::to_string(i) + " = some words the player keeps here\n";
    return text;
}

// The write a game does when the music volume changes.
void writeMusicVolume(int volume)
{
    useSettings();
    set_config_int("audio", "maxvolumemusic", volume);
    writeSettingsNow();
}

TEST(SettingsFileTest, AWriteReachesTheFileAndLeavesNoJournal)
{
    ScopedTempCwd cwd;
    writeFile(SETTINGS_FILE, "[audio]\nmaxvolumemusic = 127\n\n[controls]\njump = K\n");
    writeMusicVolume(40);
    EXPECT_EQ(readFile(SETTINGS_FILE), "[audio]\nmaxvolumemusic = 40\n\n[controls]\njump = K\n");
    EXPECT_FALSE(exists(SETTINGS_JOURNAL));
    EXPECT_FALSE(exists("settings.ini.old.new"));
}

TEST(SettingsFileTest, TheStartPutsBackWhatAnUnfinishedWriteLeft)
{
    const std::string whole = "[audio]\nmaxvolumemusic = 90\n";
    const struct {
        const char* what;
        const char* journal;   // null: none
        const char* temporary; // a journal copy cut short, or null
        std::string expected;
    } cases[] = {
        {"cut short with its journal", whole.c_str(), nullptr, whole},
        {"a journal copy never finished", nullptr, "[audio]\nmaxvol", "[audio]\nmaxvolumemusic = 12\n"},
        {"no journal", nullptr, nullptr, "[audio]\nmaxvolumemusic = 12\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempCwd cwd;
        writeFile(SETTINGS_FILE, c.journal ? "[audio]\nmaxvolu" : "[audio]\nmaxvolumemusic = 12\n");
        if (c.journal)
            writeFile(SETTINGS_JOURNAL, c.journal);
        if (c.temporary)
            writeFile("settings.ini.old.new", c.temporary);
        restoreUnfinishedSettingsWrite();
        EXPECT_EQ(readFile(SETTINGS_FILE), c.expected);
        EXPECT_FALSE(exists(SETTINGS_JOURNAL));
        EXPECT_FALSE(exists("settings.ini.old.new"));
    }
}

// Twenty writes, each killed (SIGKILL) after a different short while; after
// each the next start's restore leaves the old file or the new one, byte for
// byte. Where a kill falls is up to the machine: the check holds wherever.
TEST(SettingsFileTest, AWriteKilledAtAnyMomentLeavesTheOldOrTheNewSettings)
{
    ScopedTempCwd cwd;
    const std::string old = manySettings(3000);
    writeFile(SETTINGS_FILE, old);
    writeMusicVolume(41);
    const std::string written = readFile(SETTINGS_FILE);
    ASSERT_NE(written, old);

    srand(7);
    int cutShort = 0;
    for (int kill = 0; kill < 20; ++kill) {
        writeFile(SETTINGS_FILE, old);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            useSettings();
            set_config_int("audio", "maxvolumemusic", 41);
            // Tells the test the write starts now.
            if (write(ready[1], "w", 1) != 1)
                _exit(1);
            writeSettingsNow();
            _exit(0);
        }
        close(ready[1]);
        char started = 0;
        ASSERT_EQ(read(ready[0], &started, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(rand() % 3000));
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        cutShort += exists(SETTINGS_FILE ".new") ? 1 : 0;
        restoreUnfinishedSettingsWrite();
        const std::string after = readFile(SETTINGS_FILE);
        EXPECT_TRUE(after == old || after == written)
            << "kill " << kill << " left " << after.size() << " bytes, neither the old settings ("
            << old.size() << ") nor the new (" << written.size() << ")";
    }
    std::printf("20 kills, %d of them during a write\n", cutShort);
}

// What is in the place of "settings.ini", as `ls -l` would tell it.
std::string kindOf(const char* path)
{
    struct stat info;
    if (lstat(path, &info) != 0)
        return "missing";
    std::string kind = S_ISDIR(info.st_mode)    ? "folder"
                       : S_ISFIFO(info.st_mode) ? "pipe"
                       : S_ISLNK(info.st_mode)  ? "link"
                       : S_ISREG(info.st_mode)  ? "file"
                                                : "other";
    return kind + " of " + std::to_string(info.st_size) + " bytes";
}

// Anything but a small regular file reads as no settings at all, at once
// (a pipe would be waited on for ever, a link to /dev/zero read until memory
// ran out), with one line on standard error, and is never written over.
TEST(SettingsFileTest, ASettingsFileThatIsNoFileReadsAsMissingAndIsLeftAlone)
{
    const struct {
        const char* what;
        void (*make)();
        const char* said;
    } cases[] = {
        {"a folder", [] { ASSERT_EQ(mkdir(SETTINGS_FILE, 0755), 0); }, "a folder, not a file"},
        {"a pipe", [] { ASSERT_EQ(mkfifo(SETTINGS_FILE, 0644), 0); }, "a pipe, not a file"},
        {"a link to /dev/zero", [] { ASSERT_EQ(symlink("/dev/zero", SETTINGS_FILE), 0); }, "a device, not a file"},
        {"a file too large",
         [] { writeFile(SETTINGS_FILE, "[audio]\nmaxvolumemusic = 12\n" + std::string(SETTINGS_MAX_BYTES, '#')); },
         "larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempCwd cwd;
        c.make();
        const std::string before = kindOf(SETTINGS_FILE);
        testing::internal::CaptureStderr();
        useSettings();
        EXPECT_EQ(get_config_int("audio", "maxvolumemusic", -1), -1) << "read as missing";
        set_config_int("audio", "maxvolumemusic", 40);
        EXPECT_FALSE(writeSettingsNow());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, std::string(SETTINGS_FILE ": ") + c.said + ", and is left as it is; read as missing\n");
        EXPECT_EQ(kindOf(SETTINGS_FILE), before);
        EXPECT_FALSE(exists(SETTINGS_FILE ".new"));
    }
}

// A full disk: the new settings cannot be written whole, so the old file
// stays byte for byte, the game plays on, and once there is room again the
// next write brings the changes made meanwhile.
TEST(SettingsFileTest, AFullDiskLeavesTheOldSettingsAndTheNextWriteCatchesUp)
{
    ScopedTempCwd cwd;
    std::string failure;
    const SmallDiskRun run = runOnSmallDisk(64 * 1024, [] () -> std::string {
        const std::string old = manySettings(200);
        writeFile(SETTINGS_FILE, old);
        if (!fillTheDisk())
            return "the disk could not be filled";
        testing::internal::CaptureStderr();
        writeMusicVolume(41);
        const std::string said = testing::internal::GetCapturedStderr();
        if (readFile(SETTINGS_FILE) != old)
            return "the old settings were changed: " + std::to_string(readFile(SETTINGS_FILE).size()) + " bytes";
        if (exists(SETTINGS_FILE ".new"))
            return "the temporary file was left";
        if (said != SETTINGS_FILE ": cannot be written (No space left on device); the settings on disk stay as they were\n")
            return "standard error said: " + said;
        unlink("filler");
        writeSettingsNow();
        useSettings();
        const int music = get_config_int("audio", "maxvolumemusic", -1);
        set_config_file("");
        if (music != 41 || readFile(SETTINGS_FILE).find("maxvolumemusic = 41\n") == std::string::npos)
            return "the next write did not bring the change: " + std::to_string(music);
        return "";
    }, failure);
    if (run == SmallDiskRun::CANNOT_MOUNT)
        GTEST_SKIP() << "no small tmpfs can be mounted here (needs root)";
    EXPECT_EQ(run, SmallDiskRun::PASSED) << failure;
}

} // namespace
