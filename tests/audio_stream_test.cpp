// The music stream with real output: Allegro's ALSA driver plays into a file
// (no sound card needed) and the tests check what came out.
#include <allegro.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "audio/alogg.h"
#include "audio/ogg.h"
#include "tests/fixtures/audio/AlsaFileSink.h"
#include "tests/fixtures/audio/SoundFixture.h"
#include "tests/support/AllegroTestEnvironment.h"

namespace {

std::string g_sinkDir;
std::unique_ptr<AlsaFileSink> g_sink;

class MusicStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_sinkDir = makeTempDir();
        selectAlsaConfig(repoPath("tests/fixtures/audio/alsa-file-sink.conf"), g_sinkDir + "/out.raw");
        ASSERT_EQ(install_sound(DIGI_ALSA, MIDI_NONE, nullptr), 0) << allegro_error;
        ASSERT_EQ(get_mixer_bits(), 16);
        g_sink = std::make_unique<AlsaFileSink>(g_sinkDir + "/out.raw", get_mixer_frequency(),
                                                get_mixer_channels());
    }
    static void TearDownTestSuite()
    {
        music.UnloadOGG();
        remove_sound();
        g_sink.reset();
        std::system(("rm -rf '" + g_sinkDir + "'").c_str());
    }
    void SetUp() override
    {
        music.UnloadOGG();
        music.prevFile[0] = '\0';
        music.fileName[0] = '\0';
        music.volume = 120;
        music.speed = 1000;
    }
    void TearDown() override { music.UnloadOGG(); }

    static bool pumpFrames(const std::function<void()>& feed, long frames)
    {
        return ::pumpFrames(*g_sink, feed, frames);
    }
    // Plays the loaded song with PollOGG until it has ended, plus a margin of
    // output, and returns what came out from the load on.
    static std::vector<int> playToEnd(long startFrame)
    {
        EXPECT_TRUE(pumpUntil([] { music.PollOGG(); }, [] { return !alogg_is_playing_oggstream(music.stream); }))
            << "the song never ended";
        EXPECT_TRUE(pumpFrames([] { music.PollOGG(); }, g_sink->framesOf(0.5)));
        return g_sink->read(startFrame, g_sink->frames());
    }
};

// The music that came out lasts about as long as the song. It may come out
// longer, never shorter: when the test's thread is starved of CPU (other
// programs building on the same two cores), Allegro plays its last buffer
// again, up to 0.37 s each time; a song cut short or played at the wrong
// rate stays a fault.
void expectSongLength(double measured, double expected)
{
    EXPECT_GE(measured, expected * 0.95 - 0.05) << "seconds of music heard";
    EXPECT_LE(measured, expected * 1.25 + 0.1) << "seconds of music heard";
}

std::string writeOgg(const std::string& name, const ToneSpec& spec)
{
    const std::vector<unsigned char> bytes = makeOgg(spec);
    EXPECT_TRUE(writeFile(name, bytes)) << name;
    return name;
}

long fileSize(const std::string& name)
{
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return -1;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

TEST_F(MusicStreamTest, SmallFileIsReadWholeAndPlaysForItsLength)
{
    ScopedTempCwd cwd;
    ToneSpec spec;
    spec.seconds = 2.0;
    spec.frequency = 440.0;
    const std::string song = writeOgg("small.ogg", spec);
    ASSERT_LT(fileSize(song), 0x20000);

    const long start = g_sink->frames();
    ASSERT_EQ(music.LoadOGG(song.c_str()), 0);
    ASSERT_NE(music.stream, nullptr);
    // The whole file went in as the last block: the stream never asks for more.
    EXPECT_EQ(alogg_get_oggstream_buffer(music.stream), nullptr);
    EXPECT_TRUE(pack_feof(music.file));

    const std::vector<int> out = playToEnd(start);
    const Loudness loudness = Loudness::of(out, g_sink->rate);
    expectSongLength(loudness.loudSeconds(), 2.0);
    expectSongLength(loudness.loudSpan(), 2.0);
    EXPECT_NEAR(dominantFrequency(out, g_sink->rate), 440.0, 15.0);
}

TEST_F(MusicStreamTest, LargeFileIsFedInBlocksAndPlaysToTheEnd)
{
    ScopedTempCwd cwd;
    ToneSpec spec;
    spec.seconds = 9.0;
    spec.frequency = 330.0;
    spec.noise = 0.3; // noise is expensive to encode: the file grows past several blocks
    spec.quality = 1.0f;
    const std::string song = writeOgg("large.ogg", spec);
    ASSERT_GT(fileSize(song), 3 * 0x20000);

    const long start = g_sink->frames();
    ASSERT_EQ(music.LoadOGG(song.c_str()), 0);
    EXPECT_FALSE(pack_feof(music.file));
    const std::vector<int> out = playToEnd(start);
    EXPECT_TRUE(pack_feof(music.file)) << "the file was not read to its end";
    const Loudness loudness = Loudness::of(out, g_sink->rate);
    expectSongLength(loudness.loudSeconds(), 9.0);
    expectSongLength(loudness.loudSpan(), 9.0);
}

TEST_F(MusicStreamTest, MonoAndStereoPlayAtTheirOwnRateAndPitch)
{
    const struct {
        int channels;
        int rate;
        double seconds;
        double frequency;
        int speed;
        double expectSeconds;
        double expectFrequency;
    } cases[] = {
        {1, 22050, 1.5, 330.0, 1000, 1.5, 330.0},
        {2, 22050, 1.5, 330.0, 1000, 1.5, 330.0},
        {1, 48000, 1.5, 550.0, 1000, 1.5, 550.0},
        {2, 32000, 1.5, 440.0, 1000, 1.5, 440.0},
        // Speed 2000: twice as fast, an octave up.
        {1, 22050, 2.0, 330.0, 2000, 1.0, 660.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channel(s), " << c.rate << " Hz, speed " << c.speed);
        ScopedTempCwd cwd;
        ToneSpec spec;
        spec.channels = c.channels;
        spec.rate = c.rate;
        spec.seconds = c.seconds;
        spec.frequency = c.frequency;
        const std::string song = writeOgg("tone.ogg", spec);

        const long start = g_sink->frames();
        ASSERT_EQ(music.LoadOGG(song.c_str()), 0);
        EXPECT_EQ(alogg_get_oggstream_channels(music.stream), c.channels);
        EXPECT_EQ(alogg_get_oggstream_freq(music.stream), c.rate);
        music.speed = c.speed;
        music.NewVol(music.volume);
        const std::vector<int> out = playToEnd(start);
        const Loudness loudness = Loudness::of(out, g_sink->rate);
        expectSongLength(loudness.loudSeconds(), c.expectSeconds);
        // The pitch is taken after the first quarter second: the device may
        // have mixed a moment at normal speed before the new speed was set.
        const long settled = loudness.firstLoudFrame(g_sink->rate) + g_sink->framesOf(0.25);
        ASSERT_LT(settled, static_cast<long>(out.size()));
        EXPECT_NEAR(dominantFrequency(std::vector<int>(out.begin() + settled, out.end()), g_sink->rate),
                    c.expectFrequency, c.expectFrequency * 0.02);
        music.UnloadOGG();
    }
}

TEST_F(MusicStreamTest, LoopingSongKeepsPlayingPastItsEndAndRecordsItselfAsPrevious)
{
    ScopedTempCwd cwd;
    ToneSpec spec;
    spec.seconds = 1.0;
    const std::string song = writeOgg("loop.ogg", spec);

    const long start = g_sink->frames();
    ASSERT_EQ(music.LoadOGG(song.c_str()), 0);
    EXPECT_STREQ(music.prevFile, "");
    ASSERT_TRUE(pumpFrames([] { music.LoopOGG(); }, g_sink->framesOf(4.0)));
    EXPECT_STREQ(music.fileName, "loop.ogg");
    EXPECT_STREQ(music.prevFile, "loop.ogg");

    const std::vector<int> out = g_sink->read(start, g_sink->frames());
    const Loudness whole = Loudness::of(out, g_sink->rate);
    EXPECT_GT(whole.loudSeconds(), 2.5) << "four seconds of a one-second song hold at least three plays";
    const long lastSecond = static_cast<long>(out.size()) - g_sink->rate;
    const Loudness end = Loudness::of(std::vector<int>(out.begin() + lastSecond, out.end()), g_sink->rate);
    EXPECT_GT(end.loudSeconds(), 0.3);
}

// The sound a file holds, as libvorbisfile decodes it straight from the
// disk, channels averaged as the sink reads them.
std::vector<double> decodeFile(const std::string& name)
{
    std::vector<double> mono;
    OggVorbis_File vf;
    if (ov_fopen(name.c_str(), &vf) != 0)
        return mono;
    const int channels = ov_info(&vf, -1)->channels;
    std::vector<short> pcm(4096);
    int section = 0;
    long bytes;
    while ((bytes = ov_read(&vf, reinterpret_cast<char*>(pcm.data()), 2 * static_cast<int>(pcm.size()), 0, 2, 1,
                            &section)) != 0) {
        if (bytes < 0)
            continue;
        for (long i = 0; i + channels <= bytes / 2; i += channels) {
            double sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += pcm[i + c];
            mono.push_back(sum / channels);
        }
    }
    ov_clear(&vf);
    return mono;
}

// Root mean square of what came out from `at` on, less `scale` times the
// `length` samples of `song` from `from` on.
double residualAt(const std::vector<int>& out, long at, const std::vector<double>& song, long from, long length,
                  double scale)
{
    double sum = 0;
    for (long i = 0; i < length; ++i) {
        const double difference = out[at + i] - scale * song[from + i];
        sum += difference * difference;
    }
    return std::sqrt(sum / length);
}

double rmsOf(const std::vector<double>& song, long from, long length, double scale)
{
    double sum = 0;
    for (long i = 0; i < length; ++i)
        sum += song[from + i] * song[from + i];
    return scale * std::sqrt(sum / length);
}

// Where in `out`, between `first` and `last`, the song's opening `length`
// samples come out: the position where the two are most alike in shape
// (normalised correlation, whatever the volume).
long bestMatch(const std::vector<int>& out, long first, long last, const std::vector<double>& song, long length)
{
    long best = first;
    double bestLikeness = -2.0;
    for (long at = std::max(0L, first); at <= last && at + length <= static_cast<long>(out.size()); ++at) {
        double dot = 0, outEnergy = 0, songEnergy = 0;
        for (long i = 0; i < length; ++i) {
            dot += out[at + i] * song[i];
            outEnergy += static_cast<double>(out[at + i]) * out[at + i];
            songEnergy += song[i] * song[i];
        }
        const double likeness = outEnergy > 0 ? dot / std::sqrt(outEnergy * songEnergy) : 0.0;
        if (likeness > bestLikeness) {
            bestLikeness = likeness;
            best = at;
        }
    }
    return best;
}

// The longest run of near-silent samples between two positions, in frames.
long longestSilence(const std::vector<int>& out, long from, long to)
{
    long longest = 0, run = 0;
    for (long i = std::max(0L, from); i < to && i < static_cast<long>(out.size()); ++i) {
        run = std::abs(out[i]) < 16 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// A tone that swells from soft to loud and ends in the middle of a cycle, so
// its last samples and its first are nothing alike and each seam of a loop
// can only be matched in one place; with white noise added (which makes big
// files), when `noise` is not 0. Stereo, both channels alike.
std::vector<float> swellingTone(int rate, double seconds, double noise)
{
    const long frames = static_cast<long>(seconds * rate);
    std::vector<float> samples(2 * frames);
    unsigned seed = 2024;
    for (long i = 0; i < frames; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double white = ((seed >> 8) & 0xffff) / 32768.0 - 1.0;
        const double swell = 0.15 + 0.45 * i / frames;
        const double value = swell * std::sin(2.0 * M_PI * 330.5 * i / rate) + noise * white;
        samples[2 * i] = samples[2 * i + 1] = static_cast<float>(value);
    }
    return samples;
}

TEST_F(MusicStreamTest, LoopingSongStartsAgainRightAfterItsLastSample)
{
    const struct {
        const char* what;
        double seconds;
        double noise;
        float quality;
        bool severalBlocks;
    } cases[] = {
        {"a song read whole at its load", 1.0, 0.0, 0.6f, false},
        {"a song fed in blocks, its file read again for each loop", 3.5, 0.4, 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempCwd cwd;
        music.prevFile[0] = '\0';
        // At the mixer's own rate the song's samples reach the output one for one.
        const int rate = g_sink->rate;
        ASSERT_TRUE(writeFile("seam.ogg", encodeOgg(swellingTone(rate, c.seconds, c.noise), 2, rate, c.quality)));
        EXPECT_EQ(fileSize("seam.ogg") > 0x20000, c.severalBlocks) << fileSize("seam.ogg") << " bytes";
        const std::vector<double> song = decodeFile("seam.ogg");
        const long n = static_cast<long>(song.size());
        ASSERT_GT(n, rate / 2);

        // Two seams and a little more.
        const long start = g_sink->frames();
        ASSERT_EQ(music.LoadOGG("seam.ogg"), 0);
        ASSERT_TRUE(pumpFrames([] { music.LoopOGG(); }, 2 * n + g_sink->framesOf(1.5)));
        const std::vector<int> out = g_sink->read(start, g_sink->frames());
        music.UnloadOGG();

        // The first play: where its opening came out (the device may still
        // have been playing the end of the song before), and how loud the
        // mixer made it.
        const long window = g_sink->framesOf(0.02);
        const long heard = Loudness::of(out, rate).firstLoudFrame(rate);
        ASSERT_GE(heard, 0) << "the song never came out";
        long playStart = bestMatch(out, 0, heard + g_sink->framesOf(0.3), song, window);
        double dot = 0, energy = 0;
        for (long i = 0; i < window; ++i) {
            dot += out[playStart + i] * song[i];
            energy += song[i] * song[i];
        }
        const double scale = dot / energy;
        ASSERT_GT(scale, 0.05) << "the music came out far too soft to compare";
        ASSERT_LT(residualAt(out, playStart, song, 0, window, scale), 0.05 * rmsOf(song, 0, window, scale))
            << "what came out is not the file's sound";

        // Each seam: the song's opening comes out again, and the samples right
        // before it are the song's last ones, with no silence in between. The
        // search reaches half a second past the song's end, beyond any gap.
        int seams = 0;
        while (playStart + 2 * n + window <= static_cast<long>(out.size()) || seams < 2) {
            SCOPED_TRACE(testing::Message() << "seam " << seams + 1);
            ASSERT_LE(playStart + n + g_sink->framesOf(0.5) + window, static_cast<long>(out.size()));
            const long next = bestMatch(out, playStart + n - g_sink->framesOf(0.05),
                                        playStart + n + g_sink->framesOf(0.5), song, window);
            const double silenceMs = 1000.0 * g_sink->seconds(longestSilence(out, next - g_sink->framesOf(0.5), next + window));
            RecordProperty(std::string(c.severalBlocks ? "blocks" : "whole") + "Seam" + std::to_string(seams + 1) +
                               "SilenceMs",
                           std::to_string(silenceMs));
            EXPECT_LE(silenceMs, 10.0) << "milliseconds of silence at the seam";
            EXPECT_LT(residualAt(out, next, song, 0, window, scale), 0.05 * rmsOf(song, 0, window, scale))
                << "the song's first samples are not where it starts again";
            EXPECT_LT(residualAt(out, next - window, song, n - window, window, scale),
                      0.05 * rmsOf(song, n - window, window, scale))
                << "the samples before the new start are not the song's last ones";
            playStart = next;
            ++seams;
        }
        EXPECT_STREQ(music.prevFile, "seam.ogg") << "a looped song is the song played before";
    }
}

TEST_F(MusicStreamTest, StopSilencesTheMusic)
{
    ScopedTempCwd cwd;
    ToneSpec spec;
    spec.seconds = 6.0;
    const std::string song = writeOgg("stop.ogg", spec);

    const long start = g_sink->frames();
    ASSERT_EQ(music.LoadOGG(song.c_str()), 0);
    ASSERT_TRUE(pumpFrames([] { music.PollOGG(); }, g_sink->framesOf(1.5)));
    const long stopped = g_sink->frames();
    EXPECT_EQ(music.StopOGG(), 0);
    EXPECT_FALSE(alogg_is_playing_oggstream(music.stream));
    ASSERT_TRUE(pumpFrames([] { music.PollOGG(); }, g_sink->framesOf(2.0)));

    const Loudness before = Loudness::of(g_sink->read(start, stopped), g_sink->rate);
    EXPECT_GT(before.loudSeconds(), 1.0);
    // What was already in the device's buffer at the stop may still come out.
    const long settled = stopped + g_sink->framesOf(0.3);
    const Loudness after = Loudness::of(g_sink->read(settled, g_sink->frames()), g_sink->rate);
    EXPECT_GT(after.rms.size(), 100u);
    EXPECT_EQ(after.loudSeconds(), 0.0);
}

TEST_F(MusicStreamTest, UnplayableFilesAreRefusedAndStaySilent)
{
    ScopedTempCwd cwd;
    ASSERT_TRUE(writeFile("empty.ogg", {}));
    ASSERT_TRUE(writeFile("garbage.ogg", std::vector<unsigned char>(5000, 0x5a)));
    const std::string longName(52, 'n');
    ToneSpec spec;
    writeOgg(longName, spec); // exists, but its name is too long to keep

    const long start = g_sink->frames();
    const char* const names[] = {"missing.ogg", "empty.ogg", "garbage.ogg", longName.c_str()};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(music.LoadOGG(name), -1);
        EXPECT_EQ(music.stream, nullptr);
        EXPECT_EQ(music.file, nullptr);
        EXPECT_EQ(music.PollOGG(), 0);
        EXPECT_EQ(music.LoopOGG(), 0);
        EXPECT_EQ(music.StopOGG(), 0);
        music.NewVol(77);
        EXPECT_EQ(music.volume, 77);
    }
    EXPECT_EQ(std::strlen(music.fileName), 0u) << "nothing of the long name is kept";
    ASSERT_TRUE(pumpFrames([] { music.LoopOGG(); }, g_sink->framesOf(1.0)));
    EXPECT_EQ(Loudness::of(g_sink->read(start, g_sink->frames()), g_sink->rate).loudSeconds(), 0.0);
}

// Songs damaged on the disk: cut in its headers, the song is refused and
// silent; cut later, or with random bytes past its headers, it plays what it
// holds and ends, as a song ends; never a crash.
TEST_F(MusicStreamTest, DamagedSongsPlayWhatTheyHoldAndEnd)
{
    ScopedTempCwd cwd;
    ToneSpec small;
    small.seconds = 2.0;
    ToneSpec large = small;
    large.seconds = 6.0;
    large.noise = 0.3; // several blocks of the file
    large.quality = 1.0f;
    const std::vector<unsigned char> smallSong = makeOgg(small), largeSong = makeOgg(large);
    ASSERT_GT(largeSong.size(), 2u * 0x20000);
    auto cutAt = [](std::vector<unsigned char> b, size_t size) {
        b.resize(size);
        return b;
    };
    auto noiseFrom = [](std::vector<unsigned char> b, size_t from) {
        std::srand(17);
        for (size_t i = from; i < b.size(); ++i)
            b[i] = static_cast<unsigned char>(std::rand() >> 7);
        return b;
    };
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        bool opens;
        double mostSeconds; // of music heard
    } cases[] = {
        {"cut-in-its-headers.ogg", cutAt(smallSong, 200), false, 0.0},
        {"cut-in-half.ogg", cutAt(smallSong, smallSong.size() / 2), true, 1.0},
        {"noise-after-headers.ogg", noiseFrom(smallSong, 6000), true, 2.0},
        {"cut-after-two-blocks.ogg", cutAt(largeSong, 2 * 0x20000 + 1000), true,
         6.0 * (2 * 0x20000 + 1000) / largeSong.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(c.name, c.bytes));
        const long start = g_sink->frames();
        ASSERT_EQ(music.LoadOGG(c.name), c.opens ? 0 : -1);
        if (c.opens) {
            const Loudness heard = Loudness::of(playToEnd(start), g_sink->rate);
            EXPECT_LE(heard.loudSeconds(), c.mostSeconds * 1.1 + 0.4);
        } else {
            EXPECT_EQ(music.stream, nullptr);
            ASSERT_TRUE(pumpFrames([] { music.LoopOGG(); }, g_sink->framesOf(0.5)));
            EXPECT_EQ(Loudness::of(g_sink->read(start, g_sink->frames()), g_sink->rate).loudSeconds(), 0.0);
        }
        music.UnloadOGG();
    }
}

TEST_F(MusicStreamTest, FileNamesAndGoingBack)
{
    ScopedTempCwd cwd;
    ToneSpec spec;
    spec.seconds = 3.0;
    writeOgg("first.ogg", spec);
    writeOgg("second.ogg", spec);
    // 51 characters: the longest name there is room for.
    const std::string longest = "music_" + std::string(41, 'x') + ".ogg";
    ASSERT_EQ(longest.size(), 51u);
    writeOgg(longest, spec);

    ASSERT_EQ(music.LoadOGG("first.ogg"), 0);
    ASSERT_EQ(music.LoadOGG("second.ogg"), 0);
    EXPECT_STREQ(music.prevFile, "first.ogg");
    music.speed = 1500;
    ASSERT_EQ(music.LoadOGG(nullptr), 0);
    EXPECT_STREQ(music.fileName, "first.ogg");
    EXPECT_STREQ(music.prevFile, "first.ogg") << "going back keeps the previous name";
    EXPECT_EQ(music.speed, 1000);
    EXPECT_TRUE(alogg_is_playing_oggstream(music.stream));

    const long start = g_sink->frames();
    ASSERT_EQ(music.LoadOGG(longest.c_str()), 0);
    EXPECT_EQ(longest, music.fileName);
    EXPECT_TRUE(alogg_is_playing_oggstream(music.stream));
    ASSERT_TRUE(pumpFrames([] { music.PollOGG(); }, g_sink->framesOf(1.0)));
    EXPECT_GT(Loudness::of(g_sink->read(start, g_sink->frames()), g_sink->rate).loudSeconds(), 0.5);
}

} // namespace
