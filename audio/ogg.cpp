#include "audio/ogg.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/alogg.h"

ogg music;

namespace {

const int BLOCK_SIZE = 0x20000;       // bytes of the file read at a time
const int PLAYBACK_BUFFER = 0x10000;  // bytes of decoded sound per playback buffer
const size_t NAME_CAPACITY = sizeof(ogg::fileName);

static_assert(BLOCK_SIZE == ALOGG_BLOCK_SIZE, "the stream takes blocks of the size we read");

// Called once the stream holds the song's last block, so the file has nothing
// more to give: it is opened again and its first block handed to the stream,
// which goes on with it right after the song's last sample. The file stays
// open for the blocks after the first. When it cannot be read again, the song
// ends and LoopOGG's reload meets the same fault.
void giveFirstBlockAgain(ogg& song)
{
    pack_fclose(song.file);
    song.file = pack_fopen(song.fileName, "r");
    if (!song.file)
        return;
    std::vector<char> block(BLOCK_SIZE);
    const long bytesRead = pack_fread(block.data(), BLOCK_SIZE, song.file);
    const bool wholeFile = bytesRead < BLOCK_SIZE;
    if (bytesRead <= 0 ||
        alogg_loop_oggstream(song.stream, block.data(), static_cast<int>(bytesRead), wholeFile) != 0) {
        pack_fclose(song.file);
        song.file = nullptr;
    }
}

} // namespace

ogg::ogg() : file(nullptr), stream(nullptr), volume(120), pan(128), speed(1000)
{
    prevFile[0] = '\0';
    fileName[0] = '\0';
}

ogg::~ogg() { UnloadOGG(); }

int ogg::LoadOGG(const char* name)
{
    // The name may be one of our own buffers (LoopOGG passes fileName), so it
    // is copied before either buffer changes.
    char requested[NAME_CAPACITY];
    bool nameFits = true;
    if (name) {
        nameFits = std::strlen(name) < NAME_CAPACITY;
        if (nameFits)
            std::strcpy(requested, name);
        else
            requested[0] = '\0'; // refused: nothing half-stored, the music goes silent
        std::memcpy(prevFile, fileName, NAME_CAPACITY);
        std::memcpy(fileName, requested, NAME_CAPACITY);
    } else {
        std::memcpy(fileName, prevFile, NAME_CAPACITY);
    }
    speed = 1000;
    if (file || stream)
        UnloadOGG();
    if (!nameFits)
        return -1;

    file = pack_fopen(fileName, "r");
    if (file) {
        std::vector<char> block(BLOCK_SIZE);
        const long bytesRead = pack_fread(block.data(), BLOCK_SIZE, file);
        if (bytesRead > 0) {
            // A short first read holds the whole file: the stream needs no more.
            stream = bytesRead < BLOCK_SIZE
                         ? alogg_create_oggstream(block.data(), static_cast<int>(bytesRead), true)
                         : alogg_create_oggstream(block.data(), BLOCK_SIZE, false);
        }
        if (stream) {
            PlayOGG();
            return 0;
        }
    }
    UnloadOGG();
    return -1;
}

int ogg::UnloadOGG()
{
    if (file)
        pack_fclose(file);
    if (stream)
        alogg_destroy_oggstream(stream);
    file = nullptr;
    stream = nullptr;
    return 0;
}

int ogg::PlayOGG() { return static_cast<short>(alogg_play_oggstream(stream, PLAYBACK_BUFFER, volume, pan)); }

int ogg::PollOGG()
{
    if (!stream)
        return 0;
    if (void* block = alogg_get_oggstream_buffer(stream)) {
        const long bytesRead = file ? pack_fread(block, BLOCK_SIZE, file) : 0;
        alogg_free_oggstream_buffer(stream, bytesRead < BLOCK_SIZE ? static_cast<int>(std::max(0L, bytesRead)) : -1);
    }
    return static_cast<short>(alogg_poll_oggstream(stream));
}

int ogg::StopOGG()
{
    if (stream)
        alogg_stop_oggstream(stream);
    return 0;
}

int ogg::LoopOGG()
{
    if (!stream)
        return 0;
    const bool wasWaitingToStartOver = alogg_is_oggstream_loop_waiting(stream);
    PollOGG();
    // Once the song has started over, it is the song played before, as after
    // a reload.
    if (wasWaitingToStartOver && !alogg_is_oggstream_loop_waiting(stream))
        std::memcpy(prevFile, fileName, NAME_CAPACITY);
    if (!alogg_is_playing_oggstream(stream)) {
        // Stopped, or ended before it could be given its start again (a song
        // shorter than the playback buffers): it is played again from the top.
        if (LoadOGG(fileName) == 0)
            PlayOGG();
    } else if (file && alogg_is_oggstream_ready_to_loop(stream)) {
        giveFirstBlockAgain(*this);
    }
    return 0;
}

int ogg::NewVol(int vol)
{
    volume = vol;
    return alogg_adjust_oggstream(stream, volume, pan, speed);
}
