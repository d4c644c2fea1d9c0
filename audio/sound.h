#pragma once
// Sound effects, the music choice per screen and theme, and the pump that
// keeps the music stream fed. Without a sound device, or with effect and
// music files missing, every call still works and the game is silent.
struct SAMPLE;

// The sound effects, by the number the game plays them with; each is named
// after its file under data/sfx.
enum SoundEffect {
    SFX_BUMP = 0,           // a landing or a head hit near the hero; also gravity refused
    SFX_FISH = 1,
    SFX_GRAVITY_REVERSE = 2,
    SFX_HEAL = 3,           // a health box; also the hero touched by an enemy
    SFX_HURT = 4,           // spikes
    SFX_MEDPACK = 5,
    SFX_MELEE_HIT1 = 6,
    SFX_MELEE_HIT2 = 7,
    SFX_MELEE_HIT3 = 8,
    SFX_MENU_SELECT = 9,    // a new row under the mouse; also the hero's shot
    SFX_OBOE = 10,
    SFX_OUT_OF_GROOVE = 11, // also the hero's death
    SFX_BLIP = 12,          // a level chosen; also edit mode switched, a checkpoint taken
    SFX_COUNT = 13,

    // The same sounds by what they mean where they serve twice.
    SFX_SHOT = SFX_MENU_SELECT,
    SFX_ROW_CHANGE = SFX_MENU_SELECT,
    SFX_REFUSED = SFX_BUMP,
    SFX_LEVEL_CHOSEN = SFX_BLIP,
    SFX_EDIT_TOGGLE = SFX_BLIP,
    SFX_CHECKPOINT = SFX_BLIP,
    SFX_DEATH = SFX_OUT_OF_GROOVE
};

// The songs: -1 goes back to the song played before.
enum Song {
    SONG_PREVIOUS = -1,
    SONG_ROCK = 0,
    SONG_TRANCE = 1,
    SONG_CLASSICAL = 2,
    SONG_TITLE = 3,    // the title and level-select screens
    SONG_VICTORY = 4
};

// The volume settings a player who never changed them has (0 to 255 each).
const int DEFAULT_VOLUME_SOUNDS = 160;
const int DEFAULT_VOLUME_MUSIC = 127;
const int DEFAULT_VOLUME_MASTER = 230;
const int VOLUME_MAX = 255;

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
    bool muted; // music and effects silent, the settings kept
    bool noDevice; // no sound device opened this start: silent, the player's settings kept

    sound_typ();
    // Reads the volume settings and the mute back from "settings.ini", then
    // opens the first digital driver that works, recording each one tried as
    // "lastUsed"; with none, silence, and the player's volumes and driver
    // stay as they were in the file ("NONE" when the file named none).
    void initializeSoundCard();
    void loadSfxAndMusic();
    // Songs -1 (the previous one) to 4; any number sets the music volume.
    void loadSong(int song);
    // Writes the volume settings to "settings.ini", then frees all audio.
    void unloadSfxAndMusic();
    // Writes the volume settings and the mute to "settings.ini" now; false
    // when the file could not be written and stays as it was.
    bool saveVolumes();
    // Puts them into the current configuration file, for a caller that writes
    // other settings with them (see writeSettingsNow).
    void putVolumes();
    // Takes the volumes and the mute from the current configuration file.
    void readVolumes();
    // The playing song's volume from the music and master settings, or 0
    // while muted; every change of either takes effect at once through this.
    void applyMusicVolume();
    void setMuted(bool on);
    // The volume an effect asked for at `requested` (0 to 255) is played at.
    int effectVolume(int requested) const;
    void playSound(int index, int volume, float x);
    // Called on every tick and every pass of every waiting loop: answers the
    // mute key (g_muteKey), feeds the music, then plays the queued effects.
    void playQueuedSounds();
    void queueSound(int index, int volume, float x);
    void loopSound(int index, int volume, float x);
    int getPos(int index);
    void clearQueuedSounds();

private:
    bool muteKeyHeld = false;
    void followMuteKey();
};

extern sound_typ sound;

// One pass of a waiting loop: feeds the music, then rests a millisecond.
void pumpAndRest();
// One pass of a menu or of a wait for a key's release: feeds the music, then
// leaves the processor idle for MENU_REST_MS. Long enough that a menu costs
// next to nothing, short enough that the music stream never runs dry and a
// key or a click is seen at once.
const int MENU_REST_MS = 10;
void pumpAndIdle();

// Plays an effect at full volume, centred, as every effect of the game is
// played, and tells the effect listener.
void playEffect(int effect);

// Told of every effect playEffect starts (a seam: see platform/Seam.h). The
// game's listener does nothing; tests listen here, since a machine without a
// sound device plays nothing they could hear.
class EffectListener {
public:
    virtual ~EffectListener() = default;
    virtual void effectPlayed(int effect) = 0;
};
extern EffectListener* g_effectListener;

// Whether the mute key is held (a seam: see platform/Seam.h), asked on every
// pass of playQueuedSounds, which then lets the game answer the other keys
// every screen answers (F11). Sound reads no keys itself: the game puts the
// player's keys here at start-up (app/), and until then, or in a program
// without a player, the mute key is never held and nothing else is answered.
class MuteKey {
public:
    virtual ~MuteKey() = default;
    virtual bool held() = 0;
    virtual void answerScreenKeys() {}
};
extern MuteKey* g_muteKey;

// Sets the volume and the pan (from the screen position x) of an effect's
// next play.
void updateVolAndSpot(int index, int volume, float x);
