#pragma once
// One music file at a time, streamed in 128 KiB blocks; remembers the file
// played before so the game can go back to it.
struct PACKFILE;
struct ALOGG_OGGSTREAM;

class ogg {
public:
    char prevFile[52];
    PACKFILE* file;
    ALOGG_OGGSTREAM* stream;
    char fileName[52];
    int volume;
    int pan;
    int speed;

    ogg();
    ~ogg();
    int LoadOGG(const char* name);
    int UnloadOGG();
    int PlayOGG();
    int PollOGG();
    int StopOGG();
    int LoopOGG();
    int NewVol(int vol);
};

extern ogg music;
