#pragma once
// Our Ogg Vorbis stream for Allegro: fed with blocks of the file from the
// main loop, decoded with libvorbisfile into one of Allegro's audio streams.
struct ALOGG_OGGSTREAM;

// Creates a stream from the first block of a file; `last` when that block
// holds the whole file. Returns null when the data is not Ogg Vorbis.
ALOGG_OGGSTREAM* alogg_create_oggstream(void* block, int length, int last);
void alogg_destroy_oggstream(ALOGG_OGGSTREAM* stream);
// Starts playing with the given playback buffer length in bytes, volume and
// pan (0..255). Returns 0 on success.
int alogg_play_oggstream(ALOGG_OGGSTREAM* stream, int bufferLength, int volume, int pan);
void alogg_stop_oggstream(ALOGG_OGGSTREAM* stream);
// Volume and pan 0..255, speed 1000 = normal.
int alogg_adjust_oggstream(ALOGG_OGGSTREAM* stream, int volume, int pan, int speed);
// Decodes into the playback buffer; to be called often. Returns 0 while
// playing, a negative value once the stream has stopped.
int alogg_poll_oggstream(ALOGG_OGGSTREAM* stream);
int alogg_is_playing_oggstream(ALOGG_OGGSTREAM* stream);
// A block buffer for the next part of the file, or null when the stream does
// not need one yet. Hand it back with the number of bytes written, or -1 for
// a full block (the file goes on).
void* alogg_get_oggstream_buffer(ALOGG_OGGSTREAM* stream);
void alogg_free_oggstream_buffer(ALOGG_OGGSTREAM* stream, int bytesUsed);
