#include "platform/PictureFile.h"

#include <allegro.h>
#include <jpgalleg.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/WholeFile.h"

namespace {

// Far more than any picture within the side limit takes (a 4096 x 4096 BMP
// of 32-bit pixels is 64 MiB): a larger file is not read into memory.
const size_t FILE_SIZE_LIMIT = 80UL << 20;

using Bytes = const unsigned char*;

unsigned u16le(Bytes b) { return b[0] | b[1] << 8; }
unsigned u16be(Bytes b) { return b[0] << 8 | b[1]; }
long u32le(Bytes b)
{
    return static_cast<long>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<unsigned long>(b[3]) << 24);
}
long s32le(Bytes b) { return static_cast<int>(static_cast<unsigned>(u32le(b))); }

const char* const CUT_SHORT = "the file is shorter than its header says";

// Empty when a picture of w x h pixels is within the limit.
std::string sizeFault(long w, long h)
{
    if (w >= 1 && h >= 1 && w <= PICTURE_SIDE_LIMIT && h <= PICTURE_SIDE_LIMIT)
        return "";
    return "its header claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels (at most " +
           std::to_string(PICTURE_SIDE_LIMIT) + " x " + std::to_string(PICTURE_SIDE_LIMIT) + ")";
}

// ---------------------------------------------------------------------------
// PCX: a 128-byte header, then every line run-length coded.

const size_t PCX_HEADER = 128;

// load_pcx decodes each line until it holds bytes-per-line x planes bytes;
// a run that reaches past the line's end is cut there. Walking the runs the
// same way shows whether the file holds every line.
bool pcxHoldsEveryLine(Bytes b, size_t size, long lineBytes, long lines)
{
    size_t at = PCX_HEADER;
    for (long y = 0; y < lines; ++y) {
        for (long x = 0; x < lineBytes;) {
            if (at >= size)
                return false;
            const unsigned char code = b[at++];
            long count = 1;
            if ((code & 0xC0) == 0xC0) {
                count = code & 0x3F;
                if (at++ >= size)
                    return false;
            }
            x += count;
        }
    }
    return true;
}

std::string pcxFault(Bytes b, size_t size)
{
    if (size < PCX_HEADER)
        return "shorter than a PCX header";
    if (b[0] != 0x0A || b[2] != 1)
        return "not a PCX picture";
    if (b[3] != 8)
        return "a PCX picture of " + std::to_string(b[3]) + " bits a plane (only 8 are read)";
    const int planes = b[65];
    if (planes != 1 && planes != 3)
        return "a PCX picture of " + std::to_string(planes) + " planes (only 1 or 3 are read)";
    const long w = static_cast<long>(u16le(b + 8)) - static_cast<long>(u16le(b + 4)) + 1;
    const long h = static_cast<long>(u16le(b + 10)) - static_cast<long>(u16le(b + 6)) + 1;
    std::string fault = sizeFault(w, h);
    if (!fault.empty())
        return fault;
    const long bytesPerLine = u16le(b + 66);
    // Fewer bytes than pixels would leave pixels that nothing writes.
    if (bytesPerLine < w || bytesPerLine > PICTURE_SIDE_LIMIT)
        return "its header claims " + std::to_string(bytesPerLine) + " bytes a line for " + std::to_string(w) +
               " pixels";
    if (!pcxHoldsEveryLine(b, size, bytesPerLine * planes, h))
        return CUT_SHORT;
    return "";
}

// ---------------------------------------------------------------------------
// BMP: a file header of 14 bytes, an information header of 40 (Windows) or
// 12 (OS/2) bytes, the colours, then the lines.

const size_t BMP_FILE_HEADER = 14;
const long BI_RGB = 0;
const long BI_BITFIELDS = 3;

bool isBmpBitCount(unsigned bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

std::string bmpFault(Bytes b, size_t size)
{
    if (size < BMP_FILE_HEADER + 4)
        return "shorter than a BMP header";
    if (b[0] != 'B' || b[1] != 'M')
        return "not a BMP picture";
    const long offBits = u32le(b + 10);
    const long infoSize = u32le(b + 14);
    long w, h, compression;
    unsigned bits;
    long colourBytes;
    if (infoSize == 40) {
        if (size < BMP_FILE_HEADER + 40)
            return CUT_SHORT;
        w = s32le(b + 18);
        h = s32le(b + 22);
        bits = u16le(b + 28);
        compression = u32le(b + 30);
        colourBytes = 4;
    } else if (infoSize == 12) {
        if (size < BMP_FILE_HEADER + 12)
            return CUT_SHORT;
        w = u16le(b + 18);
        h = u16le(b + 20);
        bits = u16le(b + 24);
        compression = BI_RGB;
        colourBytes = 3;
    } else {
        return "a BMP header of " + std::to_string(infoSize) + " bytes (only 40 or 12 are read)";
    }
    // A negative height (lines stored top first) is refused too: the
    // library's loader reads no such picture.
    std::string fault = sizeFault(w, h);
    if (!fault.empty())
        return fault;
    if (!isBmpBitCount(bits))
        return "a BMP picture of " + std::to_string(bits) + " bits a pixel";
    // Run-length compressed pictures are refused: Allegro's decoder writes
    // wherever their runs say, inside the picture or not. Ours are
    // uncompressed.
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bits == 16 || bits == 32)))
        return "a BMP picture of compression " + std::to_string(compression) + " (only uncompressed ones are read)";

    // The loader reads as many colours as fit before the lines' offset
    // into a palette of 256, and reads the lines right after them.
    const long headerEnd = static_cast<long>(BMP_FILE_HEADER) + infoSize;
    if (offBits < headerEnd)
        return "its header puts the lines inside the header";
    const long colours = (offBits - headerEnd) / colourBytes;
    if (compression != BI_BITFIELDS && colours > 256)
        return "its header claims " + std::to_string(colours) + " colours (at most 256)";
    const long linesStart = compression == BI_BITFIELDS ? headerEnd + 12 : headerEnd + colours * colourBytes;
    const long lineBytes = (w * bits + 31) / 32 * 4;
    if (static_cast<long>(size) < linesStart + lineBytes * h)
        return CUT_SHORT;
    return "";
}

// ---------------------------------------------------------------------------
// JPEG: segments, each a marker and its length, up to the end marker; the
// compressed data of a scan runs from its segment to the next marker.

struct JpegFrame {
    bool seen = false;
    int width = 0, height = 0;
    int components = 0;
    unsigned char ids[3] = {};
    unsigned char across[3] = {}, down[3] = {}; // sampling factors
    unsigned char quantTables[3] = {};
    int restartInterval = 0; // MCUs between restart markers; 0 for none
};

// A Huffman table as decoders use it: for each code length, the largest
// code of that length (-1 for none) and where its symbols start.
struct HuffmanTable {
    bool defined = false;
    long maxCode[17] = {};
    int firstSymbol[17] = {};
    long firstCode[17] = {};
    unsigned char symbols[256] = {};
};

struct JpegTables {
    unsigned quant = 0; // one bit per table number 0 to 3
    HuffmanTable dc[4], ac[4];
};

std::string jpegFrameFault(Bytes seg, size_t len, unsigned char marker, JpegFrame& frame)
{
    if (frame.seen)
        return "a JPEG picture of two frames";
    if (marker == 0xC2)
        return "a progressive JPEG picture (only sequential ones are read)";
    if (len < 6 || seg[0] != 8)
        return "a JPEG frame that is not of 8-bit samples";
    frame.height = static_cast<int>(u16be(seg + 1));
    frame.width = static_cast<int>(u16be(seg + 3));
    std::string fault = sizeFault(frame.width, frame.height);
    if (!fault.empty())
        return fault;
    const int components = seg[5];
    if (components != 1 && components != 3)
        return "a JPEG picture of " + std::to_string(components) + " colour components (only 1 or 3 are read)";
    if (len != 6 + 3 * static_cast<size_t>(components))
        return "a JPEG frame header of the wrong length";
    for (int c = 0; c < components; ++c) {
        const unsigned char sampling = seg[7 + 3 * c];
        const int across = sampling >> 4, down = sampling & 15;
        if (across < 1 || across > 2 || down < 1 || down > 2)
            return "a JPEG picture sampled " + std::to_string(across) + " x " + std::to_string(down);
        if (seg[8 + 3 * c] > 3)
            return "a JPEG frame naming quantisation table " + std::to_string(seg[8 + 3 * c]);
        frame.ids[c] = seg[6 + 3 * c];
        frame.across[c] = static_cast<unsigned char>(across);
        frame.down[c] = static_cast<unsigned char>(down);
        frame.quantTables[c] = seg[8 + 3 * c];
    }
    frame.seen = true;
    frame.components = components;
    return "";
}

// The codes of each length follow on from the last one of the length
// before, as the format has them; counts that run out of codes (or use the
// code of all ones) are refused.
bool buildHuffmanTable(Bytes counts, Bytes symbols, size_t symbolCount, HuffmanTable& table)
{
    long code = 0;
    int next = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = counts[length - 1];
        table.firstSymbol[length] = next;
        table.firstCode[length] = code;
        code += count;
        next += count;
        table.maxCode[length] = count ? code - 1 : -1;
        if (code >= 1L << length)
            return false;
        code <<= 1;
    }
    for (size_t k = 0; k < symbolCount; ++k)
        table.symbols[k] = symbols[k];
    table.defined = true;
    return true;
}

std::string jpegHuffmanFault(Bytes seg, size_t len, JpegTables& tables)
{
    for (size_t at = 0; at < len;) {
        const int tableClass = seg[at] >> 4, number = seg[at] & 15;
        if (tableClass > 1 || number > 3)
            return "a JPEG Huffman table of class " + std::to_string(tableClass) + ", number " + std::to_string(number);
        if (at + 17 > len)
            return "a JPEG Huffman table longer than its segment";
        size_t codes = 0;
        for (int k = 1; k <= 16; ++k)
            codes += seg[at + k];
        if (codes > 256 || at + 17 + codes > len)
            return "a JPEG Huffman table of " + std::to_string(codes) + " codes, longer than its segment";
        HuffmanTable& table = (tableClass == 0 ? tables.dc : tables.ac)[number];
        if (!buildHuffmanTable(seg + at + 1, seg + at + 17, codes, table))
            return "a JPEG Huffman table of more codes than its lengths allow";
        at += 17 + codes;
    }
    return "";
}

std::string jpegQuantisationFault(Bytes seg, size_t len, JpegTables& tables)
{
    for (size_t at = 0; at < len;) {
        const int precision = seg[at] >> 4, number = seg[at] & 15;
        if (precision > 1 || number > 3)
            return "a JPEG quantisation table of precision " + std::to_string(precision) + ", number " +
                   std::to_string(number);
        const size_t values = precision ? 128 : 64;
        if (at + 1 + values > len)
            return "a JPEG quantisation table longer than its segment";
        tables.quant |= 1u << number;
        at += 1 + values;
    }
    return "";
}

bool frameHasComponent(const JpegFrame& frame, unsigned char id, int& index)
{
    for (index = 0; index < frame.components; ++index)
        if (frame.ids[index] == id)
            return true;
    return false;
}

// One scan: its components (indices into the frame) and their tables.
struct JpegScan {
    int count = 0;
    int component[3] = {};
    const HuffmanTable* dc[3] = {};
    const HuffmanTable* ac[3] = {};
};

// A scan reads only tables defined before it, for components of the frame,
// all 64 coefficients of each block at once.
std::string jpegScanFault(Bytes seg, size_t len, const JpegFrame& frame, const JpegTables& tables, JpegScan& scan)
{
    if (!frame.seen)
        return "a JPEG scan before its frame";
    scan.count = len >= 1 ? seg[0] : 0;
    if (scan.count < 1 || scan.count > frame.components || len != 4 + 2 * static_cast<size_t>(scan.count))
        return "a JPEG scan header of the wrong length";
    if (seg[1 + 2 * scan.count] != 0 || seg[2 + 2 * scan.count] != 63 || seg[3 + 2 * scan.count] != 0)
        return "a JPEG scan of part of the coefficients";
    for (int c = 0; c < scan.count; ++c) {
        int index;
        if (!frameHasComponent(frame, seg[1 + 2 * c], index))
            return "a JPEG scan of a component the frame does not have";
        if (!(tables.quant >> frame.quantTables[index] & 1))
            return "a JPEG picture without its quantisation table";
        const int dc = seg[2 + 2 * c] >> 4, ac = seg[2 + 2 * c] & 15;
        if (dc > 3 || ac > 3 || !tables.dc[dc].defined || !tables.ac[ac].defined)
            return "a JPEG scan without its Huffman tables";
        scan.component[c] = index;
        scan.dc[c] = &tables.dc[dc];
        scan.ac[c] = &tables.ac[ac];
    }
    return "";
}

// The compressed data of a scan, bit by bit: a 0xFF byte is followed by a 0
// that is not data; any other marker ends the bits.
struct ScanBits {
    Bytes b;
    size_t at, end;
    unsigned byte = 0;
    int left = 0;

    int bit()
    {
        if (left == 0) {
            if (at >= end || (b[at] == 0xFF && (at + 1 >= end || b[at + 1] != 0)))
                return -1;
            byte = b[at];
            at += byte == 0xFF ? 2 : 1;
            left = 8;
        }
        --left;
        return byte >> left & 1;
    }
    bool skip(int count)
    {
        for (int k = 0; k < count; ++k)
            if (bit() < 0)
                return false;
        return true;
    }
    // The symbol of the next code, or -1 when the bits are no code of the table.
    int symbol(const HuffmanTable& table)
    {
        long code = 0;
        for (int length = 1; length <= 16; ++length) {
            const int next = bit();
            if (next < 0)
                return -1;
            code = code << 1 | next;
            if (code <= table.maxCode[length])
                return table.symbols[table.firstSymbol[length] + code - table.firstCode[length]];
        }
        return -1;
    }
    // A restart marker where the restart interval puts one: the bits of the
    // next interval start after it.
    bool restart(int number)
    {
        left = 0;
        if (at + 1 >= end || b[at] != 0xFF || b[at + 1] != 0xD0 + number % 8)
            return false;
        at += 2;
        return true;
    }
};

// One block of 64 coefficients: a difference of the first, then runs of
// zeros and values up to the 64th. JPGalleg writes each value where its run
// puts it: runs that reach past the block are refused.
bool blockIsWhole(ScanBits& bits, const HuffmanTable& dc, const HuffmanTable& ac)
{
    const int dcSize = bits.symbol(dc);
    if (dcSize < 0 || dcSize > 11 || !bits.skip(dcSize))
        return false;
    for (int k = 1; k < 64;) {
        const int runSize = bits.symbol(ac);
        if (runSize < 0)
            return false;
        const int run = runSize >> 4, size = runSize & 15;
        if (size == 0) {
            if (run != 15)
                return true; // the rest of the block is zeros
            k += 16;
            if (k > 63)
                return false;
            continue;
        }
        k += run;
        if (k > 63 || size > 10 || !bits.skip(size))
            return false;
        ++k;
    }
    return true;
}

// Blocks of 8 x 8 across `pixels` of a component sampled `sampling` times
// where the most sampled one is sampled `largest` times.
int blocksAcross(int pixels, int sampling, int largest)
{
    return ((pixels * sampling + largest - 1) / largest + 7) / 8;
}

// Decodes the codes of every block of the scan (not the pixels): each code
// must be in its table, each block within its 64 coefficients, and the data
// must hold every block, with restart markers where the frame says.
bool scanDataIsWhole(Bytes b, size_t start, size_t end, const JpegFrame& frame, const JpegScan& scan)
{
    int mostAcross = 1, mostDown = 1;
    for (int c = 0; c < frame.components; ++c) {
        mostAcross = std::max<int>(mostAcross, frame.across[c]);
        mostDown = std::max<int>(mostDown, frame.down[c]);
    }
    long units; // MCUs
    if (scan.count == 1) {
        const int c = scan.component[0];
        units = static_cast<long>(blocksAcross(frame.width, frame.across[c], mostAcross)) *
                blocksAcross(frame.height, frame.down[c], mostDown);
    } else {
        units = static_cast<long>((frame.width + 8 * mostAcross - 1) / (8 * mostAcross)) *
                ((frame.height + 8 * mostDown - 1) / (8 * mostDown));
    }
    ScanBits bits{b, start, end};
    for (long unit = 0; unit < units; ++unit) {
        if (frame.restartInterval && unit > 0 && unit % frame.restartInterval == 0 &&
            !bits.restart(static_cast<int>(unit / frame.restartInterval - 1)))
            return false;
        for (int c = 0; c < scan.count; ++c) {
            const int i = scan.component[c];
            const int blocks = scan.count == 1 ? 1 : frame.across[i] * frame.down[i];
            for (int k = 0; k < blocks; ++k)
                if (!blockIsWhole(bits, *scan.dc[c], *scan.ac[c]))
                    return false;
        }
    }
    return true;
}

// The compressed data after a scan header: up to the next marker (a 0xFF
// byte followed by neither 0, a restart marker nor another 0xFF). The
// position of that marker, or `size` when the file ends first.
size_t endOfScanData(Bytes b, size_t size, size_t at)
{
    while (at + 1 < size) {
        if (b[at] != 0xFF) {
            ++at;
            continue;
        }
        const unsigned char next = b[at + 1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
            at += 2;
        else if (next == 0xFF)
            ++at;
        else
            return at;
    }
    return size;
}

bool isJpegFrameMarker(unsigned char m) { return m == 0xC0 || m == 0xC1 || m == 0xC2; }
// Lossless, hierarchical and arithmetic-coded frames.
bool isUnreadFrameMarker(unsigned char m) { return m >= 0xC3 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }
// The segments JPGalleg knows besides the frames: tables, scans, the
// restart interval, comments and application data. It gives up on any other
// (and keeps what it allocated for the picture so far).
bool isJpegSegmentRead(unsigned char m)
{
    return m == 0xC4 || m == 0xDA || m == 0xDB || m == 0xDD || (m >= 0xE0 && m <= 0xEF) || m == 0xFE;
}

// JPGalleg reads only JFIF files: before the first scan there must be a
// JFIF header, and every application segment 0 there must be one, of
// version 1. (It gives up on any other, keeping what it allocated.)
std::string jfifFault(Bytes seg, size_t len)
{
    if (len < 6 || std::memcmp(seg, "JFIF", 5) != 0 || seg[5] != 1)
        return "a JPEG picture whose JFIF header is not one of version 1";
    return "";
}

// JPGalleg decodes a sequential picture trusting every code of its data (a
// damaged one writes outside the memory it allocated): so the data is
// decoded here first, without the pixels, and a damaged one refused.
std::string jpegFault(Bytes b, size_t size)
{
    if (size < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return "not a JPEG picture";
    JpegFrame frame;
    JpegTables tables;
    bool scanned = false;
    bool jfif = false;
    size_t at = 2;
    for (;;) {
        if (at >= size)
            return CUT_SHORT;
        if (b[at] != 0xFF)
            return "a JPEG picture with bytes between its segments";
        while (at < size && b[at] == 0xFF)
            ++at;
        if (at >= size)
            return CUT_SHORT;
        const unsigned char marker = b[at++];
        if (marker == 0xD9)
            return scanned ? "" : "a JPEG picture that ends before its picture data";
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x00)
            return "a JPEG picture with a marker out of place";
        if (at + 2 > size)
            return CUT_SHORT;
        const size_t length = u16be(b + at);
        if (length < 2)
            return "a JPEG segment shorter than its own length";
        if (at + length > size)
            return CUT_SHORT;
        Bytes seg = b + at + 2;
        const size_t len = length - 2;
        at += length;
        std::string fault;
        if (isJpegFrameMarker(marker))
            fault = jpegFrameFault(seg, len, marker, frame);
        else if (isUnreadFrameMarker(marker))
            fault = "a kind of JPEG picture the game does not read (lossless or arithmetic-coded)";
        else if (!isJpegSegmentRead(marker))
            fault = "a JPEG segment of a kind the game does not read";
        else if (marker == 0xC4)
            fault = jpegHuffmanFault(seg, len, tables);
        else if (marker == 0xDB)
            fault = jpegQuantisationFault(seg, len, tables);
        else if (marker == 0xDD) {
            if (len != 2)
                fault = "a JPEG restart interval of the wrong length";
            else
                frame.restartInterval = static_cast<int>(u16be(seg));
        } else if (marker == 0xE0 && !scanned) {
            fault = jfifFault(seg, len);
            jfif = true;
        } else if (marker == 0xDA) {
            JpegScan scan;
            fault = jfif ? jpegScanFault(seg, len, frame, tables, scan) : "a JPEG picture without its JFIF header";
            const size_t dataEnd = endOfScanData(b, size, at);
            if (fault.empty() && dataEnd >= size)
                return CUT_SHORT;
            if (fault.empty() && !scanDataIsWhole(b, at, dataEnd, frame, scan))
                fault = "the JPEG picture's data is damaged or cut short";
            at = dataEnd;
            scanned = true;
        }
        if (!fault.empty())
            return fault;
    }
}

// ---------------------------------------------------------------------------

void reportUnread(const std::string& file, const std::string& why)
{
    std::fprintf(stderr, "%s: picture not read: %s\n", file.c_str(), why.c_str());
}

// No palette is passed, so the library converts every picture to the
// screen's colour depth as it loads it.
BITMAP* loadWith(PictureReader reader, const std::string& file)
{
    switch (reader) {
    case PictureReader::PCX:
        return load_pcx(file.c_str(), nullptr);
    case PictureReader::BITMAP_BY_EXTENSION:
        return load_bitmap(file.c_str(), nullptr);
    case PictureReader::JPEG:
        return load_jpg(file.c_str(), nullptr);
    }
    return nullptr;
}

const char* formatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::PCX:
        return "PCX";
    case PictureFormat::BMP:
        return "BMP";
    case PictureFormat::JPEG:
        return "JPEG";
    case PictureFormat::UNKNOWN:
        break;
    }
    return "unknown";
}

} // namespace

PictureFormat pictureFormatOf(const unsigned char* bytes, size_t size)
{
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return PictureFormat::BMP;
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return PictureFormat::JPEG;
    if (size >= 1 && bytes[0] == 0x0A)
        return PictureFormat::PCX;
    return PictureFormat::UNKNOWN;
}

PictureFormat formatReadBy(PictureReader reader, const std::string& file)
{
    switch (reader) {
    case PictureReader::PCX:
        return PictureFormat::PCX;
    case PictureReader::JPEG:
        return PictureFormat::JPEG;
    case PictureReader::BITMAP_BY_EXTENSION:
        break;
    }
    const size_t dot = file.rfind('.');
    const char* extension = dot == std::string::npos ? "" : file.c_str() + dot + 1;
    if (strcasecmp(extension, "pcx") == 0)
        return PictureFormat::PCX;
    if (strcasecmp(extension, "bmp") == 0)
        return PictureFormat::BMP;
    return PictureFormat::UNKNOWN;
}

std::string pictureFault(const unsigned char* bytes, size_t size, PictureFormat format)
{
    const PictureFormat announced = pictureFormatOf(bytes, size);
    if (announced != format && announced != PictureFormat::UNKNOWN)
        return std::string("a ") + formatName(announced) + " picture, read as " + formatName(format);
    switch (format) {
    case PictureFormat::PCX:
        return pcxFault(bytes, size);
    case PictureFormat::BMP:
        return bmpFault(bytes, size);
    case PictureFormat::JPEG:
        return jpegFault(bytes, size);
    case PictureFormat::UNKNOWN:
        break;
    }
    return "not a picture format the game reads";
}

BITMAP* readPicture(const std::string& file, PictureReader reader)
{
    std::vector<unsigned char> bytes;
    std::string fault;
    if (!readFileWhole(file, bytes, FILE_SIZE_LIMIT, fault))
        return nullptr;
    if (fault.empty())
        fault = pictureFault(bytes.data(), bytes.size(), formatReadBy(reader, file));
    if (!fault.empty()) {
        reportUnread(file, fault);
        return nullptr;
    }
    BITMAP* picture = loadWith(reader, file);
    if (!picture)
        reportUnread(file, "its loader failed");
    return picture;
}
