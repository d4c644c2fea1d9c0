#include "platform/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool writeAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
        if (put <= 0)
            return false;
        written += static_cast<size_t>(put);
    }
    return true;
}

} // namespace

bool replaceFileWhole(const std::string& path, const std::string& bytes, mode_t mode,
                      const char* temporarySuffix)
{
    const std::string temporary = path + temporarySuffix;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0)
        return false;
    // The mode given, whatever the umask took from it at open.
    bool written = fchmod(fd, mode) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    written = written && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written)
        unlink(temporary.c_str());
    return written;
}

bool readFileWhole(const std::string& path, std::vector<unsigned char>& bytes, size_t limit, std::string& fault)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return false;
    bytes.clear();
    fault.clear();
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > limit) {
            fault = "larger than the game reads";
            break;
        }
    }
    if (std::ferror(in) && fault.empty())
        fault = "the file cannot be read";
    std::fclose(in);
    return true;
}
