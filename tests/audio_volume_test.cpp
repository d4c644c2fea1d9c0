// The volumes the player sets: music and effects follow their settings and
// the mute, heard through Allegro's ALSA driver playing into a file; the
// settings come back from "settings.ini" at start-up; M mutes on any screen.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayerInput.h"
#include "audio/ogg.h"
#include "audio/sound.h"
#include "platform/Controls.h"
#include "platform/Seam.h"
#include "platform/SettingsFile.h"
#include "tests/fixtures/audio/AlsaFileSink.h"
#include "tests/fixtures/audio/SoundFixture.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/ScopedControls.h"
#include "tests/support/SettingsFile.h"

namespace {

const int CENTRE = 512;

// Both live for the whole suite: SetUpTestSuite fills them and TearDownTestSuite releases them, so
// the tests measure one growing recording by frame position.
std::string g_sinkDir;
std::unique_ptr<AlsaFileSink> g_sink;

// Stops each loaded sample before destroying it, so that no voice still plays freed memory. The
// loop takes the pointers by reference, so the nulls land in sound.samples itself and a second
// call finds nothing to free.
void freeEffects()
{
    for (SAMPLE*& sample : sound.samples) {
        if (sample) {
            stop_sample(sample);
            destroy_sample(sample);
        }
        sample = nullptr;
    }
}

// Writes the fields and nothing more. A song already playing needs applyMusicVolume() or
// setMuted() to follow, or the song has to be loaded after this call.
void setVolumes(int music, int effects, int master, bool muted)
{
    sound.maxVolumeMusic = music;
    sound.maxVolumeSounds = effects;
    sound.maxVolumeMaster = master;
    sound.muted = muted;
}

void setDefaultVolumes() { setVolumes(127, 160, 230, false); }

// Root mean square of the sound, of 32768.
double level(const std::vector<int>& mono)
{
    // An empty recording has no mean: dividing by its size would give 0 / 0.
    if (mono.empty())
        return 0;
    double sum = 0;
    // The cast comes before the multiplication, so squares and sum are doubles. Two squares of
    // full-scale samples, 2^30 each, would already overflow a 32-bit int sum.
    for (int s : mono)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / mono.size());
}

// What the device played over `seconds` of pumping, leaving out the first
// 0.3 s, which may still hold what was mixed before.
std::vector<int> heardOver(double seconds)
{
    // The start is fixed before pumping, so the 0.3 s come out of the time asked for:
    // heardOver(1.0) returns about 0.7 s and heardOver(0.6) about 0.3 s. The check below is an
    // EXPECT because ASSERT macros cannot be used in a function that returns a value.
    const long start = g_sink->frames() + g_sink->framesOf(0.3);
    EXPECT_TRUE(pumpFrames(*g_sink, [] { sound.playQueuedSounds(); }, g_sink->framesOf(seconds)));
    return g_sink->read(start, g_sink->frames());
}

class VolumeTest : public ::testing::Test {
protected:
    // The order matters. The ALSA configuration has to be chosen before the sound card is opened,
    // and the mixer's frequency and channel count, which the sink needs to read the raw file, are
    // known only once Allegro's sound is running.
    static void SetUpTestSuite()
    {
        g_sinkDir = makeTempDir();
        selectAlsaConfig(repoPath("tests/fixtures/audio/alsa-file-sink.conf"), g_sinkDir + "/out.raw");
        {
            ScopedTempCwd cwd;
            sound.initializeSoundCard();
            set_config_file("");
        }
        g_sink = std::make_unique<AlsaFileSink>(g_sinkDir + "/out.raw", get_mixer_frequency(),
                                                get_mixer_channels());
    }
    // The song's stream goes before the driver it plays on, and the directory last, when neither
    // the driver nor the sink needs the file in it.
    static void TearDownTestSuite()
    {
        music.UnloadOGG();
        remove_sound();
        g_sink.reset();
        std::system(("rm -rf '" + g_sinkDir + "'").c_str());
    }

    // The sound files go into a fresh working directory, so that has to exist before they are
    // written, and they have to be written before the load. If writing fails, the ASSERT skips the
    // load and the test body, but TearDown still runs.
    void SetUp() override
    {
        resetInput();
        setDefaultVolumes();
        cwd = std::make_unique<ScopedTempCwd>();
        // Songs long enough that none ends inside a measurement.
        ASSERT_TRUE(writeGameSoundFiles({}, 4.0));
        sound.loadSfxAndMusic();
    }
    // Keys are released before the last playQueuedSounds() so that this pass sees them up. The
    // working directory goes last.
    void TearDown() override
    {
        freeEffects();
        music.UnloadOGG();
        setDefaultVolumes();
        resetInput();
        sound.playQueuedSounds(); // the mute key's latch lets go
        cwd.reset();
    }

    std::unique_ptr<ScopedTempCwd> cwd;
    ScopedControls savedControls;
};

// The expected stream volumes fit music * master / 256, cut to a whole number: 127 * 230 / 256
// gives 114 and 255 * 230 / 256 gives 229. Volumes are set before loadSong(), which has to pick
// them up. Of about 0.7 s heard, more than 0.6 s must be loud.
TEST_F(VolumeTest, MusicIsSilentAtZeroAndMutedAndLouderWithAHigherSetting)
{
    const struct {
        int music;
        bool muted;
        int streamVolume;
    } cases[] = {{0, false, 0}, {127, false, 114}, {255, false, 229}, {255, true, 0}};
    double levels[4] = {};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        setVolumes(cases[i].music, 160, 230, cases[i].muted);
        sound.loadSong(SONG_TITLE);
        EXPECT_EQ(music.volume, cases[i].streamVolume);
        const std::vector<int> out = heardOver(1.0);
        levels[i] = level(out);
        if (cases[i].streamVolume == 0)
            EXPECT_EQ(Loudness::of(out, g_sink->rate).loudSeconds(), 0.0) << "level " << levels[i];
        else
            EXPECT_GT(Loudness::of(out, g_sink->rate).loudSeconds(), 0.6);
    }
    // Twice the stream volume, about twice the level.
    EXPECT_GT(levels[2], 1.6 * levels[1]);
    EXPECT_LT(levels[2], 2.4 * levels[1]);
}

// The song is loaded once and never reloaded, so each change has to reach the stream already
// playing.
TEST_F(VolumeTest, AChangedMusicVolumeIsHeardAtOnce)
{
    sound.loadSong(SONG_TITLE);
    const double before = level(heardOver(0.6));
    sound.maxVolumeMusic = 0;
    sound.applyMusicVolume();
    EXPECT_EQ(Loudness::of(heardOver(0.6), g_sink->rate).loudSeconds(), 0.0);
    // The restored setting is not applied here. Unmuting has to pick up the 127, or the level at
    // the end could not come back to within a fifth of the first one.
    sound.maxVolumeMusic = 127;
    sound.setMuted(true);
    EXPECT_EQ(Loudness::of(heardOver(0.6), g_sink->rate).loudSeconds(), 0.0);
    sound.setMuted(false);
    EXPECT_NEAR(level(heardOver(0.6)), before, 0.2 * before) << "the song went on streaming while silent";
}

// Checks the arithmetic without playing anything. The played volume is requested * effects / 160 *
// master / 230, cut to a whole number and capped at 255: 255 * 80 / 160 = 127.5 gives 127, while
// 255 * 255 / 160 = 406 gives 255.
TEST_F(VolumeTest, EffectVolumeScalesRelativeToTheDefaults)
{
    const struct {
        int requested, effects, master;
        bool muted;
        int played;
    } cases[] = {
        {255, 160, 230, false, 255}, // the defaults: full volume, as effects always played
        {200, 160, 230, false, 200},
        {255, 80, 230, false, 127},
        {255, 0, 230, false, 0},
        {255, 255, 230, false, 255}, // no louder than Allegro's loudest
        {255, 160, 115, false, 127},
        {255, 160, 230, true, 0},
    };
    for (const auto& c : cases) {
        setVolumes(127, c.effects, c.master, c.muted);
        EXPECT_EQ(sound.effectVolume(c.requested), c.played)
            << c.requested << " at effects " << c.effects << ", master " << c.master << (c.muted ? ", muted" : "");
    }
}

TEST_F(VolumeTest, EffectsAreSilentAtZeroAndMutedAndLouderWithAHigherSetting)
{
    music.UnloadOGG(); // only the effect is to be heard
    const struct {
        int effects;
        bool muted;
    } cases[] = {{0, false}, {40, false}, {160, false}, {160, true}};
    double levels[4] = {};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        setVolumes(127, cases[i].effects, 230, cases[i].muted);
        // Recording starts right before the effect, without heardOver(), whose skipped 0.3 s would
        // swallow an effect that is itself loud for about 0.3 s. Pumping 0.6 s lets it end before
        // the next case begins.
        const long start = g_sink->frames();
        playEffect(SFX_MENU_SELECT);
        ASSERT_TRUE(pumpFrames(*g_sink, [] { sound.playQueuedSounds(); }, g_sink->framesOf(0.6)));
        const std::vector<int> out = g_sink->read(start, g_sink->frames());
        const double loud = Loudness::of(out, g_sink->rate).loudSeconds();
        levels[i] = level(out);
        if (cases[i].effects == 0 || cases[i].muted)
            EXPECT_EQ(loud, 0.0);
        else
            EXPECT_NEAR(loud, 0.3, 0.06);
    }
    // A quarter of the volume, about a quarter of the level.
    EXPECT_GT(levels[2], 3.0 * levels[1]);
    EXPECT_LT(levels[2], 5.0 * levels[1]);
}

// Every row sets one key and runs three passes. If a held key toggled on each pass, the first row
// would still end muted after three flips, but the second row would end unmuted and fail.
TEST_F(VolumeTest, TheMuteKeyTogglesOncePerPressOnAnyLoop)
{
    // The game's start-up hands the sound its player's mute key.
    ScopedSeam<MuteKey> playersKey(g_muteKey, playerMuteKey);
    sound.loadSong(SONG_TITLE);
    const struct {
        int scancode;
        bool down;
        bool mutedAfter;
    } presses[] = {
        {KEY_M, true, true},   {KEY_M, true, true},   // held: one toggle
        {KEY_M, false, true},  {KEY_M, true, false},  {KEY_M, false, false},
        {KEY_F8, true, false},                        // not the mute key
    };
    for (const auto& p : presses) {
        key[p.scancode] = p.down;
        for (int pass = 0; pass < 3; ++pass)
            sound.playQueuedSounds();
        EXPECT_EQ(sound.muted, p.mutedAfter);
        EXPECT_EQ(music.volume, p.mutedAfter ? 0 : 114);
    }
    // A mute key of the player's choosing.
    key[KEY_F8] = 0;
    // F8 counts as a new press although no pass ran since its release, because the mute key was
    // last seen up: M was let go in the fifth row.
    controls.keys[ACTION_MUTE][0] = KEY_F8;
    key[KEY_F8] = 1;
    sound.playQueuedSounds();
    EXPECT_TRUE(sound.muted);
    // F8 is released and a pass run before M is tried. With F8 still held, an ignored M would
    // prove nothing.
    key[KEY_F8] = 0;
    sound.playQueuedSounds();
    key[KEY_M] = 1;
    sound.playQueuedSounds();
    EXPECT_TRUE(sound.muted) << "M is no longer the mute key";
}

// Has no ScopedSeam, so it also fails if another test leaves playerMuteKey behind in g_muteKey.
TEST_F(VolumeTest, WithoutThePlayersKeyNothingMutes)
{
    EXPECT_NE(g_muteKey, &playerMuteKey) << "sound reads no key until the game gives it one";
    sound.loadSong(SONG_TITLE);
    key[KEY_M] = 1;
    sound.playQueuedSounds();
    EXPECT_FALSE(sound.muted);
    key[KEY_M] = 0;
}

// Settings absent from the file fall back to 127, 160 and 230, unmuted, and values outside 0 to
// 255 are clamped: 300 becomes 255 and -5 becomes 0. With lastUsed = NONE the stored zeros give
// way to the defaults.
TEST_F(VolumeTest, StartUpReadsTheSettingsBack)
{
    const struct {
        const char* what;
        const char* file; // null: no settings.ini
        int music, effects, master;
        bool muted;
    } cases[] = {
        {"first run", nullptr, 127, 160, 230, false},
        {"the player's", "lastUsed = DIGI_ALSA\nmaxvolumemusic = 40\nmaxvolumesounds = 100\nmaxvolumemaster = 200\n",
         40, 100, 200, false},
        {"muted", "lastUsed = DIGI_ALSA\nmaxvolumemusic = 40\nmuted = 1\n", 40, 160, 230, true},
        {"out of range", "lastUsed = DIGI_ALSA\nmaxvolumemusic = 300\nmaxvolumesounds = -5\n", 255, 0, 230, false},
        // A start without a sound device wrote its zeros: not the player's choice.
        {"after a silent start", "lastUsed = NONE\nmaxvolumemusic = 0\nmaxvolumesounds = 0\nmaxvolumemaster = 230\n",
         127, 160, 230, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory for each case keeps one case's settings.ini from reaching the next.
        ScopedTempCwd inner;
        if (c.file)
            std::ofstream(SETTINGS_FILE) << "[audio]\n" << c.file;
        // No case expects 1, 2, 3 or this mute state, so a field that start-up leaves untouched
        // fails the checks.
        setVolumes(1, 2, 3, !c.muted);
        freeEffects();
        sound.initializeSoundCard();
        // The lastUsed check below reads the file, so the settings have to be on disk by then.
        // Even the first run and the NONE case must end with DIGI_ALSA.
        writeSettingsNow(); // as the start-up does
        EXPECT_EQ(sound.maxVolumeMusic, c.music);
        EXPECT_EQ(sound.maxVolumeSounds, c.effects);
        EXPECT_EQ(sound.maxVolumeMaster, c.master);
        EXPECT_EQ(sound.muted, c.muted);
        EXPECT_EQ(readConfigValue(SETTINGS_FILE, "audio", "lastUsed"), "DIGI_ALSA");
    }
}

// The values are read from the file straight after saveVolumes(), without writeSettingsNow(), so
// saving has to reach the disk by itself. Unmuting must remove the key, not store a 0.
TEST_F(VolumeTest, SavingWritesTheMuteOnlyWhileMutedAndKeepsTheRestOfTheFile)
{
    std::ofstream(SETTINGS_FILE) << "[audio]\nlastUsed = DIGI_ALSA\n\n[controls]\njump = W\n";
    setVolumes(48, 96, 230, true);
    sound.saveVolumes();
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "audio", "maxvolumemusic"), "48");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "audio", "maxvolumesounds"), "96");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "audio", "maxvolumemaster"), "230");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "audio", "muted"), "1");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "audio", "lastUsed"), "DIGI_ALSA");
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "controls", "jump"), "W");
    sound.muted = false;
    sound.saveVolumes();
    EXPECT_EQ(readConfigValue(SETTINGS_FILE, "audio", "muted"), "<missing>");
}

} // namespace
