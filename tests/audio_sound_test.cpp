// The sound manager with a working driver: Allegro's ALSA driver plays into a
// file, so voices are real and what the effects and songs played can be read.
#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/alogg.h"
#include "audio/ogg.h"
#include "audio/sound.h"
#include "platform/SettingsFile.h"
#include "tests/fixtures/audio/AlsaFileSink.h"
#include "tests/fixtures/audio/SoundFixture.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/SettingsFile.h"

namespace {

// Allegro numbers its voices below 256.
const int VOICE_LIMIT = 256;
// The test data gives effect i a tone of 300 + 60 i Hz, so this one sounds at 840 Hz.
const int MENU_SELECT = 9;
const int OBOE = 10; // left out of the data: an effect whose file is missing
// Positions run from 0 to 1024 across the screen and pan is a quarter of them, so 512 gives pan
// 128, the middle.
const int CENTRE = 512;

std::string g_sinkDir;
// Kept in a variable because the directory with the start-up's "settings.ini" is gone before the
// first test runs.
std::string g_lastUsedAfterStart;
std::unique_ptr<AlsaFileSink> g_sink;

// Asks Allegro which sample each voice holds. A free voice answers null, so without the check on
// `sample` an empty effect slot would seem to play on every free voice.
std::vector<int> voicesPlaying(SAMPLE* sample)
{
    std::vector<int> voices;
    for (int voice = 0; sample && voice < VOICE_LIMIT; ++voice)
        if (voice_check(voice) == sample)
            voices.push_back(voice);
    return voices;
}

// Ends the voices only; plays still waiting in the queue are left alone. Empty slots are skipped,
// as a missing effect has no sample to stop.
void stopAllEffects()
{
    for (SAMPLE* sample : sound.samples)
        if (sample)
            stop_sample(sample);
}

// The driver and its output file are set up once for all tests, while the sound files, loaded
// effects and working directory are made anew for each test. Output therefore piles up in one
// file, and a test that listens notes the frame it starts from.
class SoundManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_sinkDir = makeTempDir();
        // The configuration has to be chosen before the sound card is started, or the driver would
        // not open the file sink.
        selectAlsaConfig(repoPath("tests/fixtures/audio/alsa-file-sink.conf"), g_sinkDir + "/out.raw");
        {
            ScopedTempCwd cwd;
            sound.initializeSoundCard();
            writeSettingsNow(); // as the start-up does: "settings.ini" goes to disk
            g_lastUsedAfterStart = readConfigValue("settings.ini", "audio", "lastUsed");
        }
        // The sink is told the mixer's rate and channels but not its sample width, so the width is
        // pinned here.
        ASSERT_EQ(get_mixer_bits(), 16);
        g_sink = std::make_unique<AlsaFileSink>(g_sinkDir + "/out.raw", get_mixer_frequency(),
                                                get_mixer_channels());
    }
    static void TearDownTestSuite()
    {
        // The song goes before the sound system that plays it, and the sink is released before the
        // directory holding its file is deleted.
        music.UnloadOGG();
        remove_sound();
        g_sink.reset();
        std::system(("rm -rf '" + g_sinkDir + "'").c_str());
    }

    void SetUp() override
    {
        cwd = std::make_unique<ScopedTempCwd>();
        // The list names the files to leave out, so the oboe's slot stays empty in every test.
        ASSERT_TRUE(writeGameSoundFiles({GAME_EFFECT_FILES[OBOE]}));
        sound.loadSfxAndMusic();
        stopAllEffects();
    }
    void TearDown() override
    {
        stopAllEffects();
        music.UnloadOGG();
        // The directory goes last, after the song read from it has been closed.
        cwd.reset();
    }

    std::unique_ptr<ScopedTempCwd> cwd;
};

TEST_F(SoundManagerTest, StartUpRecordsTheDriverInUseAndKeepsTheVolumes)
{
    EXPECT_EQ(g_lastUsedAfterStart, "DIGI_ALSA");
    ASSERT_NE(digi_driver, nullptr);
    EXPECT_EQ(digi_driver->id, DIGI_ALSA);
    // Later tests build on these three values: the song volume is worked out from 127 and 230, and
    // unloading writes all three back.
    EXPECT_EQ(sound.maxVolumeSounds, 160);
    EXPECT_EQ(sound.maxVolumeMusic, 127);
    EXPECT_EQ(sound.maxVolumeMaster, 230);
}

TEST_F(SoundManagerTest, EffectsLoadIntoTheirSlotsAndAMissingOneStaysEmpty)
{
    for (int i = 0; i < SFX_COUNT; ++i) {
        if (i == OBOE)
            EXPECT_EQ(sound.samples[i], nullptr);
        else
            ASSERT_NE(sound.samples[i], nullptr) << "effect " << i;
    }
    // Each slot holds its own file: effect i is the tone of 300 + 60 i Hz.
    EXPECT_EQ(sound.samples[0]->len, 6615u);
    EXPECT_EQ(sound.loopMusic, 1);
    // The title song is open but silent until a screen starts it.
    EXPECT_STREQ(music.fileName, "data/music/title.ogg");
    // Stops the test on null, since the next check hands the stream to the player library.
    ASSERT_NE(music.stream, nullptr);
    EXPECT_FALSE(alogg_is_playing_oggstream(music.stream));
}

TEST_F(SoundManagerTest, MenuEffectComesOutOfTheDevice)
{
    music.UnloadOGG(); // only the effect is to be heard
    // Marks where this test's sound begins in the shared output file.
    const long start = g_sink->frames();
    sound.playSound(MENU_SELECT, 255, CENTRE);
    ASSERT_TRUE(pumpFrames(*g_sink, [] { sound.playQueuedSounds(); }, g_sink->framesOf(1.0)));
    const std::vector<int> out = g_sink->read(start, g_sink->frames());
    const Loudness loudness = Loudness::of(out, g_sink->rate);
    // 0.3 s at a pitch between 0.9 and 1.1 of its own.
    EXPECT_NEAR(loudness.loudSeconds(), 0.3, 0.06);
    // The random pitch can move 840 Hz by up to a tenth, to between 756 and 924; 0.11 leaves a
    // little room for the measurement.
    EXPECT_NEAR(dominantFrequency(out, g_sink->rate), 300.0 + 60.0 * MENU_SELECT, 0.11 * (300 + 60 * MENU_SELECT));
}

TEST_F(SoundManagerTest, PlaySoundDropsAQueuedPlayOfTheSameEffect)
{
    sound.queueSound(5, 200, 0);
    EXPECT_EQ(sound.volume[5], 200);
    sound.playSound(5, 255, CENTRE);
    // Volume 0 marks a slot with nothing queued. Were the 200 still there, the tick below would
    // start a second voice, at pan 0.
    EXPECT_EQ(sound.volume[5], 0);
    sound.playQueuedSounds();
    const std::vector<int> voices = voicesPlaying(sound.samples[5]);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voice_get_volume(voices[0]), 255);
    EXPECT_EQ(voice_get_pan(voices[0]), 128);
    // `voiceCount` is compared with a voice number, not with how many voices play: for voice 3 it
    // has to be at least 4.
    EXPECT_GT(sound.voiceCount, voices[0]);
}

TEST_F(SoundManagerTest, TwoQueuedPlaysInOneTickMakeOnePlayWithTheSecondValues)
{
    sound.queueSound(3, 90, 0);
    // An effect has a single queue slot, so this call overwrites volume 90 and pan 0 with 200 and
    // 768 / 4 = 192.
    sound.queueSound(3, 200, 768);
    EXPECT_TRUE(voicesPlaying(sound.samples[3]).empty()) << "queued effects wait for the tick";
    sound.playQueuedSounds();
    const std::vector<int> voices = voicesPlaying(sound.samples[3]);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voice_get_volume(voices[0]), 200);
    EXPECT_EQ(voice_get_pan(voices[0]), 192);
    EXPECT_EQ(sound.volume[3], 0);
    sound.playQueuedSounds();
    EXPECT_EQ(voicesPlaying(sound.samples[3]).size(), 1u) << "played once only";
}

TEST_F(SoundManagerTest, PitchStaysWithin900To1099AndVaries)
{
    srand(7);
    for (bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued" : "at once");
        SAMPLE* effect = sound.samples[0];
        int lowest = 2000, highest = 0;
        for (int play = 0; play < 300; ++play) {
            // Ends the play before, so that exactly one voice is left to measure.
            stop_sample(effect);
            if (queued) {
                sound.queueSound(0, 255, CENTRE);
                sound.playQueuedSounds();
            } else {
                sound.playSound(0, 255, CENTRE);
            }
            const std::vector<int> voices = voicesPlaying(effect);
            ASSERT_EQ(voices.size(), 1u);
            // Pitch in thousandths of the effect's own frequency. At 22050 Hz a pitch of 901 gives
            // 19867 Hz once the fraction is dropped, which reads back as 900; hence the lower
            // limit of 899.
            const int pitch = static_cast<int>(1000LL * voice_get_frequency(voices[0]) / effect->freq);
            lowest = std::min(lowest, pitch);
            highest = std::max(highest, pitch);
        }
        EXPECT_GE(lowest, 899); // the voice rounds the frequency down
        EXPECT_LE(highest, 1099);
        // With 300 plays spread over 200 possible pitches, both ends of the range should be
        // reached; a constant or narrow pitch fails here.
        EXPECT_LT(lowest, 920);
        EXPECT_GT(highest, 1080);
    }
}

TEST_F(SoundManagerTest, VolumeAndPanFromTheCallersValues)
{
    // Pan is the whole part of x divided by 4: 511.9 becomes 511 and then 127, and 1024 would give
    // 256 but is held to 255. The last row leaves volume 0, so nothing stays queued in slot 7.
    const struct {
        int volume;
        float x;
        int expectVolume;
        int expectPan;
    } cases[] = {
        {255, 512, 255, 128},  {255, 0, 255, 0},     {100, 256, 100, 64},   {1, 1023, 1, 255},
        {255, 511.9f, 255, 127}, // x is cut to a whole pixel first
        {300, 1024, 255, 255},   // beyond the right edge and full volume: held to the limits
        {-20, -50, 0, 0},
    };
    for (const auto& c : cases) {
        updateVolAndSpot(7, c.volume, c.x);
        EXPECT_EQ(sound.volume[7], c.expectVolume) << "volume " << c.volume;
        EXPECT_EQ(sound.pan[7], c.expectPan) << "x " << c.x;
    }
    // Indices outside the table are ignored rather than written past it.
    sound.playSound(SFX_COUNT, 255, CENTRE);
    // Nothing is compared for these calls; the test passes them by reaching its end.
    sound.queueSound(-1, 255, CENTRE);
    updateVolAndSpot(99, 255, CENTRE);
}

TEST_F(SoundManagerTest, MissingEffectPlaysNothing)
{
    const int voicesBefore = sound.voiceCount;
    sound.playSound(OBOE, 255, CENTRE);
    sound.loopSound(OBOE, 255, CENTRE);
    sound.queueSound(OBOE, 255, CENTRE);
    // Queueing does not look at whether the sample exists. The tick has to empty the slot all the
    // same, or it would stay filled for good.
    EXPECT_EQ(sound.volume[OBOE], 255);
    sound.playQueuedSounds();
    EXPECT_EQ(sound.volume[OBOE], 0);
    EXPECT_EQ(sound.getPos(OBOE), -1);
    EXPECT_EQ(sound.voiceCount, voicesBefore);
}

TEST_F(SoundManagerTest, LoopedEffectPlaysAtItsOwnPitchUntilCleared)
{
    SAMPLE* effect = sound.samples[2];
    EXPECT_EQ(sound.getPos(2), -1);
    sound.loopSound(2, 255, CENTRE);
    std::vector<int> voices = voicesPlaying(effect);
    ASSERT_EQ(voices.size(), 1u);
    // Unlike the plays of playSound and the queue, a loop gets no random pitch, so the frequency
    // matches exactly.
    EXPECT_EQ(voice_get_frequency(voices[0]), effect->freq);
    // Three times the effect's length later it still plays.
    ASSERT_TRUE(pumpFrames(*g_sink, [] { sound.playQueuedSounds(); }, g_sink->framesOf(1.0)));
    EXPECT_EQ(voicesPlaying(effect).size(), 1u);
    EXPECT_EQ(sound.getPos(2), 0);

    sound.queueSound(4, 255, CENTRE);
    // Has to do two things at once: stop the loop already playing and forget effect 4, which has
    // not started yet.
    sound.clearQueuedSounds();
    EXPECT_EQ(sound.voiceCount, 0);
    EXPECT_EQ(sound.volume[4], 0);
    EXPECT_TRUE(voicesPlaying(effect).empty());
    sound.playQueuedSounds();
    EXPECT_TRUE(voicesPlaying(sound.samples[4]).empty()) << "the queued effect was cleared";
}

TEST_F(SoundManagerTest, SongsByNumber)
{
    // 127 * 230 is 29210, and dividing by 256 gives 114 after the fraction is dropped.
    const int musicVolume = (127 * 230) >> 8;
    ASSERT_EQ(musicVolume, 114);
    // The order of the rows matters, as each starts from the song the row before left. -1 finds
    // the title because song 3 was loaded just before song 4, and 7 leaves that title in place.
    const struct {
        int song;
        const char* file;
    } cases[] = {
        {0, "data/music/r.ogg"},     {1, "data/music/t.ogg"},  {2, "data/music/c.ogg"},
        {3, "data/music/title.ogg"}, {4, "data/music/lf.ogg"},
        {-1, "data/music/title.ogg"}, // back to the one before the victory song
        {7, "data/music/title.ogg"},  // no such song: only the volume is set again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.song);
        // A wrong value on purpose, so the check below shows that loadSong set the volume itself,
        // even for a number with no song.
        music.volume = 5;
        sound.loadSong(c.song);
        EXPECT_STREQ(music.fileName, c.file);
        EXPECT_EQ(music.volume, musicVolume);
        EXPECT_TRUE(alogg_is_playing_oggstream(music.stream));
    }
}

TEST_F(SoundManagerTest, OutOfRangeSongKeepsTheTrackPlaying)
{
    sound.loadSong(2);
    // Copied, because `prevFile` is a buffer that a later load may overwrite.
    const std::string previous = music.prevFile;
    ALOGG_OGGSTREAM* const playing = music.stream;
    sound.loadSong(7);
    // The same stream pointer shows that the song was not closed and opened again.
    EXPECT_EQ(music.stream, playing);
    EXPECT_EQ(previous, music.prevFile);
    EXPECT_STREQ(music.fileName, "data/music/c.ogg");
}

TEST_F(SoundManagerTest, TitleAfterALevelThenPreviousSongRestartsTheLevelSong)
{
    sound.loadSong(0);
    sound.loadSong(3);
    // No tick runs between these calls, so the title cannot loop and record itself as the previous
    // song; that is still song 0.
    sound.loadSong(-1);
    EXPECT_STREQ(music.fileName, "data/music/r.ogg");
    EXPECT_TRUE(alogg_is_playing_oggstream(music.stream));
}

TEST_F(SoundManagerTest, TitleMusicLoopsOnTheMenus)
{
    const long start = g_sink->frames();
    sound.loadSong(3); // one-second song
    // The tick also feeds the music and restarts it at its end, so four seconds of output need
    // several plays of a one-second song.
    ASSERT_TRUE(pumpFrames(*g_sink, [] { sound.playQueuedSounds(); }, g_sink->framesOf(4.0)));
    EXPECT_STREQ(music.prevFile, "data/music/title.ogg") << "looped at least once";
    const std::vector<int> out = g_sink->read(start, g_sink->frames());
    EXPECT_GT(Loudness::of(out, g_sink->rate).loudSeconds(), 2.5);
    // Song n is a tone of 220 + 110 n Hz, which makes the title 550 Hz.
    EXPECT_NEAR(dominantFrequency(out, g_sink->rate), 220.0 + 110.0 * 3, 15.0);
}

TEST_F(SoundManagerTest, MissingSongLeavesTheMusicSilent)
{
    // Deletes the copy in this test's own directory; SetUp writes a full set again for the next
    // test.
    std::remove("data/music/lf.ogg");
    sound.loadSong(3);
    sound.loadSong(4);
    EXPECT_EQ(music.stream, nullptr);
    // The name is recorded although the file could not be opened.
    EXPECT_STREQ(music.fileName, "data/music/lf.ogg");
    const long silentFrom = g_sink->frames() + g_sink->framesOf(0.3); // the title's last moment may still sound
    // Of these 1.5 seconds the first 0.3 are not judged, which leaves about 1.2 that must be fully
    // silent.
    ASSERT_TRUE(pumpFrames(*g_sink, [] { sound.playQueuedSounds(); }, g_sink->framesOf(1.5)));
    EXPECT_EQ(Loudness::of(g_sink->read(silentFrom, g_sink->frames()), g_sink->rate).loudSeconds(), 0.0);
    sound.loadSong(-1);
    EXPECT_STREQ(music.fileName, "data/music/title.ogg") << "the title song can still be gone back to";
    EXPECT_TRUE(alogg_is_playing_oggstream(music.stream));
}

TEST_F(SoundManagerTest, UnloadWritesTheVolumesAndFreesEverything)
{
    sound.loadSong(3);
    // Writes "settings.ini" into the test's working directory, where the checks below read it.
    // TearDown unloads the music once more afterwards, so unloading has to bear being repeated.
    sound.unloadSfxAndMusic();
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "maxvolumemaster"), "230");
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "maxvolumesounds"), "160");
    EXPECT_EQ(readConfigValue("settings.ini", "audio", "maxvolumemusic"), "127");
    for (SAMPLE* sample : sound.samples)
        EXPECT_EQ(sample, nullptr);
    EXPECT_EQ(music.stream, nullptr);
    EXPECT_EQ(music.file, nullptr);
    sound.playSound(MENU_SELECT, 255, CENTRE); // after unloading: silent, harmless
    sound.playQueuedSounds();
}

} // namespace
