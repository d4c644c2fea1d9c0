#include "platform/SettingsFile.h"

#include <allegro.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ConfigBytes.h"
#include "platform/WholeFile.h"

namespace {

const char* const OLD_JOURNAL_TEMPORARY = "settings.ini.old.new";
const char* const WRITE_TEMPORARY_SUFFIX = ".new";

// The working copy: a file in memory that Allegro reads and writes under a
// name of /proc/self/fd.
struct WorkingCopy {
    int fd = -1;
    std::string name;
    bool loaded = false;
    bool mayWrite = true;   // false while "settings.ini" is something the game could not read
    FileRead found = FileRead::MISSING; // what "settings.ini" was when last read or written
    std::string refusedWhy; // and why it was refused, if it was
    std::string onDisk;     // the bytes it held then
};

WorkingCopy copy;

bool makeWorkingCopy()
{
    if (copy.fd >= 0)
        return true;
    copy.fd = memfd_create("settings.ini", MFD_CLOEXEC);
    if (copy.fd < 0) {
        char name[] = "/tmp/brasselwick-settings-XXXXXX";
        copy.fd = mkstemp(name);
        if (copy.fd >= 0)
            unlink(name);
    }
    if (copy.fd < 0)
        return false;
    copy.name = "/proc/self/fd/" + std::to_string(copy.fd);
    return true;
}

bool putInWorkingCopy(const std::string& bytes)
{
    if (ftruncate(copy.fd, 0) != 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = pwrite(copy.fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

std::string workingCopyBytes()
{
    struct stat info;
    if (fstat(copy.fd, &info) != 0)
        return copy.onDisk;
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = pread(copy.fd, &bytes[done], bytes.size() - done, static_cast<off_t>(done));
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

// Puts the working copy in the shape Allegro's writer gives it (a key
// added and taken away again makes it write the file), then sets its
// sections apart (see separateSections): what Allegro's reader and writer
// make of the lines is then known before the game sets a key, so every key
// it adds lands in its own section and the file, once written, stays as it
// is start after start.
void tidyWorkingCopy()
{
    static const char* const TIDY_KEY = "brasselwick_tidy";
    set_config_file(copy.name.c_str());
    set_config_string(nullptr, TIDY_KEY, "1");
    set_config_string(nullptr, TIDY_KEY, nullptr);
    set_config_file("");
    std::string text = workingCopyBytes();
    if (separateSections(text))
        putInWorkingCopy(text);
}

void readWorkingCopyFromDisk()
{
    mendBytesAllegroMisreads(SETTINGS_FILE, SETTINGS_MAX_BYTES);
    std::string text, why;
    const FileRead read = readRegularFile(SETTINGS_FILE, SETTINGS_MAX_BYTES, text, why);
    if (read == FileRead::REFUSED)
        reportFileReadAsMissing(SETTINGS_FILE, why + ", and is left as it is");
    copy.mayWrite = read != FileRead::REFUSED;
    copy.found = read;
    copy.refusedWhy = read == FileRead::REFUSED ? why : "";
    copy.onDisk = text;
    copy.loaded = putInWorkingCopy(text);
    if (copy.loaded && !text.empty())
        tidyWorkingCopy();
}

// The mode of a new file as Allegro's writer would make it: all may read and
// write, less the umask.
mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

void restoreUnfinishedSettingsWrite()
{
    std::remove(OLD_JOURNAL_TEMPORARY); // a copy that was never finished
    std::remove(SETTINGS_FILE ".new");  // a write that was killed: the old file is whole
    if (access(SETTINGS_JOURNAL, F_OK) == 0)
        std::rename(SETTINGS_JOURNAL, SETTINGS_FILE);
}

void useSettings()
{
    set_config_file(""); // what was current goes where it belongs first, the working copy too
    if (!makeWorkingCopy()) {
        set_config_file(SETTINGS_FILE); // no memory for a copy: Allegro's own way
        return;
    }
    // The file as it is now: one the player (or another copy of the game)
    // changed since is read anew.
    std::string text, why;
    const FileRead read = readRegularFile(SETTINGS_FILE, SETTINGS_MAX_BYTES, text, why);
    if (!copy.loaded || read != copy.found || (read == FileRead::REFUSED && why != copy.refusedWhy) ||
        text != copy.onDisk)
        readWorkingCopyFromDisk();
    set_config_file(copy.name.c_str());
}

bool writeSettingsNow()
{
    set_config_file(""); // Allegro writes the current configuration: the working copy
    if (!copy.loaded)
        return true;
    const std::string bytes = workingCopyBytes();
    if (bytes == copy.onDisk)
        return true;
    if (!copy.mayWrite)
        return false; // said once, when it was read
    const std::string target = pathBehindLink(SETTINGS_FILE);
    struct stat old;
    const mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (!replaceFileWhole(target, bytes, mode, WRITE_TEMPORARY_SUFFIX)) {
        std::fprintf(stderr, "%s: cannot be written (%s); the settings on disk stay as they were\n", SETTINGS_FILE,
                     std::strerror(errno));
        return false;
    }
    copy.found = FileRead::READ;
    copy.refusedWhy.clear();
    copy.onDisk = bytes;
    return true;
}
