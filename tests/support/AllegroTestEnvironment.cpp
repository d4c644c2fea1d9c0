#include "tests/support/AllegroTestEnvironment.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/main-Allegro.h"
#include "gfx/ImagePool.h"
#include "level/Map.h"
#include "level/TileSpriteCache.h"
#include "platform/CloseRequest.h"
#include "platform/timer.h"
#include "tests/support/HeldInput.h"

namespace {

std::string g_repoRoot;
std::string g_playDir;

const char* const REPO_ROOT_VARIABLE = "BRASSELWICK_TEST_REPO";

// The repository root: the directory CTest starts the program in, or, for the
// child process of a death test (started wherever its parent was), the root
// the parent found.
std::string findRepoRoot()
{
    if (const char* inherited = std::getenv(REPO_ROOT_VARIABLE))
        return inherited;
    char cwd[PATH_MAX];
    const std::string root = getcwd(cwd, sizeof cwd) ? cwd : ".";
    setenv(REPO_ROOT_VARIABLE, root.c_str(), 1);
    return root;
}

bool isRunTimeFile(const char* name)
{
    return std::strcmp(name, "log.txt") == 0 || std::strcmp(name, "settings.ini") == 0 ||
           std::strcmp(name, "progress.txt") == 0;
}

void removePlayDir()
{
    if (g_playDir.empty() || chdir(g_repoRoot.c_str()) != 0)
        return;
    const std::string command = "rm -rf '" + g_playDir + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "test environment: cannot remove %s\n", g_playDir.c_str());
}

// Every test program plays in a directory of its own that sees the
// repository's files through links, so the run-time files the game writes
// into its working directory ("log.txt" on every frame drawn, "settings.ini")
// are never shared: test programs run side by side, and Allegro's
// configuration reader loops for ever on a file another process truncates
// under it.
bool enterPlayDir()
{
    g_playDir = makeTempDir();
    DIR* root = opendir(g_repoRoot.c_str());
    if (!root)
        return false;
    bool linked = true;
    while (const dirent* entry = readdir(root)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || isRunTimeFile(name))
            continue;
        linked &= symlink((g_repoRoot + "/" + name).c_str(), (g_playDir + "/" + name).c_str()) == 0;
    }
    closedir(root);
    std::atexit(removePlayDir);
    return linked && chdir(g_playDir.c_str()) == 0;
}

[[noreturn]] void abortRun(const std::string& why)
{
    std::fprintf(stderr, "test environment: %s\n", why.c_str());
    std::exit(1);
}

class AllegroEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_repoRoot = findRepoRoot();
        if (!enterPlayDir())
            abortRun("cannot make a working directory of links to " + g_repoRoot + " in " + g_playDir);
        // Without Allegro no test here means anything: fail the whole program
        // rather than let the tests be skipped.
        if (!startWindowedAllegro())
            abortRun(std::string("cannot start Allegro in its 1024 x 768 16-bit window (run under Xvfb): ") +
                     allegro_error);
        // No mouse driver: the tests set mouse_x, mouse_y and mouse_b
        // themselves, and a driver would overwrite them with the pointer of
        // the display all the test programs share (a window of another
        // program closing over this one moves the pointer into it).
        resetInput();
    }

    // The game releases a level's pictures when the level ends; a test
    // program simply ends, and the pool's name table would be destroyed at
    // exit with its pictures still in it: the leak check of the sanitizer
    // build would report them. Released here as the level end does it: the
    // composed tile sprites first, then the pool.
    void TearDown() override
    {
        tileSprites.dropAll();
        imagePool.release();
    }
};

// Registered before main runs, so every test program that links the support
// library gets it without code of its own.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new AllegroEnvironment);

} // namespace

void resetInput()
{
    for (int i = 0; i < KEY_MAX; ++i)
        key[i] = 0;
    mouse_x = 0;
    mouse_y = 0;
    mouse_b = 0;
    g_closeRequested = false;
    g_counter = 0;
    g_hSecCounter = 0;
    heldInput() = TickInput{};
}

std::string makeTempDir()
{
    char pattern[] = "/tmp/brasselwick-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

ScopedTempCwd::ScopedTempCwd() : dir(makeTempDir())
{
    char cwd[PATH_MAX];
    previous = getcwd(cwd, sizeof cwd) ? cwd : g_playDir;
    if (chdir(dir.c_str()) != 0)
        ADD_FAILURE() << "cannot enter " << dir;
}

ScopedTempCwd::~ScopedTempCwd()
{
    if (chdir(previous.c_str()) != 0)
        ADD_FAILURE() << "cannot return to " << previous;
    std::string command = "rm -rf '" + dir + "'";
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "cannot remove " << dir;
}

std::string repoPath(const std::string& relative) { return g_repoRoot + "/" + relative; }

std::string playDir() { return g_playDir; }
