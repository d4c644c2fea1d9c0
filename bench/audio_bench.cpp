// What decoding the music costs: the stream layer decodes whole songs, fed in
// 128 KiB blocks as the game feeds them, and the time taken is reported as a
// ratio to the length of the music decoded (0.01 = one second of music costs
// 10 ms of the main loop). The baseline is the music's own duration, measured
// in the same run. Songs: a 30-second stereo piece made here (a chord with
// vibrato and a little noise, at the encoder's default quality), plus any of
// the game's songs found under data/music of the working directory, or the
// .ogg files given as arguments. Needs no display and no sound device.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/alogg.h"
#include "tests/fixtures/audio/SoundFixture.h"


namespace {

const int PLAYBACK_BUFFER = 0x10000; // bytes of sound per playback buffer, as the game plays
const int RUNS = 5;

struct Song {
    std::string name;
    std::vector<unsigned char> bytes;
};

std::vector<unsigned char> readWholeFile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

std::vector<unsigned char> makeMusicLikeSong(double seconds)
{
    const int rate = 44100, channels = 2;
    const long frames = static_cast<long>(seconds * rate);
    std::vector<float> samples(frames * channels);
    const double chord[] = {220.0, 277.2, 329.6, 440.0};
    unsigned seed = 99;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double vibrato = 1.0 + 0.004 * std::sin(2.0 * M_PI * 5.0 * t);
        const double beat = 0.6 + 0.4 * std::fabs(std::sin(M_PI * 2.0 * t)); // two pulses a second
        double value = 0;
        for (double f : chord)
            value += 0.12 * std::sin(2.0 * M_PI * f * vibrato * t);
        for (int c = 0; c < channels; ++c) {
            seed = seed * 1103515245u + 12345u;
            const double noise = (((seed >> 8) & 0xffff) / 32768.0 - 1.0) * 0.03;
            samples[i * channels + c] = static_cast<float>(beat * value * (c ? 0.9 : 1.0) + noise);
        }
    }
    return encodeOgg(samples, channels, rate, 0.4f);
}

// Decodes the whole song as the game would, returning the seconds of music.
double decodeSong(const std::vector<unsigned char>& file)
{
    const size_t firstBlock = std::min<size_t>(file.size(), ALOGG_BLOCK_SIZE);
    std::vector<unsigned char> block(file.begin(), file.begin() + firstBlock);
    const bool wholeFile = firstBlock < static_cast<size_t>(ALOGG_BLOCK_SIZE);
    ALOGG_OGGSTREAM* stream = alogg_create_oggstream(block.data(), static_cast<int>(firstBlock), wholeFile);
    if (!stream)
        return 0.0;
    size_t fed = firstBlock;
    std::vector<unsigned char> pcm(PLAYBACK_BUFFER);
    const int frameBytes = 2 * alogg_get_oggstream_channels(stream);
    long frames = 0;
    for (;;) {
        if (void* next = alogg_get_oggstream_buffer(stream)) {
            const size_t n = std::min<size_t>(file.size() - fed, ALOGG_BLOCK_SIZE);
            std::memcpy(next, file.data() + fed, n);
            fed += n;
            alogg_free_oggstream_buffer(stream, n < static_cast<size_t>(ALOGG_BLOCK_SIZE) ? static_cast<int>(n) : -1);
        }
        const int music = alogg_decode_oggstream(stream, pcm.data(), PLAYBACK_BUFFER);
        if (music <= 0)
            break;
        frames += music / frameBytes;
    }
    const double seconds = static_cast<double>(frames) / alogg_get_oggstream_freq(stream);
    alogg_destroy_oggstream(stream);
    return seconds;
}

void report(const Song& song)
{
    double best = 1e9, musicSeconds = 0;
    for (int run = 0; run < RUNS; ++run) {
        const auto start = std::chrono::steady_clock::now();
        musicSeconds = decodeSong(song.bytes);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    if (musicSeconds <= 0) {
        std::printf("%-28s not playable\n", song.name.c_str());
        return;
    }
    std::printf("%-28s %6.1f s of music, %5.0f kbit/s: decoding takes %7.2f ms per second of music"
                "  (ratio %.4f)\n",
                song.name.c_str(), musicSeconds, song.bytes.size() * 8 / musicSeconds / 1000,
                best / musicSeconds * 1000, best / musicSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<Song> songs;
    songs.push_back({"made here (30 s chord)", makeMusicLikeSong(30.0)});
    if (argc > 1) {
        for (int i = 1; i < argc; ++i)
            songs.push_back({argv[i], readWholeFile(argv[i])});
    } else {
        for (const char* name : GAME_SONG_FILES) {
            std::vector<unsigned char> bytes = readWholeFile(name);
            if (!bytes.empty())
                songs.push_back({name, std::move(bytes)});
        }
    }
    std::printf("best of %d runs; ratio = decoding time / duration of the music decoded\n", RUNS);
    for (const Song& song : songs)
        report(song);
    return 0;
}
