#include "platform/UsageLog.h"

#include <allegro.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/ConfigBytes.h"

namespace {

// The counters file holds one section of at most sixteen short keys; anything
// much larger is some other file.
const long USAGE_LOG_MAX_BYTES = 16 * 1024;

// Text that Allegro's configuration routines read and write back unchanged:
// blank lines, comments, section lines and "key = value" lines. Allegro
// rewrites any other line ("some text" becomes "some = text"), stops at a
// NUL byte, and may hang on the bytes of ConfigBytes.h.
bool isConfigText(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos || holdsBytesAllegroHangsOn(text))
        return false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        if (line[first] == '[' && line.back() == ']')
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == first)
            return false;
    }
    return true;
}

// Whether the counters may be read from and written to `path`. A missing file
// is fine (Allegro creates it). Anything that is not a small configuration
// text is left alone: a folder, a pipe (reading it would wait forever), a
// large or binary file (reading it six times a frame would slow the game to a
// crawl) or another program's log (Allegro would rewrite its lines). The file
// is opened without waiting, so a pipe is seen for what it is.
bool usageLogUsable(const char* path)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT;
    struct stat info;
    bool usable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= USAGE_LOG_MAX_BYTES;
    if (usable) {
        static char text[USAGE_LOG_MAX_BYTES + 1];
        size_t length = 0;
        ssize_t got = 0;
        while (length < sizeof text && (got = read(fd, text + length, sizeof text - length)) > 0)
            length += static_cast<size_t>(got);
        usable = got >= 0 && length <= USAGE_LOG_MAX_BYTES && isConfigText(std::string_view(text, length));
    }
    close(fd);
    return usable;
}

} // namespace

// Reads "log.txt", adds one to the key and writes the file back through
// Allegro's configuration routines. Switching to "log.txt" first writes out
// the configuration that was current (the audio settings at start-up), and
// afterwards no configuration file is current. A write that fails (a
// read-only folder or file) fails silently: the count is simply not kept.
void countUsage(const char* key)
{
    if (!usageLogUsable(USAGE_LOG)) {
        set_config_file("");
        return;
    }
    set_config_file(USAGE_LOG);
    set_config_int(USAGE_SECTION, key, get_config_int(USAGE_SECTION, key, 0) + 1);
    set_config_file("");
}
