// Writes of "settings.ini" are journalled: a game stopped at any moment of a
// write leaves, after the next start's restore, the old settings or the new
// ones, whole.
#include <allegro.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/SettingsFile.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/FileText.h"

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
    set_config_file(SETTINGS_FILE);
    set_config_int("audio", "maxvolumemusic", volume);
    writeSettingsNow();
}

TEST(SettingsFileTest, AWriteReachesTheFileAndLeavesNoJournal)
{
    ScopedTempCwd cwd;
    writeFile(SETTINGS_FILE, "[audio]\nmaxvolumemusic = 127\n[controls]\njump = K\n");
    writeMusicVolume(40);
    EXPECT_EQ(readFile(SETTINGS_FILE), "[audio]\nmaxvolumemusic = 40\n[controls]\njump = K\n");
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
    int restoredFromJournal = 0;
    for (int kill = 0; kill < 20; ++kill) {
        writeFile(SETTINGS_FILE, old);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            set_config_file(SETTINGS_FILE);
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
        restoredFromJournal += exists(SETTINGS_JOURNAL) ? 1 : 0;
        restoreUnfinishedSettingsWrite();
        const std::string after = readFile(SETTINGS_FILE);
        EXPECT_TRUE(after == old || after == written)
            << "kill " << kill << " left " << after.size() << " bytes, neither the old settings ("
            << old.size() << ") nor the new (" << written.size() << ")";
    }
    std::printf("20 kills, %d of them during a journalled write\n", restoredFromJournal);
}

} // namespace
