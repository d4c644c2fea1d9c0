// The game on a machine where no sound device opens: every driver of the
// chain fails, Allegro falls back to its silent driver, and the game carries
// on without sound, keeping the player's settings.
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "audio/alogg.h"
#include "audio/ogg.h"
#include "audio/sound.h"
#include "tests/fixtures/audio/AlsaFileSink.h"
#include "tests/fixtures/audio/SoundFixture.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/SettingsFile.h"
#include "platform/SettingsFile.h"

namespace {

const char* const PLAYERS_SETTINGS = "[audio]\nlastUsed = DIGI_ALSA\nmaxvolumemusic = 60\nmaxvolumesounds = 100\n";

std::string g_suiteDir;
std::string g_previousDir;

class NoDeviceTest : public ::testing::Test {
protected:
    // All tests of this program share one working directory: the one the
    // start-up wrote "settings.ini" into, as in one run of the game.
    static void SetUpTestSuite()
    {
        char cwd[4096];
        g_previousDir = getcwd(cwd, sizeof cwd) ? cwd : ".";
        g_suiteDir = makeTempDir();
        ASSERT_EQ(chdir(g_suiteDir.c_str()), 0);
        selectAlsaConfig(repoPath("tests/fixtures/audio/alsa-no-device.conf"));
        // The player's settings from a start with sound. A machine with an
        // OSS device would open it; Allegro's OSS driver is pointed nowhere
        // so the test sees the same on every machine.
        FILE* f = std::fopen("settings.ini", "w");
        ASSERT_NE(f, nullptr);
        std::fputs(PLAYERS_SETTINGS, f);
        if (access("/dev/dsp", F_OK) == 0)
            std::fputs("[sound]\noss_driver = /nonexistent/dsp\n", f);
        std::fclose(f);
        sound.initializeSoundCard();
        ASSERT_TRUE(writeGameSoundFiles());
        sound.loadSfxAndMusic();
    }
    static void TearDownTestSuite()
    {
        music.UnloadOGG();
        remove_sound();
        if (chdir(g_previousDir.c_str()) != 0)
            std::perror("chdir");
        std::system(("rm -rf '" + g_suiteDir + "'").c_str());
    }
};

// One start without a device must not cost the player the volumes and the
// driver of the starts with sound (they used to be written back as 0 and
// "NONE").
TEST_F(NoDeviceTest, StartUpKeepsThePlayersVolumesAndDriverAndIsSilent)
{
    EXPECT_TRUE(!digi_driver || digi_driver->id == DIGI_NONE) << "a real driver opened: " << digi_driver->name;
    EXPECT_TRUE(sound.noDevice);
    EXPECT_EQ(sound.maxVolumeMusic, 60);
    EXPECT_EQ(sound.maxVolumeSounds, 100);
    EXPECT_EQ(sound.maxVolumeMaster, 230);
    EXPECT_EQ(sound.effectVolume(255), 0) << "silent";
    ASSERT_TRUE(writeSettingsNow()); // as the start-up does
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "lastUsed"), "DIGI_ALSA");
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "maxvolumemusic"), "60");
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "maxvolumesounds"), "100");
}

TEST_F(NoDeviceTest, GameLoopRunsWithoutSound)
{
    sound.loadSong(3);
    EXPECT_EQ(music.volume, 0);
    EXPECT_STREQ(music.fileName, "data/music/title.ogg");
    for (int pass = 0; pass < 300; ++pass) {
        sound.playSound(pass % SFX_COUNT, 255, 512);
        sound.queueSound((pass + 5) % SFX_COUNT, 255, 512);
        sound.playQueuedSounds();
    }
    // Without a device the song never runs out, so the loop never reopens it
    // (which would otherwise happen on every pass).
    EXPECT_TRUE(alogg_is_playing_oggstream(music.stream));
    EXPECT_STREQ(music.prevFile, "data/music/title.ogg");
    sound.loadSong(0);
    sound.loadSong(-1);
    EXPECT_STREQ(music.fileName, "data/music/title.ogg");
    sound.clearQueuedSounds();
}

TEST_F(NoDeviceTest, SettingsAfterExitKeepThePlayersVolumesAndDriver)
{
    sound.unloadSfxAndMusic();
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "lastUsed"), "DIGI_ALSA");
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "maxvolumemaster"), "230");
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "maxvolumesounds"), "100");
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "maxvolumemusic"), "60");
}

} // namespace
