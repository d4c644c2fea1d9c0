#pragma once
// Our Ogg Vorbis stream for Allegro: fed with blocks of the file from the
// main loop, decoded with libvorbisfile into one of Allegro's audio streams.
//
// Life of a stream: create it from the first block of the file, play it, and
// then call poll often (every pass of every loop): poll decodes into the
// playback buffer. Whenever the stream has less than a block of undecoded
// data left and the file goes on, get_buffer hands out a block to fill;
// free_buffer takes it back. Once the last block has been decoded and played,
// is_playing turns 0 and the stream's voice is released.
//
// Every call accepts a null stream and then does nothing.
struct ALOGG_OGGSTREAM;

// Size of the blocks of the file the stream takes: 128 KiB.
const int ALOGG_BLOCK_SIZE = 0x20000;

// Creates a stream from the first block of a file (copied); `last` when that
// block holds the whole file. Returns null when the data is not Ogg Vorbis,
// or has more than two channels (Allegro streams are mono or stereo).
ALOGG_OGGSTREAM* alogg_create_oggstream(void* block, int length, int last);
void alogg_destroy_oggstream(ALOGG_OGGSTREAM* stream);
// Starts playing at the given volume and pan (0..255) with playback buffers
// of `bufferLength` bytes of decoded sound each (Allegro keeps two). The
// sample rate and channel count are the file's. Returns 0 on success,
// negative when no voice is free. On a stream that is already playing it
// only sets volume and pan.
int alogg_play_oggstream(ALOGG_OGGSTREAM* stream, int bufferLength, int volume, int pan);
// Silences the stream and frees its voice; decoding state and blocks are
// kept, so playing it again goes on where the decoder stopped.
void alogg_stop_oggstream(ALOGG_OGGSTREAM* stream);
// Volume and pan 0..255, speed 1000 = normal (2000 = twice as fast and an
// octave higher). Returns 0, or negative without a playing stream; the
// values are kept for the next play either way.
int alogg_adjust_oggstream(ALOGG_OGGSTREAM* stream, int volume, int pan, int speed);
// Decodes into every playback buffer Allegro has free. Returns 0 while
// playing, negative once the stream is stopped or has played to its end.
int alogg_poll_oggstream(ALOGG_OGGSTREAM* stream);
// 1 from play until stop or until the last block has been played, else 0.
int alogg_is_playing_oggstream(ALOGG_OGGSTREAM* stream);
// A block buffer of ALOGG_BLOCK_SIZE bytes for the next part of the file,
// or null when the stream does not need one yet (or already has the last).
// Hand it back with the number of bytes written, or -1 for a full block
// (the file goes on); any other count marks the file's last block.
void* alogg_get_oggstream_buffer(ALOGG_OGGSTREAM* stream);
void alogg_free_oggstream_buffer(ALOGG_OGGSTREAM* stream, int bytesUsed);

// Looping with no gap: once a playing stream holds its file's last block,
// it is ready to be given the file's first block again (copied; `last` as for
// alogg_create_oggstream). Decoding then goes on from that block right after
// the song's last sample, in the same playback buffer, so the song's first
// samples follow its last ones directly; the stream asks for the blocks after
// it as it did the first time. A block that does not open as Ogg Vorbis of
// the stream's rate and channels ends the stream as if none had been given.
// alogg_loop_oggstream returns 0 when it takes the block, negative when the
// stream is not ready for one.
int alogg_is_oggstream_ready_to_loop(ALOGG_OGGSTREAM* stream);
int alogg_loop_oggstream(ALOGG_OGGSTREAM* stream, void* block, int length, int last);
// 1 from alogg_loop_oggstream until the song has started over.
int alogg_is_oggstream_loop_waiting(ALOGG_OGGSTREAM* stream);

// Decodes up to `bytes` of 16-bit unsigned little-endian sound (interleaved
// when stereo) into `pcm`, as poll does for a playback buffer. Returns the
// bytes of music written; the rest of `pcm` is filled with silence. Exposed so
// the decoding cost can be measured without a sound device.
int alogg_decode_oggstream(ALOGG_OGGSTREAM* stream, void* pcm, int bytes);
// The file's sample rate and channel count (0 without a stream).
int alogg_get_oggstream_freq(ALOGG_OGGSTREAM* stream);
int alogg_get_oggstream_channels(ALOGG_OGGSTREAM* stream);
