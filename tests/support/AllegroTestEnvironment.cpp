#include "tests/support/AllegroTestEnvironment.h"

#include <allegro.h>
#include <jpgalleg.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/main-Allegro.h"
#include "app/timer.h"
#include "gfx/ImagePool.h"
#include "level/Map.h"
#include "level/TileSpriteCache.h"

namespace {

std::string g_repoRoot;

[[noreturn]] void abortRun(const std::string& why)
{
    std::fprintf(stderr, "test environment: %s\n", why.c_str());
    std::exit(1);
}

class AllegroEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        char cwd[PATH_MAX];
        g_repoRoot = getcwd(cwd, sizeof cwd) ? cwd : ".";
        set_color_depth(16);
        // Without Allegro no test here means anything: fail the whole program
        // rather than let the tests be skipped.
        if (allegro_init() != 0)
            abortRun("allegro_init failed: Allegro needs an X display (run under Xvfb)");
        install_keyboard();
        install_mouse();
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 1024, 768, 0, 0) != 0)
            abortRun(std::string("cannot open the 1024 x 768 16-bit window: ") + allegro_error);
        jpgalleg_init();
        MISSING_BMP = create_bitmap(150, 150);
        rectfill(MISSING_BMP, 0, 0, 150, 150, makecol(255, 255, 0));
        db = create_bitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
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
    g_counter = 0;
    g_hSecCounter = 0;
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
    previous = getcwd(cwd, sizeof cwd) ? cwd : g_repoRoot;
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
