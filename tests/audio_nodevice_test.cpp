// The game on a machine where no sound device opens: every driver of the
// chain fails, Allegro falls back to its silent driver, and the game carries
// on without sound.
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

namespace {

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
        // A machine with an OSS device would open it; point Allegro's OSS
        // driver nowhere so the test sees the same on every machine.
        if (access("/dev/dsp", F_OK) == 0) {
            FILE* f = std::fopen("settings.ini", "w");
            ASSERT_NE(f, nullptr);
            std::fputs("[sound]\noss_driver = /nonexistent/dsp\n", f);
            std::fclose(f);
        }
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

TEST_F(NoDeviceTest, StartUpRecordsNoneAndSilencesMusicAndEffects)
{
    EXPECT_TRUE(!digi_driver || digi_driver->id == DIGI_NONE) << "a real driver opened: " << digi_driver->name;
    EXPECT_EQ(sound.maxVolumeMusic, 0);
    EXPECT_EQ(sound.maxVolumeSounds, 0);
    EXPECT_EQ(sound.maxVolumeMaster, 230);
    set_config_file(""); // as the first usage counter does: "settings.ini" goes to disk
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "lastUsed"), "NONE");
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

TEST_F(NoDeviceTest, SettingsAfterExitHoldNoneAndZeroVolumes)
{
    sound.unloadSfxAndMusic();
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "lastUsed"), "NONE");
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "maxvolumemaster"), "230");
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "maxvolumesounds"), "0");
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "maxvolumemusic"), "0");
}

} // namespace
