#include "platform/UsageLog.h"

#include <allegro.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ConfigBytes.h"
#include "platform/ConfigText.h"
#include "platform/WholeFile.h"

namespace {

// The counters file holds one section of at most sixteen short keys; anything
// much larger is some other file.
const long USAGE_LOG_MAX_BYTES = 16 * 1024;

// Text that Allegro's configuration routines read and write back unchanged:
// blank lines, comments, section lines and "key = value" lines. Allegro
// rewrites any other line ("some text" becomes "some = text"), stops at a
// NUL byte, and misreads the bytes of ConfigBytes.h.
bool isConfigText(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos || holdsBytesAllegroMisreads(text))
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

// The log file as the counts keep it between frames: open for reading and
// writing, with the text last read or written and its entries, so a count
// that finds the same bytes does not split them again. Kept by the process
// that opened it (a copy of the game forked from this one opens its own).
struct KeptLog {
    int fd = -1;
    struct stat info {};
    std::string text;      // as last read or written
    std::string splitText; // the text `config` holds, split
    ConfigText config;
    bool inAllegroShape = false; // config.text() == splitText

    void drop()
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
        text.clear();
        splitText.clear();
        config.entries.clear();
        inAllegroShape = true; // no entries: the empty text
    }
};

KeptLog kept;

// A copy of the game forked from this one shares the open file, and flock
// would take the two for one: the child opens its own.
void forgetInheritedLog()
{
    if (kept.fd >= 0)
        close(kept.fd);
    kept.fd = -1;
}

bool lockQuickly(int fd)
{
    for (int i = 0; i < LOCK_TRIES; ++i) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        usleep(LOCK_RETRY_PAUSE_US);
    }
    return false;
}

// Whether the name still leads to the file held open: not when another copy
// of the game (or another program) has renamed a new file over it, removed
// it, or the game now runs in another folder.
bool stillNamed(const KeptLog& log, struct stat& named)
{
    return stat(USAGE_LOG, &named) == 0 && named.st_dev == log.info.st_dev && named.st_ino == log.info.st_ino;
}

// Locks "log.txt", opening it first (created empty when missing) unless the
// file kept open is still the one the name leads to. The name is checked
// again once the lock is held, since a copy that rewrote the file meanwhile
// renamed a new one over the file locked here. Opening without waiting keeps
// a pipe from stopping the game; a folder, or a file that cannot be written,
// fails here.
bool lockLog(KeptLog& log)
{
    static const bool forkWatched = pthread_atfork(nullptr, nullptr, forgetInheritedLog) == 0;
    (void)forkWatched;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (log.fd < 0) {
            log.fd = open(USAGE_LOG, O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
            if (log.fd < 0 || fstat(log.fd, &log.info) != 0) {
                log.drop();
                return false;
            }
        }
        if (!lockQuickly(log.fd))
            return false;
        struct stat named;
        if (stillNamed(log, named)) {
            log.info = named;
            return true;
        }
        log.drop();
    }
    return false;
}

void unlockLog(const KeptLog& log)
{
    if (log.fd >= 0)
        flock(log.fd, LOCK_UN);
}

// The whole file, when it is a regular file small enough to be a counters
// file, into `text`; left as it is when the file holds the same bytes.
bool readWhole(const KeptLog& log, std::string& text)
{
    static char bytes[USAGE_LOG_MAX_BYTES + 1];
    if (!S_ISREG(log.info.st_mode) || log.info.st_size > USAGE_LOG_MAX_BYTES)
        return false;
    size_t length = 0;
    while (length < sizeof bytes) {
        const size_t wanted = sizeof bytes - length;
        const ssize_t got = pread(log.fd, bytes + length, wanted, static_cast<off_t>(length));
        if (got < 0)
            return false;
        length += static_cast<size_t>(got);
        if (static_cast<size_t>(got) < wanted) // the end of a regular file
            break;
    }
    if (length > static_cast<size_t>(USAGE_LOG_MAX_BYTES))
        return false;
    if (std::string_view(bytes, length) != text)
        text.assign(bytes, length);
    return true;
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

// Plain text, read and written as Allegro would. When the file is already in
// the shape Allegro writes and the number keeps its width (the usual case),
// only its digits are written, in place: one small write to a page the
// system already holds. Anything else replaces the whole file.
bool countInPlainText(KeptLog& log, const char* key)
{
    if (log.splitText != log.text) {
        log.config = ConfigText::parse(log.text);
        log.inAllegroShape = log.config.text() == log.text;
        log.splitText = log.text;
    }
    ConfigText& config = log.config;
    const int index = config.find(USAGE_SECTION, key);
    const std::string next = nextCount(config, index);
    if (index >= 0) {
        ConfigText::Entry& entry = config.entries[static_cast<size_t>(index)];
        if (entry.value.size() == next.size() && log.inAllegroShape) {
            const size_t digitsAt = config.offsetOf(static_cast<size_t>(index)) + entry.name.size() + 3;
            if (!writeAll(log.fd, next, static_cast<off_t>(digitsAt))) {
                log.drop();
                return false;
            }
            entry.value = next;
            log.text.replace(digitsAt, next.size(), next);
            log.splitText = log.text;
            return true;
        }
    }
    config.set(USAGE_SECTION, key, next);
    const std::string bytes = config.text();
    const bool replaced =
        replaceWhole(pathBehindLink(USAGE_LOG), log.info.st_mode,
                     [&](int fd, const std::string&) { return writeAll(fd, bytes, 0); });
    log.drop(); // the next count opens the new file, or reads this one again
    return replaced;
}

// Text this game does not split itself (characters beyond ASCII, which
// Allegro decodes as UTF-8): Allegro's own routines count in a copy, which
// then replaces the file.
bool countThroughAllegro(KeptLog& log, const char* key)
{
    const std::string text = log.text;
    const std::string target = pathBehindLink(USAGE_LOG);
    const bool replaced = replaceWhole(target, log.info.st_mode, [&](int fd, const std::string& temp) {
        if (!writeAll(fd, text, 0))
            return false;
        set_config_file(temp.c_str());
        const unsigned count = static_cast<unsigned>(get_config_int(USAGE_SECTION, key, 0));
        set_config_int(USAGE_SECTION, key, static_cast<int>(count + 1u)); // wrapping as nextCount does
        set_config_file(""); // Allegro writes the copy now
        struct stat written;
        return fstat(fd, &written) == 0 && written.st_size > 0; // Allegro's writer does not say when it fails
    });
    log.drop();
    return replaced;
}

// A "log.txt" the counts cannot use is said once, when it is found: counting
// stops while it stays as it is (the counts of a frame would say it again
// at every frame otherwise).
void sayLogNotCounted(const KeptLog& log, const char* why)
{
    static std::string saidFor;
    const std::string found = std::string(why) + '\n' + log.text;
    if (found == saidFor)
        return;
    saidFor = found;
    std::fprintf(stderr, USAGE_LOG ": %s; the usage counts are not kept\n", why);
}

// Reads, adds one and writes while the lock is held.
bool countLocked(KeptLog& log, const char* key)
{
    if (!readWhole(log, log.text)) {
        sayLogNotCounted(log, "not a small regular file");
        return false;
    }
    if (!isConfigText(log.text)) {
        sayLogNotCounted(log, "not a counters file (damaged, or cut short in a line)");
        return false;
    }
    if (ConfigText::isPlain(log.text))
        return countInPlainText(log, key);
    return countThroughAllegro(log, key);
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
    if (!lockLog(kept))
        return false;
    // A file replaced whole is closed, and its lock released, only after the
    // rename: a copy waiting for that lock then finds the name leads elsewhere.
    const bool counted = countLocked(kept, key);
    unlockLog(kept);
    return counted;
}
