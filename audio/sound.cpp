#include "audio/sound.h"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "audio/SampleFile.h"
#include "audio/ogg.h"
#include "platform/ScreenBitmaps.h"
#include "platform/SettingsFile.h"

sound_typ sound;

namespace {

class SilentListener : public EffectListener {
public:
    void effectPlayed(int) override {}
};
SilentListener nobodyListens;

class NoMuteKey : public MuteKey {
public:
    bool held() override { return false; }
};
NoMuteKey noMuteKey;

} // namespace

EffectListener* g_effectListener = &nobodyListens;
MuteKey* g_muteKey = &noMuteKey;

namespace {

const char* const AUDIO_SECTION = "audio";
// Written only while muted, so a player who never mutes finds the section as
// it always was.
const char* const MUTED_KEY = "muted";

// A digital driver to try at start-up, and the voices to reserve before it
// (0: keep the reservation of the attempt before).
struct DriverAttempt {
    const char* name;
    int id;
    int voices;
};

// Linux has no DirectX or WaveOut: its own digital drivers take their places,
// the most capable first with the most voices, as on Windows. ALSA is what a
// desktop Linux has today; OSS serves older systems and emulation layers.
// Autodetection comes last and may end on Allegro's silent driver.
const DriverAttempt DRIVER_CHAIN[] = {
    {"DIGI_ALSA", DIGI_ALSA, 64},
    {"DIGI_OSS", DIGI_OSS, 32},
    {"DIGI_AUTODETECT", DIGI_AUTODETECT, -1},
};

// Allegro ignores this argument; the game has always passed it.
const char* const UNUSED_SOUND_CONFIG = "data/sfx/shipcannon1.wav";

const char* const EFFECT_FILES[SFX_COUNT] = {
    "data/sfx/bump.wav",           "data/sfx/FishSFX.wav",      "data/sfx/grav_reverse.wav",
    "data/sfx/heal.wav",           "data/sfx/hurt.wav",         "data/sfx/medpack_pickup.wav",
    "data/sfx/melee_hit1.wav",     "data/sfx/melee_hit2.wav",   "data/sfx/melee_hit3.wav",
    "data/sfx/menu_select.wav",    "data/sfx/oboe.wav",         "data/sfx/out_of_groove.wav",
    "data/sfx/random_blip.wav",
};

const int FIRST_SONG = SONG_PREVIOUS;
const int LAST_SONG = SONG_VICTORY;
// Songs 0 to 4; song -1 has no file: it goes back to the previous track.
const char* const SONG_FILES[] = {
    "data/music/r.ogg",     // rock levels
    "data/music/t.ogg",     // trance levels
    "data/music/c.ogg",     // classical levels
    "data/music/title.ogg", // title and level-select screens
    "data/music/lf.ogg",    // victory screen
};
const char* const TITLE_SONG = SONG_FILES[SONG_TITLE];

// Effects play between 900 and 1099 thousandths of their natural pitch, so a
// sound repeated many times never sounds mechanical.
int randomPitch() { return 900 + rand() % 200; }

bool validEffect(int index) { return index >= 0 && index < SFX_COUNT; }

// Allegro's silent driver opens even without a sound device; it counts as no
// driver at all.
bool realDriverOpened() { return digi_driver && digi_driver->id != DIGI_NONE && digi_driver->name && digi_driver->name[0]; }

int volumeSetting(const char* name, int defaultValue)
{
    return std::clamp(get_config_int(AUDIO_SECTION, name, defaultValue), 0, VOLUME_MAX);
}

} // namespace

sound_typ::sound_typ()
    : samples(), volume(), pan(), maxVolumeSounds(DEFAULT_VOLUME_SOUNDS), maxVolumeMusic(DEFAULT_VOLUME_MUSIC),
      maxVolumeMaster(DEFAULT_VOLUME_MASTER), loopMusic(0), voiceCount(0), muted(false),
      noDevice(false)
{
}

void sound_typ::initializeSoundCard()
{
    for (int i = 0; i < SFX_COUNT; ++i) {
        samples[i] = nullptr;
        volume[i] = 0;
        pan[i] = 0;
    }
    // The settings stay the current configuration afterwards: the start-up
    // reads the controls from them too, then writes them (writeSettingsNow).
    useSettings();
    readVolumes();
    const std::string chosen = get_config_string(AUDIO_SECTION, "lastUsed", "");
    bool opened = false;
    for (const DriverAttempt& attempt : DRIVER_CHAIN) {
        set_config_string(AUDIO_SECTION, "lastUsed", attempt.name);
        if (attempt.voices != 0)
            reserve_voices(attempt.voices, -1);
        if (install_sound(attempt.id, MIDI_NONE, UNUSED_SOUND_CONFIG) == 0) {
            opened = realDriverOpened();
            break;
        }
    }
    // A start without a device plays in silence and keeps what the player
    // set: the volumes, and the driver that worked before ("NONE" only when
    // none ever did), for the next start that finds the device again.
    noDevice = !opened;
    if (noDevice)
        set_config_string(AUDIO_SECTION, "lastUsed", chosen.empty() ? "NONE" : chosen.c_str());
}

// The volumes a start without a sound device wrote in earlier versions
// (music and effects 0, driver "NONE") are not the player's: read back, they
// would keep the game silent for ever once a device is there again. After
// such a start the defaults come back.
void sound_typ::readVolumes()
{
    muted = get_config_int(AUDIO_SECTION, MUTED_KEY, 0) != 0;
    const bool silentStartWrote = std::string(get_config_string(AUDIO_SECTION, "lastUsed", "")) == "NONE" &&
                                  get_config_int(AUDIO_SECTION, "maxvolumemusic", -1) == 0 &&
                                  get_config_int(AUDIO_SECTION, "maxvolumesounds", -1) == 0;
    if (silentStartWrote) {
        maxVolumeMaster = DEFAULT_VOLUME_MASTER;
        maxVolumeSounds = DEFAULT_VOLUME_SOUNDS;
        maxVolumeMusic = DEFAULT_VOLUME_MUSIC;
        return;
    }
    maxVolumeMaster = volumeSetting("maxvolumemaster", DEFAULT_VOLUME_MASTER);
    maxVolumeSounds = volumeSetting("maxvolumesounds", DEFAULT_VOLUME_SOUNDS);
    maxVolumeMusic = volumeSetting("maxvolumemusic", DEFAULT_VOLUME_MUSIC);
}

void sound_typ::loadSfxAndMusic()
{
    for (int i = 0; i < SFX_COUNT; ++i) {
        if (samples[i])
            destroy_sample(samples[i]);
        samples[i] = nullptr;
    }
    for (int i = 0; i < SFX_COUNT; ++i)
        samples[i] = readSample(EFFECT_FILES[i]);
    // The title song is opened now, silent until the title screen starts it.
    music.LoadOGG(TITLE_SONG);
    music.StopOGG();
    loopMusic = 1;
}

void sound_typ::loadSong(int song)
{
    if (song == FIRST_SONG)
        music.LoadOGG(nullptr);
    else if (song > FIRST_SONG && song <= LAST_SONG)
        music.LoadOGG(SONG_FILES[song]);
    applyMusicVolume();
}

void sound_typ::applyMusicVolume()
{
    music.NewVol(muted || noDevice ? 0 : (maxVolumeMusic * maxVolumeMaster) >> 8);
}

void sound_typ::setMuted(bool on)
{
    muted = on;
    applyMusicVolume();
    if (muted)
        for (SAMPLE* sample : samples)
            if (sample)
                stop_sample(sample);
}

// Effects used to play at full volume whatever the settings. They follow the
// effect and master volumes relative to their defaults: the defaults give the
// full volume effects always had, 0 gives silence, a lower setting its share.
// A setting above the default cannot make an effect louder than Allegro's
// loudest voice.
int sound_typ::effectVolume(int requested) const
{
    if (muted || noDevice)
        return 0;
    const long scaled = static_cast<long>(requested) * maxVolumeSounds * maxVolumeMaster /
                        (DEFAULT_VOLUME_SOUNDS * DEFAULT_VOLUME_MASTER);
    return static_cast<int>(std::clamp(scaled, 0L, static_cast<long>(VOLUME_MAX)));
}

bool sound_typ::saveVolumes()
{
    useSettings();
    putVolumes();
    // Written now rather than at exit, so the settings survive a program that
    // is ended from outside; whole, or not at all.
    return writeSettingsNow();
}

void sound_typ::putVolumes()
{
    set_config_int(AUDIO_SECTION, "maxvolumemaster", maxVolumeMaster);
    set_config_int(AUDIO_SECTION, "maxvolumesounds", maxVolumeSounds);
    set_config_int(AUDIO_SECTION, "maxvolumemusic", maxVolumeMusic);
    set_config_string(AUDIO_SECTION, MUTED_KEY, muted ? "1" : nullptr);
}

void sound_typ::unloadSfxAndMusic()
{
    saveVolumes();
    for (int i = 0; i < SFX_COUNT; ++i) {
        if (samples[i])
            destroy_sample(samples[i]);
        samples[i] = nullptr;
    }
    music.UnloadOGG();
}

void sound_typ::playSound(int index, int volume, float x)
{
    if (!validEffect(index))
        return;
    updateVolAndSpot(index, volume, x);
    const int heard = effectVolume(this->volume[index]);
    if (samples[index] && heard > 0) {
        const int voice = play_sample(samples[index], heard, pan[index], randomPitch(), 0);
        voiceCount = std::max(voiceCount, voice + 1);
    }
    // A queued play of the same effect would only repeat this one.
    this->volume[index] = 0;
}

// M (or the key the player chose) mutes and unmutes once per press, on any
// screen: every loop of the game passes here.
void sound_typ::followMuteKey()
{
    const bool held = g_muteKey->held();
    if (held && !muteKeyHeld)
        setMuted(!muted);
    muteKeyHeld = held;
}

void sound_typ::playQueuedSounds()
{
    followMuteKey();
    // F11 switches between full screen and a window on any screen, as the mute
    // key mutes: every loop of the game passes here.
    g_muteKey->answerScreenKeys();
    if (loopMusic)
        music.LoopOGG();
    else
        music.PollOGG();
    for (int i = 0; i < SFX_COUNT; ++i) {
        if (volume[i] == 0)
            continue;
        const int heard = effectVolume(volume[i]);
        if (samples[i] && heard > 0) {
            const int voice = play_sample(samples[i], heard, pan[i], randomPitch(), 0);
            voiceCount = std::max(voiceCount, voice + 1);
        }
        volume[i] = 0;
    }
}

void sound_typ::queueSound(int index, int volume, float x)
{
    if (validEffect(index))
        updateVolAndSpot(index, volume, x);
}

void sound_typ::loopSound(int index, int volume, float x)
{
    if (!validEffect(index))
        return;
    updateVolAndSpot(index, volume, x);
    const int heard = effectVolume(this->volume[index]);
    if (samples[index] && heard > 0) {
        const int voice = play_sample(samples[index], heard, pan[index], 1000, 1);
        voiceCount = std::max(voiceCount, voice + 1);
    }
    this->volume[index] = 0;
}

int sound_typ::getPos(int index)
{
    if (!validEffect(index) || !samples[index])
        return -1;
    for (int voice = 0; voice < voiceCount; ++voice) {
        if (voice_check(voice) != samples[index])
            continue;
        if (voice_get_position(voice) < 0)
            stop_sample(samples[index]);
        return 0;
    }
    return -1;
}

void sound_typ::clearQueuedSounds()
{
    voiceCount = 0;
    music.LoopOGG();
    for (int i = 0; i < SFX_COUNT; ++i) {
        if (samples[i])
            stop_sample(samples[i]);
        volume[i] = 0;
    }
}

void updateVolAndSpot(int index, int volume, float x)
{
    if (!validEffect(index))
        return;
    // Allegro takes volume and pan as 0..255; anything outside is clamped
    // rather than wrapped into a different sound.
    sound.volume[index] = std::clamp(volume, 0, 255);
    // Before a graphics mode exists there is no screen to place a sound on:
    // it plays centred.
    if (SCREEN_W <= 0) {
        sound.pan[index] = 128;
        return;
    }
    // Off-screen positions (and NaN) are held to the screen's edges.
    if (!(x >= 0.0f))
        x = 0.0f;
    if (x > SCREEN_WIDTH)
        x = static_cast<float>(SCREEN_WIDTH);
    sound.pan[index] = std::min(255, static_cast<int>(x) * 256 / SCREEN_WIDTH);
}

void playEffect(int effect)
{
    sound.playSound(effect, 255, SCREEN_WIDTH / 2);
    g_effectListener->effectPlayed(effect);
}

void pumpAndRest()
{
    sound.playQueuedSounds();
    rest(1);
}

void pumpAndIdle()
{
    sound.playQueuedSounds();
    rest(MENU_REST_MS);
}
