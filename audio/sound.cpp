#include "audio/sound.h"

sound_typ sound;

// Placeholder until the sound manager lands: silent.
sound_typ::sound_typ()
    : samples(), volume(), pan(), maxVolumeSounds(160), maxVolumeMusic(127), maxVolumeMaster(230),
      loopMusic(0), voiceCount(0)
{
}
void sound_typ::initializeSoundCard() {}
void sound_typ::loadSfxAndMusic() {}
void sound_typ::loadSong(int) {}
void sound_typ::unloadSfxAndMusic() {}
void sound_typ::playSound(int, int, float) {}
void sound_typ::playQueuedSounds() {}
void sound_typ::queueSound(int, int, float) {}
void sound_typ::loopSound(int, int, float) {}
int sound_typ::getPos(int) { return -1; }
void sound_typ::clearQueuedSounds() {}
void updateVolAndSpot(int, int, float) {}
