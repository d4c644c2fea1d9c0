#pragma once
// Test programs that link tests/support get Allegro initialised once, in the
// game's 1024 x 768, 16-bit windowed mode, with keyboard, mouse, the yellow
// fallback picture and a level-sized back buffer, as the game has them.
// The real timer is not installed: tests set g_hSecCounter themselves.
#include <string>

// Clears key[], the mouse globals, the window's close request, the two
// clocks and the actions held (tests/support/HeldInput.h) between tests.
void resetInput();

// A fresh empty directory under /tmp; the current directory is not changed.
std::string makeTempDir();

// Runs the test in its own temporary working directory (for tests that write
// "log.txt", "settings.ini" or level files), and returns to the directory it
// was started in afterwards.
class ScopedTempCwd {
public:
    ScopedTempCwd();
    ~ScopedTempCwd();
    const std::string& path() const { return dir; }

private:
    std::string dir;
    std::string previous;
};

// Path of a file under the repository root (where CTest starts the tests).
std::string repoPath(const std::string& relative);

// The working directory every test starts in: the program's own directory of
// links to the repository's files, so "data/...", "Levels/..." and
// "tests/fixtures/..." resolve as from the repository root, while the
// "log.txt" and "settings.ini" the game writes stay the program's own.
std::string playDir();
