// The guarded effect reader: a good WAV file gives the very sample Allegro's
// loader gives, and damaged copies (cut, random bytes, chunk sizes and
// format fields that lie) stay silent with one line naming the file.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/SampleFile.h"
#include "tests/fixtures/audio/SoundFixture.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/DamagedBytes.h"

namespace {

using Bytes = FileBytes;

// The RIFF header takes 12 bytes and the fmt chunk 8 + 16, so the data chunk starts at 36, its
// length stands at 40 and its samples begin at 44.
const size_t DATA_LENGTH_AT = 40; // in makeWav's files: fmt of 16 bytes, then data
// The contents of the fmt chunk start here, after 12 + 8 bytes. The damaged cases count on from
// it: channels at +2, sample rate at +4, bits per sample at +14.
const size_t FORMAT_AT = 20;

Bytes goodWav(int channels = 1)
{
    ToneSpec spec;
    spec.channels = channels;
    spec.seconds = 0.1;
    return makeWav(spec);
}

// Changes its own copy of the bytes, so one good file can serve many damaged cases. The value goes
// in as two bytes when `bytes` is 2 and as four for any other width.
Bytes with(Bytes b, size_t at, unsigned long value, int bytes)
{
    if (bytes == 2)
        putU16le(b, at, static_cast<unsigned>(value));
    else
        putU32le(b, at, value);
    return b;
}

// A second "data" chunk after the first.
Bytes twoSounds()
{
    Bytes b = goodWav();
    // Byte 36 is the data chunk's own header, so the copy brings a second id and length along and
    // not just more samples.
    const Bytes tail(b.begin() + 36, b.end());
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// The "data" chunk moved before the "fmt " chunk.
Bytes soundBeforeFormat()
{
    const Bytes b = goodWav();
    // The 12-byte RIFF header has to stay in front; the 24 bytes of the fmt chunk, 12 to 35, go
    // last.
    Bytes moved(b.begin(), b.begin() + 12);
    moved.insert(moved.end(), b.begin() + 36, b.end());
    moved.insert(moved.end(), b.begin() + 12, b.begin() + 36);
    return moved;
}

TEST(SampleFileTest, GoodFileGivesTheLoadersOwnSample)
{
    ScopedTempCwd cwd;
    for (int channels = 1; channels <= 2; ++channels) {
        SCOPED_TRACE(channels);
        ASSERT_TRUE(writeFile("tone.wav", goodWav(channels)));
        testing::internal::CaptureStderr();
        SAMPLE* guarded = readSample("tone.wav");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        SAMPLE* plain = load_sample("tone.wav");
        ASSERT_NE(guarded, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(guarded->len, plain->len);
        EXPECT_EQ(guarded->bits, plain->bits);
        EXPECT_EQ(guarded->stereo, plain->stereo);
        EXPECT_EQ(guarded->freq, plain->freq);
        // `len` counts sample frames, so a 16-bit stereo sample takes len * 2 * 16 / 8 bytes, four
        // for each frame.
        const size_t bytes = guarded->len * (guarded->stereo ? 2 : 1) * guarded->bits / 8;
        EXPECT_EQ(std::memcmp(guarded->data, plain->data, bytes), 0);
        destroy_sample(guarded);
        destroy_sample(plain);
    }
}

TEST(SampleFileTest, ShippedEffectsReadSilently)
{
    int effects = 0;
    for (const auto& entry : std::filesystem::directory_iterator(repoPath("data/sfx"))) {
        SCOPED_TRACE(entry.path());
        testing::internal::CaptureStderr();
        SAMPLE* sample = readSample(entry.path().c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(sample, nullptr);
        destroy_sample(sample);
        ++effects;
    }
    // Without a lower limit an empty folder would pass, since none of the checks in the loop would
    // run.
    EXPECT_GE(effects, 13);
}

TEST(SampleFileTest, MissingFileIsSilentWithoutAWord)
{
    testing::internal::CaptureStderr();
    // A file that is not there gives null like a damaged one, but must not be reported as one.
    EXPECT_EQ(readSample("no-such-effect.wav"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SampleFileTest, DamagedFilesStaySilentWithOneLine)
{
    ScopedTempCwd cwd;
    const Bytes good = goodWav();
    const std::string cut = "shorter than its header says";
    // As a signed 32-bit number 0xFFFFFFF0 is -16, while 0x7FFFFFF0 stays positive and merely
    // promises more than the file holds. "header-only" and "no-sound" are the same 44 bytes apart
    // from the data length: left as it was, the sound counts as cut; set to 0, the file counts as
    // having none.
    const struct {
        const char* name;
        Bytes bytes;
        std::string why;
    } cases[] = {
        {"cut.wav", Bytes(good.begin(), good.begin() + good.size() / 2), cut},
        {"header-only.wav", Bytes(good.begin(), good.begin() + 44), cut},
        {"random.wav", randomBytes(good.size(), 5), "not a WAV file"},
        {"empty.wav", Bytes(), "not a WAV file"},
        {"two-gigabytes.wav", with(good, DATA_LENGTH_AT, 0x7FFFFFF0ul, 4), cut},
        {"negative-length.wav", with(good, DATA_LENGTH_AT, 0xFFFFFFF0ul, 4), "negative length"},
        {"no-sound.wav", with(Bytes(good.begin(), good.begin() + 44), DATA_LENGTH_AT, 0, 4), "without sound"},
        {"short-format.wav", with(good, 16, 8, 4), "format chunk of 8 bytes"},
        {"long-format.wav", with(good, 16, 0x10000000ul, 4), cut},
        {"compressed.wav", with(good, FORMAT_AT, 2, 2), "not plain PCM"},
        {"seven-channels.wav", with(good, FORMAT_AT + 2, 7, 2), "7 channels"},
        {"no-rate.wav", with(good, FORMAT_AT + 4, 0, 4), "0 samples a second"},
        {"huge-rate.wav", with(good, FORMAT_AT + 4, 0xFFFFFFFFul, 4), "4294967295 samples a second"},
        {"twelve-bits.wav", with(good, FORMAT_AT + 14, 12, 2), "12-bit samples"},
        {"two-sounds.wav", twoSounds(), "two sounds"},
        {"sound-before-format.wav", soundBeforeFormat(), "sound comes before its format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(c.name, c.bytes));
        testing::internal::CaptureStderr();
        SAMPLE* sample = readSample(c.name);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sample, nullptr);
        if (sample)
            destroy_sample(sample);
        // Searching backwards from position 0 can only match at the very start, so this demands
        // the file's name as a prefix.
        EXPECT_EQ(errors.rfind(std::string(c.name) + ": sound not read: ", 0), 0u) << errors;
        EXPECT_NE(errors.find(c.why), std::string::npos) << errors;
        // The first line break must also be the last character, which rules out a second line.
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
    }
}

// Chunks the loader does not know are skipped, before the format or after
// the sound, and a chunk cut by the end of the file ends the walk there.
TEST(SampleFileTest, OtherChunksAreSkippedAsTheLoaderSkipsThem)
{
    Bytes b = goodWav();
    const unsigned char list[] = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 'd'};
    // Offset 12 lies right behind the RIFF header, so this chunk comes before the fmt chunk and
    // moves everything after it by 12 bytes.
    b.insert(b.begin() + 12, list, list + sizeof list);
    b.insert(b.end(), list, list + sizeof list);
    EXPECT_EQ(sampleFault(b.data(), b.size()), "");
    // The length bytes 0, 1, 0, 0 mean 256 in little-endian order, yet a single byte follows.
    const unsigned char cutChunk[] = {'j', 'u', 'n', 'k', 0, 1, 0, 0, 'x'};
    b.insert(b.end(), cutChunk, cutChunk + sizeof cutChunk);
    EXPECT_EQ(sampleFault(b.data(), b.size()), "");
}

} // namespace
