/*
 * Runs a test body in a forked child that mounts a small tmpfs in its own mount namespace; the
 * exit status carries the verdict back and a pipe the message. fillTheDisk() works on the current
 * directory, so it belongs inside that body.
 */
#include "tests/support/SmallDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tests/support/AllegroTestEnvironment.h"

namespace {

const int CANNOT_MOUNT_STATUS = 77;

bool mountSmallDisk(const std::string& dir, long bytes)
{
    if (unshare(CLONE_NEWNS) != 0)
        return false;
    // Mounts made from here on stay in this child's namespace.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const std::string options = "size=" + std::to_string(bytes);
    return mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0 && chdir(dir.c_str()) == 0;
}

} // namespace

SmallDiskRun runOnSmallDisk(long bytes, const std::function<std::string()>& body, std::string& failure)
{
    const std::string dir = makeTempDir();
    int words[2];
    if (pipe(words) != 0)
        return SmallDiskRun::CANNOT_MOUNT;
    const pid_t child = fork();
    if (child < 0)
        return SmallDiskRun::CANNOT_MOUNT;
    // The child leaves by _exit(), which skips the atexit handlers it inherited, among them the
    // removal of the parent's play directory.
    if (child == 0) {
        close(words[0]);
        if (!mountSmallDisk(dir, bytes))
            _exit(CANNOT_MOUNT_STATUS);
        const std::string said = body();
        if (!said.empty() && write(words[1], said.data(), said.size()) < 0)
            _exit(2);
        _exit(said.empty() ? 0 : 1);
    }
    // With this write end still open, the read loop would never reach the end of the pipe.
    close(words[1]);
    failure.clear();
    char block[512];
    ssize_t got;
    // Drained before waitpid(), since a child blocked on a full pipe would never end.
    while ((got = read(words[0], block, sizeof block)) > 0)
        failure.append(block, static_cast<size_t>(got));
    close(words[0]);
    int status = 0;
    waitpid(child, &status, 0);
    rmdir(dir.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == CANNOT_MOUNT_STATUS)
        return SmallDiskRun::CANNOT_MOUNT;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (failure.empty())
            failure = "the child ended with status " + std::to_string(status);
        return SmallDiskRun::FAILED;
    }
    return SmallDiskRun::PASSED;
}

bool fillTheDisk()
{
    const int fd = open("filler", O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    static const char block[4096] = {};
    // Halved on each ENOSPC, from 4096 down to 1 and then 0: zero means not even one byte fitted,
    // while another error leaves it above zero.
    size_t size = sizeof block;
    // Whole blocks, then ever smaller writes for the last bytes.
    while (size > 0) {
        if (write(fd, block, size) < 0) {
            if (errno != ENOSPC)
                break;
            size /= 2;
        }
    }
    close(fd);
    return size == 0;
}
