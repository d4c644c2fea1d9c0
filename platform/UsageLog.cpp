#include "platform/UsageLog.h"

#include <allegro.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ConfigText.h"

namespace {

// The counters file holds one section of at most sixteen short keys; anything
// much larger is some other file.
const long USAGE_LOG_MAX_BYTES = 16 * 1024;

// Text that Allegro's configuration routines read and write back unchanged:
// blank lines, comments, section lines and "key = value" lines. Allegro
// rewrites any other line ("some text" becomes "some = text"), and stops at a
// NUL byte.
bool isConfigText(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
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

// Two copies of the game in one folder count in turn: each holds the lock
// for a few microseconds. A copy that keeps it longer costs this one at most
// about two milliseconds, then the count is skipped rather than the frame.
const int LOCK_TRIES = 20;
const useconds_t LOCK_RETRY_PAUSE_US = 100;

// The log file, opened for reading and writing, created empty when missing,
// and closed when this goes out of scope.
struct OpenLog {
    int fd = -1;
    struct stat info {};
    ~OpenLog()
    {
        if (fd >= 0)
            close(fd);
    }
};

bool lockQuickly(int fd)
{
    for (int i = 0; i < LOCK_TRIES; ++i) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        usleep(LOCK_RETRY_PAUSE_US);
    }
    return false;
}

// Opens "log.txt" and locks it. A copy that rewrote the file while this one
// waited has renamed a new file over the one locked here: then the new one is
// opened and locked in turn. Opening without waiting keeps a pipe from
// stopping the game; a folder, or a file that cannot be written, fails here.
bool openLocked(OpenLog& log)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        log.fd = open(USAGE_LOG, O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (log.fd < 0 || !lockQuickly(log.fd))
            return false;
        struct stat named;
        if (fstat(log.fd, &log.info) != 0 || stat(USAGE_LOG, &named) != 0)
            return false;
        if (named.st_dev == log.info.st_dev && named.st_ino == log.info.st_ino)
            return true;
        close(log.fd);
        log.fd = -1;
    }
    return false;
}

// The whole file, when it is a regular file small enough to be a counters file.
bool readWhole(const OpenLog& log, std::string& text)
{
    if (!S_ISREG(log.info.st_mode) || log.info.st_size > USAGE_LOG_MAX_BYTES)
        return false;
    text.resize(USAGE_LOG_MAX_BYTES + 1);
    size_t length = 0;
    ssize_t got = 0;
    while (length < text.size() &&
           (got = pread(log.fd, &text[length], text.size() - length, static_cast<off_t>(length))) > 0)
        length += static_cast<size_t>(got);
    text.resize(length);
    return got >= 0 && length <= static_cast<size_t>(USAGE_LOG_MAX_BYTES);
}

bool writeAll(int fd, const std::string& bytes, off_t offset)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// The file the name leads to: a "log.txt" that is a link is replaced where
// it points, and the link stays.
std::string replacedPath()
{
    struct stat link;
    if (lstat(USAGE_LOG, &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = realpath(USAGE_LOG, nullptr);
        if (resolved) {
            std::string path = resolved;
            std::free(resolved);
            return path;
        }
    }
    return USAGE_LOG;
}

// A new file beside `target`, with the old file's permissions, that
// `fillIn` writes; it then takes the old file's place in one rename, so a
// game killed at any moment leaves the old file or the new one, whole.
template <typename FillIn> bool replaceWhole(const std::string& target, mode_t mode, FillIn fillIn)
{
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    const bool made = fchmod(fd, mode & 07777) == 0 && fillIn(fd, temp) && close(fd) == 0;
    if (!made || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

// What get_config_int + 1 gives, written as set_config_int writes it ("%d",
// wrapping past the largest int as the game's int did).
std::string nextCount(const ConfigText& config, int index)
{
    const char* value = config.valueOr(index, nullptr);
    const unsigned current = static_cast<unsigned>(value ? configIntOf(value) : 0);
    return std::to_string(static_cast<int>(current + 1u));
}

// What set_config_string does with a key the section lacks: the entry goes
// after the section's last line before a blank one; a missing section is
// added at the end of the file, after a blank line unless the file ends with
// an empty value.
void addCounter(ConfigText& config, const char* key, const std::string& value)
{
    const std::string section = std::string("[") + USAGE_SECTION + "]";
    auto& entries = config.entries;
    size_t at = entries.size();
    for (size_t i = 0; i < entries.size() && at == entries.size(); ++i)
        if (entries[i].named && configNamesEqual(entries[i].name, section))
            at = i;
    if (at == entries.size()) {
        if (!entries.empty() && !entries.back().value.empty())
            entries.push_back({});
        entries.push_back({true, section, ""});
        at = entries.size() - 1;
    }
    while (at + 1 < entries.size() && (entries[at + 1].named || !entries[at + 1].value.empty()))
        ++at;
    entries.insert(entries.begin() + static_cast<long>(at) + 1, {true, key, value});
}

// Plain text, read and written as Allegro would. When the file is already in
// the shape Allegro writes and the number keeps its width (the usual case),
// only its digits are written, in place: one small write to a page the
// system already holds. Anything else replaces the whole file.
bool countInPlainText(const OpenLog& log, const std::string& text, const char* key)
{
    ConfigText config = ConfigText::parse(text);
    const int index = config.find(USAGE_SECTION, key);
    const std::string next = nextCount(config, index);
    if (index >= 0) {
        ConfigText::Entry& entry = config.entries[static_cast<size_t>(index)];
        if (entry.value.size() == next.size() && config.text() == text) {
            const size_t digitsAt = config.offsetOf(static_cast<size_t>(index)) + entry.name.size() + 3;
            return writeAll(log.fd, next, static_cast<off_t>(digitsAt));
        }
        entry.value = next;
    } else {
        addCounter(config, key, next);
    }
    const std::string bytes = config.text();
    return replaceWhole(replacedPath(), log.info.st_mode,
                        [&](int fd, const std::string&) { return writeAll(fd, bytes, 0); });
}

// Text this game does not split itself (characters beyond ASCII, which
// Allegro decodes as UTF-8): Allegro's own routines count in a copy, which
// then replaces the file.
bool countThroughAllegro(const OpenLog& log, const std::string& text, const char* key)
{
    return replaceWhole(replacedPath(), log.info.st_mode, [&](int fd, const std::string& temp) {
        if (!writeAll(fd, text, 0))
            return false;
        set_config_file(temp.c_str());
        set_config_int(USAGE_SECTION, key, get_config_int(USAGE_SECTION, key, 0) + 1);
        set_config_file(""); // Allegro writes the copy now
        struct stat written;
        return fstat(fd, &written) == 0 && written.st_size > 0; // Allegro's writer does not say when it fails
    });
}

} // namespace

// Switching to no configuration first writes out the one that was current
// (the audio settings at start-up), as switching to "log.txt" did; the count
// itself leaves no configuration current. A count that cannot be kept (a
// read-only folder or file, a file that is not a counters file, a lock held
// by another copy of the game) is skipped silently.
bool countUsage(const char* key)
{
    set_config_file("");
    OpenLog log;
    std::string text;
    if (!openLocked(log) || !readWhole(log, text) || !isConfigText(text))
        return false;
    if (ConfigText::isPlain(text))
        return countInPlainText(log, text, key);
    return countThroughAllegro(log, text, key);
}
