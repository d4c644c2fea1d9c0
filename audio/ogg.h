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
    // Opens `name` (null: the file played before) and plays it. 0 on success,
    // -1 when the file is missing, empty or not Ogg Vorbis, or when the name
    // has 52 characters or more: the music is then silent until the next
    // successful load.
    int LoadOGG(const char* name);
    int UnloadOGG();
    int PlayOGG();
    // Feeds the stream: hands it the next block of the file when it asks,
    // then lets it decode.
    int PollOGG();
    int StopOGG();
    // PollOGG, and the song starts again from the top: its first samples
    // right after its last ones (the file is read again from its start once
    // its last block has been handed over), or, for a stopped song or one too
    // short for that, reloaded once it has ended.
    int LoopOGG();
    int NewVol(int vol);
};

extern ogg music;
