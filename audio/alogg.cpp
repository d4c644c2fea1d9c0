#include "audio/alogg.h"

#include <allegro.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// vorbisfile reads its input in small pieces, but a page (at most about
// 64 KiB) must be complete before it can be decoded, and an empty read means
// "end of file" to it. So while more blocks are to come, decoding waits until
// at least this much undecoded input is at hand.
const size_t DECODE_RESERVE = 0x11000;

const unsigned short SILENCE = 0x8000; // 16-bit unsigned sound at rest
const int MIN_BUFFER_FRAMES = 256;

} // namespace

struct ALOGG_OGGSTREAM {
    // Undecoded file data in file order; the decoder has taken everything
    // before inputPos.
    std::vector<unsigned char> input;
    size_t inputPos = 0;
    bool lastBlockIn = false;

    // The block lent to the caller by alogg_get_oggstream_buffer.
    std::vector<unsigned char> block;
    bool blockOut = false;

    // The file's first block again, given by alogg_loop_oggstream: decoding
    // goes on from it right after the last sample, in the same buffer.
    std::vector<unsigned char> loopBlock;
    bool loopBlockIsLast = false;
    bool loopWaiting = false;

    OggVorbis_File vf;
    int channels = 0;
    long rate = 0;
    int link = -1;             // chain link being decoded
    bool decodeEnded = false;  // the decoder has given its last sample

    AUDIOSTREAM* audio = nullptr;
    int bufferFrames = 0;
    long silenceSinceEnd = 0;  // frames written after the last sample of music
    bool playing = false;

    int volume = 255;
    int pan = 128;
    int speed = 1000;
};

namespace {

size_t readInput(void* ptr, size_t size, size_t count, void* source)
{
    auto* s = static_cast<ALOGG_OGGSTREAM*>(source);
    if (size == 0)
        return 0;
    const size_t available = s->input.size() - s->inputPos;
    const size_t items = std::min(count, available / size);
    std::memcpy(ptr, s->input.data() + s->inputPos, items * size);
    s->inputPos += items * size;
    return items;
}

const ov_callbacks INPUT_CALLBACKS = {readInput, nullptr, nullptr, nullptr};

size_t undecodedBytes(const ALOGG_OGGSTREAM* s) { return s->input.size() - s->inputPos; }

bool canDecode(const ALOGG_OGGSTREAM* s) { return s->lastBlockIn || undecodedBytes(s) >= DECODE_RESERVE; }

int frameBytes(const ALOGG_OGGSTREAM* s) { return s->channels * 2; }

// A chained file may change rate or channel count between links; the
// playback stream cannot follow, so the music ends where the format changes.
bool linkMatchesStream(ALOGG_OGGSTREAM* s)
{
    const vorbis_info* info = ov_info(&s->vf, -1);
    return info && info->channels == s->channels && info->rate == s->rate;
}

void fillSilence(unsigned char* pcm, int bytes)
{
    for (int i = 0; i + 1 < bytes; i += 2) {
        pcm[i] = SILENCE & 0xff;
        pcm[i + 1] = SILENCE >> 8;
    }
}

// Opens the decoder on the file's first block, now the only input. False
// when it is not Ogg Vorbis or not of the stream's rate and channels.
bool startOver(ALOGG_OGGSTREAM* s)
{
    ov_clear(&s->vf);
    s->input.swap(s->loopBlock);
    s->loopBlock.clear();
    s->inputPos = 0;
    s->lastBlockIn = s->loopBlockIsLast;
    s->loopWaiting = false;
    s->link = -1;
    return ov_open_callbacks(s, &s->vf, nullptr, 0, INPUT_CALLBACKS) == 0 && linkMatchesStream(s);
}

int decodeInto(ALOGG_OGGSTREAM* s, unsigned char* pcm, int bytes)
{
    bytes -= bytes % frameBytes(s);
    int done = 0;
    while (done < bytes && !s->decodeEnded && canDecode(s)) {
        int section = 0;
        // Little-endian, 16-bit, unsigned: the sample format of Allegro streams.
        const long n = ov_read(&s->vf, reinterpret_cast<char*>(pcm + done), bytes - done, 0, 2, 0, &section);
        if (n == OV_HOLE)
            continue;
        // A looping song: its first samples follow its last ones directly.
        if (n == 0 && s->loopWaiting && startOver(s))
            continue;
        if (n <= 0) {
            s->decodeEnded = true;
            break;
        }
        if (section != s->link) {
            if (!linkMatchesStream(s)) {
                s->decodeEnded = true;
                break;
            }
            s->link = section;
        }
        done += static_cast<int>(n);
    }
    fillSilence(pcm + done, bytes - done);
    return done;
}

int voiceFrequency(const ALOGG_OGGSTREAM* s)
{
    const long frequency = s->rate * s->speed / 1000;
    return static_cast<int>(std::max(1L, frequency));
}

void releaseVoice(ALOGG_OGGSTREAM* s)
{
    if (s->audio)
        stop_audio_stream(s->audio);
    s->audio = nullptr;
    s->playing = false;
}

// Fills every playback buffer Allegro has free. Returns false once the last
// music has been played out.
bool fillFreeBuffers(ALOGG_OGGSTREAM* s)
{
    while (void* buffer = get_audio_stream_buffer(s->audio)) {
        const int bytes = s->bufferFrames * frameBytes(s);
        const int music = decodeInto(s, static_cast<unsigned char*>(buffer), bytes);
        if (s->decodeEnded)
            s->silenceSinceEnd += (bytes - music) / frameBytes(s);
        free_audio_stream_buffer(s->audio);
        // Allegro lends a part of its ring of buffers only after that part
        // has been played. Once a whole ring of silence has followed the
        // music, the ring holds nothing else: the last sample has been heard.
        if (s->decodeEnded && s->silenceSinceEnd >= static_cast<long>(s->audio->samp->len))
            return false;
    }
    return true;
}

int clampByte(int value) { return std::clamp(value, 0, 255); }

} // namespace

ALOGG_OGGSTREAM* alogg_create_oggstream(void* block, int length, int last)
{
    if (!block || length <= 0)
        return nullptr;
    auto* s = new ALOGG_OGGSTREAM;
    const auto* bytes = static_cast<const unsigned char*>(block);
    s->input.assign(bytes, bytes + length);
    s->lastBlockIn = last != 0;
    // No seek or tell callbacks: vorbisfile then streams, which is all that
    // blocks arriving one after the other allow.
    if (ov_open_callbacks(s, &s->vf, nullptr, 0, INPUT_CALLBACKS) != 0) {
        delete s; // a failed open has already cleaned up after itself
        return nullptr;
    }
    const vorbis_info* info = ov_info(&s->vf, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
        ov_clear(&s->vf);
        delete s;
        return nullptr;
    }
    s->channels = info->channels;
    s->rate = info->rate;
    return s;
}

void alogg_destroy_oggstream(ALOGG_OGGSTREAM* stream)
{
    if (!stream)
        return;
    releaseVoice(stream);
    ov_clear(&stream->vf);
    delete stream;
}

int alogg_play_oggstream(ALOGG_OGGSTREAM* stream, int bufferLength, int volume, int pan)
{
    if (!stream)
        return -1;
    stream->volume = clampByte(volume);
    stream->pan = clampByte(pan);
    if (stream->playing)
        return alogg_adjust_oggstream(stream, stream->volume, stream->pan, stream->speed);

    stream->bufferFrames = std::max(MIN_BUFFER_FRAMES, bufferLength / frameBytes(stream));
    stream->audio = play_audio_stream(stream->bufferFrames, 16, stream->channels == 2, stream->rate,
                                      stream->volume, stream->pan);
    if (!stream->audio)
        return -1;
    stream->playing = true;
    // Hold the voice while the first buffers are decoded, so the song starts
    // with its first sample and not wherever the voice has got to meanwhile.
    const int voice = stream->audio->voice;
    voice_stop(voice);
    voice_set_frequency(voice, voiceFrequency(stream));
    if (!fillFreeBuffers(stream)) {
        releaseVoice(stream);
        return 0;
    }
    voice_set_position(voice, 0);
    voice_start(voice);
    return 0;
}

void alogg_stop_oggstream(ALOGG_OGGSTREAM* stream)
{
    if (stream)
        releaseVoice(stream);
}

int alogg_adjust_oggstream(ALOGG_OGGSTREAM* stream, int volume, int pan, int speed)
{
    if (!stream)
        return -1;
    stream->volume = clampByte(volume);
    stream->pan = clampByte(pan);
    stream->speed = speed;
    if (!stream->playing)
        return -1;
    const int voice = stream->audio->voice;
    voice_set_volume(voice, stream->volume);
    voice_set_pan(voice, stream->pan);
    voice_set_frequency(voice, voiceFrequency(stream));
    return 0;
}

int alogg_poll_oggstream(ALOGG_OGGSTREAM* stream)
{
    if (!stream || !stream->playing)
        return -1;
    if (!fillFreeBuffers(stream)) {
        releaseVoice(stream);
        return -1;
    }
    return 0;
}

int alogg_is_playing_oggstream(ALOGG_OGGSTREAM* stream) { return stream && stream->playing ? 1 : 0; }

void* alogg_get_oggstream_buffer(ALOGG_OGGSTREAM* stream)
{
    if (!stream || stream->lastBlockIn || stream->blockOut)
        return nullptr;
    if (undecodedBytes(stream) >= static_cast<size_t>(ALOGG_BLOCK_SIZE))
        return nullptr;
    stream->input.erase(stream->input.begin(), stream->input.begin() + stream->inputPos);
    stream->inputPos = 0;
    stream->block.resize(ALOGG_BLOCK_SIZE);
    stream->blockOut = true;
    return stream->block.data();
}

void alogg_free_oggstream_buffer(ALOGG_OGGSTREAM* stream, int bytesUsed)
{
    if (!stream || !stream->blockOut)
        return;
    stream->blockOut = false;
    const bool fullBlock = bytesUsed == -1;
    const int bytes = fullBlock ? ALOGG_BLOCK_SIZE : std::clamp(bytesUsed, 0, ALOGG_BLOCK_SIZE);
    stream->input.insert(stream->input.end(), stream->block.begin(), stream->block.begin() + bytes);
    stream->lastBlockIn = !fullBlock;
}

int alogg_is_oggstream_ready_to_loop(ALOGG_OGGSTREAM* stream)
{
    return stream && stream->playing && stream->lastBlockIn && !stream->loopWaiting && !stream->decodeEnded ? 1 : 0;
}

int alogg_loop_oggstream(ALOGG_OGGSTREAM* stream, void* block, int length, int last)
{
    if (!alogg_is_oggstream_ready_to_loop(stream) || !block || length <= 0)
        return -1;
    const auto* bytes = static_cast<const unsigned char*>(block);
    stream->loopBlock.assign(bytes, bytes + length);
    stream->loopBlockIsLast = last != 0;
    stream->loopWaiting = true;
    return 0;
}

int alogg_is_oggstream_loop_waiting(ALOGG_OGGSTREAM* stream) { return stream && stream->loopWaiting ? 1 : 0; }

int alogg_decode_oggstream(ALOGG_OGGSTREAM* stream, void* pcm, int bytes)
{
    if (!stream || !pcm || bytes <= 0)
        return 0;
    return decodeInto(stream, static_cast<unsigned char*>(pcm), bytes);
}

int alogg_get_oggstream_freq(ALOGG_OGGSTREAM* stream) { return stream ? static_cast<int>(stream->rate) : 0; }

int alogg_get_oggstream_channels(ALOGG_OGGSTREAM* stream) { return stream ? stream->channels : 0; }
