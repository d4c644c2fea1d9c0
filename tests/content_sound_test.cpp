// The committed sound effects and songs, read the way the game reads them:
// Allegro's load_sample for the effects, libvorbisfile for the songs. Besides
// the formats, the checks catch what a player would hear as a fault: a silent
// or clicking effect, a click where a song restarts, one song much louder
// than the others.
#include <allegro.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/AllegroTestEnvironment.h"

namespace {

const char* const kEffects[] = {
    "data/sfx/bump.wav",       "data/sfx/FishSFX.wav",    "data/sfx/grav_reverse.wav",
    "data/sfx/heal.wav",       "data/sfx/hurt.wav",       "data/sfx/medpack_pickup.wav",
    "data/sfx/melee_hit1.wav", "data/sfx/melee_hit2.wav", "data/sfx/melee_hit3.wav",
    "data/sfx/menu_select.wav", "data/sfx/oboe.wav",      "data/sfx/out_of_groove.wav",
    "data/sfx/random_blip.wav",
};

const char* const kSongs[] = {
    "data/music/r.ogg", "data/music/t.ogg", "data/music/c.ogg", "data/music/title.ogg", "data/music/lf.ogg",
};

// How long each song may last. A level takes one to four minutes, so the
// three level songs last at least two, lest the player hear one minute over
// and over; the title and victory songs are heard for less time.
struct SongLength {
    const char* name;
    double shortest;
    double longest;
};
const SongLength kSongLengths[] = {
    {"data/music/r.ogg", 120.0, 180.0},    {"data/music/t.ogg", 120.0, 180.0}, {"data/music/c.ogg", 120.0, 180.0},
    {"data/music/title.ogg", 30.0, 120.0}, {"data/music/lf.ogg", 30.0, 120.0},
};

struct SampleDeleter {
    void operator()(SAMPLE* s) const { destroy_sample(s); }
};
using SamplePtr = std::unique_ptr<SAMPLE, SampleDeleter>;

// Allegro keeps 16-bit samples unsigned, silence at 0x8000; this gives them
// back as -1..1.
std::vector<float> samplePcm(const SAMPLE* s)
{
    const auto* data = static_cast<const unsigned short*>(s->data);
    const size_t count = static_cast<size_t>(s->len) * (s->stereo ? 2 : 1);
    std::vector<float> pcm(count);
    for (size_t i = 0; i < count; ++i)
        pcm[i] = (static_cast<int>(data[i]) - 0x8000) / 32768.0f;
    return pcm;
}

// A whole song decoded to interleaved stereo frames, -1..1.
struct Song {
    bool opened = false;
    long rate = 0;
    int channels = 0;
    double seconds = 0;
    std::vector<float> pcm;
    size_t frames() const { return channels ? pcm.size() / channels : 0; }
    float at(size_t frame, int channel) const { return pcm[frame * channels + channel]; }
};

Song decodeSong(const std::string& path)
{
    Song song;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0)
        return song;
    song.opened = true;
    const vorbis_info* info = ov_info(&vf, -1);
    song.rate = info->rate;
    song.channels = info->channels;
    song.seconds = ov_time_total(&vf, -1);
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == OV_HOLE)
            continue;
        if (got <= 0)
            break;
        const auto* words = reinterpret_cast<const short*>(buffer);
        for (long i = 0; i < got / 2; ++i)
            song.pcm.push_back(words[i] / 32768.0f);
    }
    ov_clear(&vf);
    return song;
}

const Song& song(int index)
{
    static std::vector<Song> songs;
    if (songs.empty())
        for (const char* name : kSongs)
            songs.push_back(decodeSong(repoPath(name)));
    return songs[index];
}

double rmsDb(const std::vector<float>& pcm)
{
    double sum = 0;
    for (float v : pcm)
        sum += double(v) * v;
    return 10.0 * std::log10(sum / pcm.size());
}

TEST(ContentSound, EveryEffectLoadsAsShort16BitPcm)
{
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        SamplePtr s(load_sample(repoPath(name).c_str()));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->bits, 16);
        EXPECT_TRUE(s->freq == 22050 || s->freq == 44100) << s->freq;
        const double seconds = double(s->len) / s->freq;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 3.0);
    }
}

// An effect must be heard, and must start and end at rest: a voice that
// starts or stops on a non-zero sample clicks.
TEST(ContentSound, EveryEffectIsAudibleAndStartsAndEndsAtRest)
{
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        SamplePtr s(load_sample(repoPath(name).c_str()));
        ASSERT_NE(s, nullptr);
        const std::vector<float> pcm = samplePcm(s.get());
        float peak = 0;
        for (float v : pcm)
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f) << "quieter than -20 dBFS";
        EXPECT_LT(peak, 1.0f) << "clipped";
        EXPECT_LT(std::fabs(pcm.front()), 0.01f);
        EXPECT_LT(std::fabs(pcm.back()), 0.01f);
    }
}

// The length is the one the Ogg stream states (its last granule position),
// and the decoded samples must agree with it.
TEST(ContentSound, EverySongIsStereoVorbisAt44kHzOfItsLength)
{
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kSongs[i]);
        ASSERT_STREQ(kSongLengths[i].name, kSongs[i]);
        const Song& s = song(i);
        ASSERT_TRUE(s.opened);
        EXPECT_EQ(s.rate, 44100);
        EXPECT_EQ(s.channels, 2);
        EXPECT_GE(s.seconds, kSongLengths[i].shortest);
        EXPECT_LE(s.seconds, kSongLengths[i].longest);
        EXPECT_NEAR(double(s.frames()) / s.rate, s.seconds, 0.01) << "decodes to its stated length";
    }
}

// A song is several sections, quiet and loud, but none may drop out or
// blare: every whole 10 s stretch lies within 4 dB (RMS) of the whole song.
TEST(ContentSound, NoTenSecondsOfASongStandOut)
{
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kSongs[i]);
        const Song& s = song(i);
        ASSERT_TRUE(s.opened);
        const double level = rmsDb(s.pcm);
        const size_t window = static_cast<size_t>(10 * s.rate) * s.channels;
        ASSERT_GE(s.pcm.size(), window);
        for (size_t first = 0; first + window <= s.pcm.size(); first += window) {
            const std::vector<float> stretch(s.pcm.begin() + first, s.pcm.begin() + first + window);
            EXPECT_NEAR(rmsDb(stretch), level, 4.0) << "the 10 s from " << first / s.channels / s.rate << " s";
        }
    }
}

// The game restarts a song when it ends, so its last sample is followed by its
// first. The jump there must be no bigger than the song's own steps from one
// sample to the next (99.9th percentile), and the song must carry no DC offset
// that a restart would turn into a thump.
TEST(ContentSound, EverySongLoopsWithoutAClick)
{
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kSongs[i]);
        const Song& s = song(i);
        ASSERT_TRUE(s.opened);
        ASSERT_GT(s.frames(), 2u);
        for (int ch = 0; ch < s.channels; ++ch) {
            std::vector<float> steps;
            steps.reserve(s.frames());
            double sum = 0;
            for (size_t f = 0; f + 1 < s.frames(); ++f) {
                steps.push_back(std::fabs(s.at(f + 1, ch) - s.at(f, ch)));
                sum += s.at(f, ch);
            }
            const size_t rank = steps.size() * 999 / 1000;
            std::nth_element(steps.begin(), steps.begin() + rank, steps.end());
            const float seam = std::fabs(s.at(0, ch) - s.at(s.frames() - 1, ch));
            EXPECT_LE(seam, steps[rank]) << "channel " << ch;
            EXPECT_LT(std::fabs(sum / s.frames()), 0.002) << "DC offset, channel " << ch;
        }
    }
}

// The player hears the songs one after another at one music volume: none
// may stand out. RMS over both channels, within 1.5 dB of each other.
TEST(ContentSound, SongsAreLoudnessMatched)
{
    std::vector<double> levels;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(song(i).opened) << kSongs[i];
        levels.push_back(rmsDb(song(i).pcm));
    }
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(*high - *low, 1.5) << "quietest " << kSongs[low - levels.begin()] << " " << *low << " dB, loudest "
                                 << kSongs[high - levels.begin()] << " " << *high << " dB";
    EXPECT_GT(*low, -24.0) << "songs far too quiet";
}

} // namespace
