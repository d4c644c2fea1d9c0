// libFuzzer target for "settings.ini" as the game reads it at start-up: any
// bytes, written as the file, are mended and read the way the start-up does
// (the volumes, the player's keys, the gamepad's buttons), and what comes out must
// be something the game can use:
//   - every volume within 0 to 255;
//   - every key a real key, never Escape, and the first key of each action
//     set;
//   - every button a button Allegro has (or none), every stick a stick it has
//     (or none).
// Then Allegro writes the file back, with the defaults of missing names, and
// for a file of text (UTF-8) the file is the game's from then on: reading it,
// writing it and reading it again gives the same settings each time. (The
// first write may change what a hand-edited file means: Allegro's writer
// tidies malformed lines. Section lines with text after their bracket, which
// it would splice key names into, are cut by the mend. Bytes that are not
// UTF-8 it decodes and
// re-encodes unevenly from one write to the next, so for those only the
// settings' use is checked.)
// Allegro starts without a display (its configuration routines need none),
// so the target runs at full speed.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/sound.h"
#include "platform/ConfigBytes.h"
#include "platform/Controls.h"
#include "platform/Gamepad.h"
#include "platform/SettingsFile.h"
#include "tools/fuzz/FuzzInputs.h"

namespace {

struct Read {
    int master, sounds, music;
    int muted; // an int, so the struct has no padding for memcmp to read
    int keys[ACTION_COUNT][KEYS_PER_ACTION];
    int buttons[PAD_BUTTON_COUNT];
    int sticks[STEERING_STICKS];
};

void fail(const char* what, long value)
{
    std::fprintf(stderr, "settings reader: %s (%ld)\n", what, value);
    std::abort();
}

Read readAsTheStartUpDoes()
{
    set_config_file(SETTINGS_FILE);
    sound.readVolumes();
    controls.readSettings();
    gamepad.readSettings();
    Read read{};
    read.master = sound.maxVolumeMaster;
    read.sounds = sound.maxVolumeSounds;
    read.music = sound.maxVolumeMusic;
    read.muted = sound.muted;
    std::memcpy(read.keys, controls.keys, sizeof read.keys);
    std::memcpy(read.buttons, gamepad.buttons, sizeof read.buttons);
    std::memcpy(read.sticks, gamepad.sticks, sizeof read.sticks);
    return read;
}

void checkUsable(const Read& read)
{
    for (int volume : {read.master, read.sounds, read.music})
        if (volume < 0 || volume > 255)
            fail("a volume outside 0 to 255", volume);
    for (const auto& keys : read.keys) {
        if (keys[0] == NO_KEY)
            fail("an action without a key", 0);
        for (int scancode : keys)
            if (scancode != NO_KEY && (scancode <= 0 || scancode >= KEY_MAX || scancode == KEY_ESC))
                fail("an action on a key that cannot be held", scancode);
    }
    for (int button : read.buttons)
        if (button != NO_BUTTON && (button < 0 || button >= MAX_JOYSTICK_BUTTONS))
            fail("a button Allegro does not have", button);
    for (int stick : read.sticks)
        if (stick != NO_STICK && (stick < 0 || stick >= MAX_JOYSTICK_STICKS))
            fail("a stick Allegro does not have", stick);
}

// Well-formed UTF-8: what a text editor or the game writes.
bool isUtf8(const uint8_t* data, size_t size)
{
    size_t i = 0;
    while (i < size) {
        const uint8_t lead = data[i];
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + length > size)
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((data[i + k] & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    makeInputPathsAbsolute(*argc, *argv);
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterScratchDir("brasselwick-settings-fuzz");
    if (!writeInputFile(SETTINGS_FILE, data, size))
        std::abort();
    // As the start-up does: the bytes and lines Allegro's reader misreads are
    // mended.
    if (!mendBytesAllegroMisreads(SETTINGS_FILE, SETTINGS_MAX_BYTES))
        fail("a damaged file could not be mended", 0);
    checkUsable(readAsTheStartUpDoes());
    set_config_file(""); // Allegro writes the file, defaults included
    const Read written = readAsTheStartUpDoes();
    set_config_file("");
    checkUsable(written);
    const Read again = readAsTheStartUpDoes();
    set_config_file("");
    if (isUtf8(data, size) && std::memcmp(&written, &again, sizeof written) != 0) {
        const int* a = reinterpret_cast<const int*>(&written);
        const int* b = reinterpret_cast<const int*>(&again);
        for (size_t i = 0; i < sizeof written / sizeof(int); ++i)
            if (a[i] != b[i])
                std::fprintf(stderr, "settings reader: value %zu read %d, then %d\n", i, a[i], b[i]);
        fail("a file the game wrote reads as other settings after the next write", 0);
    }
    return 0;
}
