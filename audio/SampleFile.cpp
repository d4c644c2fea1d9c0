/*
 * Checks a WAV file's structure before Allegro loads it. readSample reads the whole file into
 * memory, and sampleFault walks its chunks there, passing each format chunk to formatFault. An
 * empty string means no fault throughout; any other text is the reason printed. The bytes serve
 * only the check, since load_sample opens the file again by name.
 */
#include "audio/SampleFile.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/WholeFile.h"

namespace {

// Far more than any effect needs: ten minutes of 16-bit stereo at 48 kHz.
const size_t FILE_SIZE_LIMIT = 120UL << 20;
const size_t RIFF_HEADER = 12;
const size_t CHUNK_HEADER = 8;
const size_t FORMAT_FIELDS = 16;

unsigned u16le(const unsigned char* b) { return b[0] | b[1] << 8; }
unsigned long u32le(const unsigned char* b)
{
    // The top byte is widened before its shift: as an int, 0x80 or more shifted by 24 would not
    // fit.
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<unsigned long>(b[3]) << 24;
}

bool isTag(const unsigned char* b, const char* tag) { return std::memcmp(b, tag, 4) == 0; }

// The format chunk's fields, as the loader reads them.
std::string formatFault(const unsigned char* fields, unsigned long length)
{
    // This comes before any field is read: the last one, the bits at offset 14, ends at byte 16.
    if (length < FORMAT_FIELDS)
        return "a WAV format chunk of " + std::to_string(length) + " bytes (16 at least)";
    if (u16le(fields) != 1)
        return "a WAV file that is not plain PCM";
    const unsigned channels = u16le(fields + 2);
    if (channels != 1 && channels != 2)
        return "a WAV file of " + std::to_string(channels) + " channels";
    const unsigned long rate = u32le(fields + 4);
    if (rate < 1000 || rate > 192000)
        return "a WAV file of " + std::to_string(rate) + " samples a second";
    const unsigned bits = u16le(fields + 14);
    if (bits != 8 && bits != 16)
        return "a WAV file of " + std::to_string(bits) + "-bit samples";
    return "";
}

void reportSilent(const char* file, const std::string& why)
{
    std::fprintf(stderr, "%s: sound not read: %s\n", file, why.c_str());
}

} // namespace

// Allegro's loader reads chunk after chunk, skipping exactly the length of
// those it does not know (no pad byte), until the file ends.
std::string sampleFault(const unsigned char* bytes, size_t size)
{
    if (size < RIFF_HEADER || !isTag(bytes, "RIFF") || !isTag(bytes + 8, "WAVE"))
        return "not a WAV file";
    bool formatSeen = false;
    bool dataSeen = false;
    // The condition keeps a whole chunk header in range, so `left` cannot wrap below zero. Fewer
    // than 8 trailing bytes are ignored.
    for (size_t at = RIFF_HEADER; at + CHUNK_HEADER <= size;) {
        const unsigned char* chunk = bytes + at;
        const unsigned long length = u32le(chunk + 4);
        const size_t left = size - at - CHUNK_HEADER;
        // Such a length turns negative in a signed 32-bit integer. Chunks of unknown kinds are
        // held to this too.
        if (length > 0x7FFFFFFFUL)
            return "a WAV chunk of a negative length";
        if (isTag(chunk, "fmt ")) {
            if (length > left)
                return "the file is shorter than its header says";
            std::string fault = formatFault(chunk + CHUNK_HEADER, length);
            if (!fault.empty())
                return fault;
            formatSeen = true;
        } else if (isTag(chunk, "data")) {
            if (!formatSeen)
                return "a WAV file whose sound comes before its format";
            if (dataSeen)
                return "a WAV file of two sounds";
            if (length > left)
                return "the file is shorter than its header says";
            if (length == 0)
                return "a WAV file without sound";
            dataSeen = true;
        }
        // Only a chunk of another kind gets here with too great a length; it ends the walk without
        // being a fault in itself.
        if (length > left)
            break; // the loader stops at the end of the file
        // A 16-byte format chunk at 12 puts the next chunk at 12 + 8 + 16 = 36.
        at += CHUNK_HEADER + length;
    }
    return dataSeen ? "" : "a WAV file without sound";
}

SAMPLE* readSample(const char* file)
{
    std::vector<unsigned char> bytes;
    std::string fault;
    // False returns null without a message. True may still come with a reason in `fault`, which
    // then skips the walk and is reported below.
    if (!readFileWhole(file, bytes, FILE_SIZE_LIMIT, fault))
        return nullptr;
    if (fault.empty())
        fault = sampleFault(bytes.data(), bytes.size());
    if (!fault.empty()) {
        reportSilent(file, fault);
        return nullptr;
    }
    SAMPLE* sample = load_sample(file);
    if (!sample)
        reportSilent(file, "its loader failed");
    return sample;
}
