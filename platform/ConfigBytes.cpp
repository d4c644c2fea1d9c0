#include "platform/ConfigBytes.h"

#include <sys/stat.h>

#include <string>

#include "platform/WholeFile.h"

namespace {

bool misreadAnywhere(unsigned char byte) { return byte == 0 || byte >= 0xf8; }

bool beyondAscii(unsigned char byte) { return byte >= 0x80; }

// Allegro's reader takes a lead byte and as many bytes after it as the lead
// announces as one character, whatever they are: a sequence cut short by the
// end of its line swallows the line break, and the next line is read as part
// of this one (or the reader runs past the end of the file).
bool swallowsLineEnd(std::string_view text, size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t width = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    for (size_t k = 1; k < width; ++k)
        if (i + k >= text.size() || text[i + k] == '\n')
            return true;
    return false;
}

// Calls `visit` with the position of every byte Allegro's reader misreads,
// in order.
template <typename Visit>
void forEachMisreadByte(std::string_view text, Visit visit)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const bool longLine = end - start >= LONG_LINE_BYTES;
        for (size_t i = start; i < end; ++i) {
            const unsigned char byte = static_cast<unsigned char>(text[i]);
            if (misreadAnywhere(byte) || (longLine && beyondAscii(byte)) || swallowsLineEnd(text, i))
                if (!visit(i))
                    return;
        }
        start = end + 1;
    }
}

} // namespace

bool holdsBytesAllegroMisreads(std::string_view text)
{
    bool holds = false;
    forEachMisreadByte(text, [&](size_t) { return !(holds = true); });
    return holds;
}

bool replaceBytesAllegroMisreads(std::string& text)
{
    bool replaced = false;
    forEachMisreadByte(text, [&](size_t i) {
        text[i] = '?';
        return replaced = true;
    });
    return replaced;
}

bool mendSectionLines(std::string& text)
{
    bool cut = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const size_t first = text.find_first_not_of(" \t", start);
        if (first < end && text[first] == '[') {
            const size_t close = text.find(']', first);
            size_t tail = close + 1;
            while (close < end && tail < end && (text[tail] == ' ' || text[tail] == '\t' || text[tail] == '\r'))
                ++tail;
            if (close < end && tail < end) {
                const size_t lineEnd = text[end - 1] == '\r' ? end - 1 : end; // a Windows line keeps its ending
                text.erase(close + 1, lineEnd - (close + 1));
                end -= lineEnd - (close + 1);
                cut = true;
            }
            // "[a=b]" reads as a key "[a" until a write makes it a section
            // line: it is left as a comment.
            if (close < end && text.find('=', first) < close) {
                text.insert(first, 1, '#');
                ++end;
                cut = true;
            }
        }
        start = end + 1;
    }
    return cut;
}

bool mendBytesAllegroMisreads(const char* path, std::size_t maxBytes)
{
    std::string text, why;
    if (readRegularFile(path, maxBytes, text, why) != FileRead::READ)
        return true; // missing, or not a file the game reads: Allegro is not given it
    const bool replaced = replaceBytesAllegroMisreads(text);
    const bool cut = mendSectionLines(text);
    struct stat info {};
    const mode_t mode = stat(path, &info) == 0 ? (info.st_mode & 07777) : 0644;
    return !(replaced || cut) || replaceFileWhole(path, text, mode, ".new");
}
