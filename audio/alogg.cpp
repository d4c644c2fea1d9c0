#include "audio/alogg.h"

// Placeholder until the stream layer lands: no stream can be created.
ALOGG_OGGSTREAM* alogg_create_oggstream(void*, int, int) { return nullptr; }
void alogg_destroy_oggstream(ALOGG_OGGSTREAM*) {}
int alogg_play_oggstream(ALOGG_OGGSTREAM*, int, int, int) { return -1; }
void alogg_stop_oggstream(ALOGG_OGGSTREAM*) {}
int alogg_adjust_oggstream(ALOGG_OGGSTREAM*, int, int, int) { return -1; }
int alogg_poll_oggstream(ALOGG_OGGSTREAM*) { return -1; }
int alogg_is_playing_oggstream(ALOGG_OGGSTREAM*) { return 0; }
void* alogg_get_oggstream_buffer(ALOGG_OGGSTREAM*) { return nullptr; }
void alogg_free_oggstream_buffer(ALOGG_OGGSTREAM*, int) {}
