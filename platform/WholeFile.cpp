/*
 * Replaces files by way of a temporary file and a rename, and reads them through one bounded
 * reader that sorts the outcome into read, missing or refused. The byte-vector reader is a thin
 * layer over that one, turning its three results into a bool and a fault text. Nothing is kept
 * between calls: each function opens and closes what it uses. Renaming replaces a link rather than
 * the file it leads to, so a caller that wants the link kept resolves the name with pathBehindLink
 * first.
 */
#include "platform/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool writeAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        // One write may take only part of the bytes, so the loop goes on from what was accepted; a
        // signal that interrupts it before any byte is taken just means another try.
        const ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write that returns 0 sets no errno, so one is supplied here: the caller reports
            // errno after a failure.
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        written += static_cast<size_t>(put);
    }
    return true;
}

std::string whatIsNotAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder, not a file";
    if (S_ISFIFO(mode))
        return "a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a file";
    if (S_ISSOCK(mode))
        return "a socket, not a file";
    return "not a regular file";
}

std::string tooLarge(std::size_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

} // namespace

bool replaceFileWhole(const std::string& path, const std::string& bytes, mode_t mode,
                      const char* temporarySuffix)
{
    const std::string temporary = path + temporarySuffix;
    // The temporary name is fixed, so a leftover from a killed write is emptied and used again.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0)
        return false;
    // The mode given, whatever the umask took from it at open.
    bool written = fchmod(fd, mode) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    // The chain stops at its first failing step, so errno still belongs to that step; it is saved
    // before close and unlink can change it.
    int why = written ? 0 : errno;
    // Some file systems report a failed write only at close, so the rename waits for its result.
    // An earlier failure keeps its own reason.
    if (close(fd) != 0 && written) {
        written = false;
        why = errno;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        why = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        errno = why; // what the caller reports, not what the removal left
    }
    return written;
}

FileRead readRegularFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why)
{
    text.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return FileRead::MISSING; // no such file, or a file where a folder of the path should be
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
        return FileRead::REFUSED;
    }
    // The checks use the open descriptor, not the name, so they describe the very file that is
    // read even if the name is given to another meanwhile.
    struct stat info;
    FileRead result = FileRead::READ;
    if (fstat(fd, &info) != 0) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
        result = FileRead::REFUSED;
    } else if (!S_ISREG(info.st_mode)) {
        why = whatIsNotAFile(info.st_mode);
        result = FileRead::REFUSED;
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        why = tooLarge(maxBytes);
        result = FileRead::REFUSED;
    } else {
        // One byte more than allowed tells a file that grew since fstat.
        text.resize(static_cast<size_t>(info.st_size) + 1);
        // With maxBytes 100 and a reported size of 10, the buffer starts at 11 bytes: a 10-byte
        // file leaves one spare and the next read returns 0. If all 11 fill, the buffer doubles to
        // 22, and so on up to 101; filling that proves the file too large.
        size_t length = 0;
        while (length < text.size()) {
            const ssize_t got = read(fd, &text[length], text.size() - length);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                why = std::string("cannot be read (") + std::strerror(errno) + ")";
                result = FileRead::REFUSED;
                break;
            }
            if (got == 0)
                break;
            length += static_cast<size_t>(got);
            if (length == text.size() && length <= maxBytes)
                text.resize(std::min(maxBytes + 1, text.size() * 2));
        }
        // Cuts off the unused end of the buffer, which resize had filled with zero bytes.
        text.resize(length);
        // Only a reading that succeeded is measured, so the reason of a failed read is not
        // overwritten.
        if (result == FileRead::READ && length > maxBytes) {
            why = tooLarge(maxBytes);
            result = FileRead::REFUSED;
        }
    }
    close(fd);
    if (result != FileRead::READ)
        text.clear();
    return result;
}

void reportFileReadAsMissing(const std::string& path, const std::string& why)
{
    std::fprintf(stderr, "%s: %s; read as missing\n", path.c_str(), why.c_str());
}

std::string pathBehindLink(const std::string& path)
{
    struct stat link;
    // lstat looks at the link itself, where stat would follow it. When realpath fails, as for a
    // link whose target is gone, the name is returned unchanged.
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved) {
            std::string target = resolved;
            std::free(resolved);
            return target;
        }
    }
    return path;
}

int removeAbandonedTemporaryFiles(const std::string& folder, const std::string& ending)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // name shorter than the ending.
        if (name.size() < ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        const std::string path = folder + "/" + name;
        struct stat info;
        // lstat keeps links out, whatever they lead to. A file aged exactly 60 seconds stays, as
        // does one dated in the future, whose age is negative.
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime > ABANDONED_AFTER_SECONDS && unlink(path.c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

// The pictures' and sounds' reader: one reading of a regular file serves both.
bool readFileWhole(const std::string& path, std::vector<unsigned char>& bytes, size_t limit, std::string& fault)
{
    bytes.clear();
    fault.clear();
    std::string text;
    // A refused file returns true with no bytes and a fault, so callers must look at the fault as
    // well as the result; only a missing file gives false.
    switch (readRegularFile(path, limit, text, fault)) {
    case FileRead::MISSING:
        return false;
    case FileRead::REFUSED:
        if (fault.empty())
            fault = "the file cannot be read";
        return true;
    case FileRead::READ:
        break;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}
