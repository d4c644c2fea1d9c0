// libFuzzer target for "settings.ini" as the game reads it at start-up: any
// bytes, written as the file, are mended and read the way the start-up does
// (the volumes, the player's keys, the gamepad's buttons), and what comes out must
// be something the game can use:
//   - every volume within 0 to 255;
//   - every key a real key, never Escape, and the first key of each action
//     set;
//   - every button a button Allegro has (or none), every stick a stick it has
//     (or none).
// Then the file is written back, with the defaults of missing names, and for
// a file of text (UTF-8) the file is the game's from then on: at each of
// three more starts it reads as the same settings and stays byte for byte
// what the first write made it. (The first write may change what a
// hand-edited file means: Allegro's writer tidies malformed lines. Section
// lines with text after their bracket, which it would splice key names into,
// are cut by the mend, and sections are set apart by an empty line so that
// new keys land in them. Bytes that are not UTF-8 it decodes and re-encodes
// unevenly from one write to the next, so for those only the settings' use
// is checked.)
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
    useSettings();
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

namespace {

// Starts of the game per input: the first write may tidy a hand-edited file,
// every later start must leave it as it is.
const int STARTS = 4;

std::string fileBytes(const char* path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path, "rb")) {
        char block[4096];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0)
            bytes.append(block, got);
        std::fclose(file);
    }
    return bytes;
}

// One start of the game: the settings read (the file mended first), then
// written back whole with the defaults of missing names. The file's bytes
// afterwards go to `file`.
Read startOnce(std::string& file)
{
    const Read read = readAsTheStartUpDoes();
    checkUsable(read);
    if (!writeSettingsNow())
        fail("the settings could not be written", 0);
    file = fileBytes(SETTINGS_FILE);
    return read;
}

// The file as a C string, for the report of a file that changed.
void printEscaped(const char* what, const std::string& bytes)
{
    std::fprintf(stderr, "%s: \"", what);
    for (unsigned char c : bytes)
        if (c == '\n')
            std::fputs("\\n", stderr);
        else if (c < ' ' || c >= 0x7f || c == '"' || c == '\\')
            std::fprintf(stderr, "\\x%02x", c);
        else
            std::fputc(c, stderr);
    std::fputs("\"\n", stderr);
}

void reportDifference(const Read& earlier, const Read& later)
{
    const int* a = reinterpret_cast<const int*>(&earlier);
    const int* b = reinterpret_cast<const int*>(&later);
    for (size_t i = 0; i < sizeof earlier / sizeof(int); ++i)
        if (a[i] != b[i])
            std::fprintf(stderr, "settings reader: value %zu read %d, then %d\n", i, a[i], b[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterScratchDir("brasselwick-settings-fuzz");
    if (!writeInputFile(SETTINGS_FILE, data, size))
        std::abort();
    // As the start-up does: the bytes and lines Allegro's reader misreads are
    // mended, the file is read and written back.
    if (!mendBytesAllegroMisreads(SETTINGS_FILE, SETTINGS_MAX_BYTES))
        fail("a damaged file could not be mended", 0);
    std::string first;
    startOnce(first);
    // Then three more starts: each reads what the one before wrote, and for a
    // file of text the file stays byte for byte what the first write made it.
    std::string previousFile = first;
    Read previous = startOnce(previousFile);
    for (int start = 3; start <= STARTS; ++start) {
        std::string file;
        const Read read = startOnce(file);
        if (!isUtf8(data, size))
            continue;
        if (std::memcmp(&previous, &read, sizeof read) != 0) {
            reportDifference(previous, read);
            fail("a file the game wrote reads as other settings at the next start", start);
        }
        if (file != first) {
            std::fprintf(stderr, "settings reader: %zu bytes after the first write, %zu after start %d\n",
                         first.size(), file.size(), start);
            printEscaped("after the first write", first);
            printEscaped("later", file);
            fail("a file the game wrote changed again at a later start", start);
        }
        previous = read;
    }
    if (isUtf8(data, size) && previousFile != first)
        fail("a file the game wrote changed again at the second start", 2);
    return 0;
}
