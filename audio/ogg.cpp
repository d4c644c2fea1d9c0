#include "audio/ogg.h"

#include <cstring>

ogg music;

// Placeholder until the music stream lands: silent.
ogg::ogg() : file(nullptr), stream(nullptr), volume(120), pan(128), speed(1000)
{
    prevFile[0] = '\0';
    fileName[0] = '\0';
}
ogg::~ogg() { UnloadOGG(); }
int ogg::LoadOGG(const char*) { return -1; }
int ogg::UnloadOGG() { return 0; }
int ogg::PlayOGG() { return 0; }
int ogg::PollOGG() { return 0; }
int ogg::StopOGG() { return 0; }
int ogg::LoopOGG() { return 0; }
int ogg::NewVol(int vol)
{
    volume = vol;
    return 0;
}
