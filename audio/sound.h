#pragma once
// Sound effects, the music choice per screen and theme, and the pump that
// keeps the music stream fed. Without a sound device, or with effect and
// music files missing, every call still works and the game is silent.
struct SAMPLE;

const int SFX_COUNT = 13;

class sound_typ {
public:
    SAMPLE* samples[SFX_COUNT];
    int volume[SFX_COUNT]; // volume of a queued play; 0: nothing queued
    int pan[SFX_COUNT];
    int maxVolumeSounds;
    int maxVolumeMusic;
    int maxVolumeMaster;
    int loopMusic;
    int voiceCount;

    sound_typ();
    // Opens the first digital driver that works, recording each one tried as
    // "lastUsed" in "settings.ini"; with none, "NONE" and silence.
    void initializeSoundCard();
    void loadSfxAndMusic();
    // Songs -1 (the previous one) to 4; any number sets the music volume.
    void loadSong(int song);
    void unloadSfxAndMusic();
    void playSound(int index, int volume, float x);
    // Called on every tick and every pass of every waiting loop: feeds the
    // music, then plays the queued effects.
    void playQueuedSounds();
    void queueSound(int index, int volume, float x);
    void loopSound(int index, int volume, float x);
    int getPos(int index);
    void clearQueuedSounds();
};

extern sound_typ sound;

// Sets the volume and the pan (from the screen position x) of an effect's
// next play.
void updateVolAndSpot(int index, int volume, float x);
