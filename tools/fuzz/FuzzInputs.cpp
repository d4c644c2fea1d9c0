/*
 * Sets up the surroundings of a fuzz run: absolute input paths, a windowed Allegro, a scratch
 * folder and the input written as a file. The folder's path is shared state: empty until the
 * folder is made, it then turns later calls away and tells the exit handler what to remove. Paths
 * must be made absolute before the move into the folder, and relative file names land there only
 * after it.
 */
#include "tools/fuzz/FuzzInputs.h"

#include <allegro.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main-Allegro.h"

namespace {

std::string g_scratchDir;

void removeScratchDir()
{
    if (DIR* dir = opendir(g_scratchDir.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                unlink((g_scratchDir + "/" + name).c_str()); // a link goes, not what it leads to
        }
        closedir(dir);
    }
    rmdir(g_scratchDir.c_str());
}

// Call it straight after the failed call, since perror reads errno.
[[noreturn]] void scratchDirFailed(const char* what)
{
    std::perror(what);
    std::exit(2);
}

} // namespace

void makeInputPathsAbsolute(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-' || argv[i][0] == '/')
            continue;
        // realpath gives null for a path that does not exist, and the argument then stays as
        // typed.
        if (char* absolute = realpath(argv[i], nullptr))
            argv[i] = absolute; // kept for the whole run, as argv is
    }
}

void startWindowedAllegroOrExit()
{
    if (!startWindowedAllegro()) {
        std::fprintf(stderr, "brasselwick fuzz: cannot start Allegro (no X display?): %s\n", allegro_error);
        std::exit(2);
    }
}

void enterScratchDir(const char* name, bool seeRepositoryData)
{
    if (!g_scratchDir.empty())
        return;
    // mkdtemp overwrites the six X's in place, so the string ends up holding the real path.
    std::string pattern = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") + name + "-XXXXXX";
    if (!mkdtemp(&pattern[0]))
        scratchDirFailed("brasselwick fuzz: scratch directory");
    g_scratchDir = pattern;
    // Registered before the steps that can still fail, so their exit removes the folder too.
    std::atexit(removeScratchDir);
    if (seeRepositoryData) {
        char cwd[4096];
        const char* repo = std::getenv("BRASSELWICK_REPO");
        if (!repo)
            repo = getcwd(cwd, sizeof cwd);
        if (!repo || symlink((std::string(repo) + "/data").c_str(), (g_scratchDir + "/data").c_str()) != 0)
            scratchDirFailed("brasselwick fuzz: link to data/");
    }
    if (chdir(g_scratchDir.c_str()) != 0)
        scratchDirFailed("brasselwick fuzz: scratch directory");
}

bool writeInputFile(const char* name, const void* data, size_t size)
{
    FILE* file = std::fopen(name, "wb");
    if (!file)
        return false;
    const bool complete = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Closing flushes the buffer, so a full disk may show only here; it comes first so that a
    // short write still closes the file.
    return std::fclose(file) == 0 && complete;
}
