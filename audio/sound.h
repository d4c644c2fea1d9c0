#pragma once
// Sound effects, the music choice per screen and theme, and the pump that
// keeps the music stream fed.
struct SAMPLE;

const int SFX_COUNT = 13;

class sound_typ {
public:
    SAMPLE* samples[SFX_COUNT];
    int volume[SFX_COUNT];
    int pan[SFX_COUNT];
    int maxVolumeSounds;
    int maxVolumeMusic;
    int maxVolumeMaster;
    int loopMusic;
    int voiceCount;

    sound_typ();
    void initializeSoundCard();
    void loadSfxAndMusic();
    void loadSong(int song);
    void unloadSfxAndMusic();
    void playSound(int index, int volume, float x);
    void playQueuedSounds();
    void queueSound(int index, int volume, float x);
    void loopSound(int index, int volume, float x);
    int getPos(int index);
    void clearQueuedSounds();
};

extern sound_typ sound;

void updateVolAndSpot(int index, int volume, float x);
