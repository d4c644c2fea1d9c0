#include "platform/ConfigBytes.h"

#include <sys/stat.h>

#include <algorithm>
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
            // line, and so does "[a=b" that no "]" closes on its line: such a
            // line is left as a comment.
            if (text.find('=', first) < std::min(close, end)) {
                text.insert(first, 1, '#');
                ++end;
                cut = true;
            }
        }
        start = end + 1;
    }
    return cut;
}

namespace {

// What Allegro's reader skips at the start of a line and around a name.
const char* const BLANKS = " \t\f\v";

bool isEmptyLine(std::string_view line) { return line.empty() || line == "\r"; }

// "[name]" after any blanks, with at most blanks or a '\r' after it: the
// section lines left once mendSectionLines has cut and commented the others.
bool isSectionLine(std::string_view line, size_t& open, size_t& close)
{
    open = line.find_first_not_of(BLANKS);
    if (open == std::string_view::npos || line[open] != '[')
        return false;
    close = line.find(']', open);
    return close != std::string_view::npos && line.find('=', open) > close;
}

// A line Allegro reads as a key with an empty value: "x = ", or "x" alone.
bool holdsEmptyValue(std::string_view line)
{
    const size_t first = line.find_first_not_of(BLANKS);
    if (first == std::string_view::npos || line[first] == '#' || line[first] == '\r')
        return false;
    const size_t equals = line.find('=');
    return equals == std::string_view::npos ||
           line.find_first_not_of(" \t\f\v\r", equals + 1) == std::string_view::npos;
}

} // namespace

bool separateSections(std::string& text)
{
    std::string mended;
    mended.reserve(text.size() + 64);
    bool changed = false;
    std::string_view rest = text;
    std::string_view previous;
    bool first = true;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const size_t length = end == std::string_view::npos ? rest.size() : end + 1;
        std::string_view line = rest.substr(0, length);
        rest.remove_prefix(length);
        const std::string_view body = line.substr(0, line.back() == '\n' ? line.size() - 1 : line.size());
        size_t open = 0, close = 0;
        if (isSectionLine(body, open, close)) {
            if (!first && !isEmptyLine(previous)) {
                mended += body.back() == '\r' ? "\r\n" : "\n";
                changed = true;
            }
            const std::string_view inside = body.substr(open + 1, close - open - 1);
            std::string name;
            for (char c : inside)
                if (std::string_view(BLANKS).find(c) == std::string_view::npos)
                    name += c;
            if (name.size() != inside.size()) {
                mended.append(line.substr(0, open + 1)).append(name).append(line.substr(close));
                changed = true;
            } else {
                mended.append(line);
            }
        } else {
            mended.append(line);
        }
        previous = body;
        first = false;
    }
    // Allegro's writer takes a last key with an empty value for an empty
    // line, and starts a new section right below it: an empty line ends the
    // file instead.
    if (holdsEmptyValue(previous)) {
        if (!mended.empty() && mended.back() != '\n')
            mended += '\n';
        mended += '\n';
        changed = true;
    }
    if (changed)
        text.swap(mended);
    return changed;
}

bool mendBytesAllegroMisreads(const char* path, std::size_t maxBytes)
{
    std::string text, why;
    if (readRegularFile(path, maxBytes, text, why) != FileRead::READ)
        return true; // missing, or not a file the game reads: Allegro is not given it
    const bool replaced = replaceBytesAllegroMisreads(text);
    const bool cut = mendSectionLines(text);
    const bool separated = separateSections(text);
    struct stat info {};
    const mode_t mode = stat(path, &info) == 0 ? (info.st_mode & 07777) : 0644;
    return !(replaced || cut || separated) || replaceFileWhole(path, text, mode, ".new");
}
