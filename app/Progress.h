#pragma once
// The player's progress: every level won and its best time, kept between runs
// in "progress.txt" beside "settings.ini". The file is the game's own plain
// text, a heading line and then one won level a line, its best time in logic
// ticks (30 a second) before its file name:
//
//     Brasselwick progress 1
//     415 Levels/rock_1.lvl
#include <string>
#include <vector>

#define PROGRESS_FILE "progress.txt"
// A file the game could not read whole is kept under this name beside it
// when a win writes a new one ("progress.txt.damaged").
#define PROGRESS_DAMAGED_SUFFIX ".damaged"
#define PROGRESS_TEMPORARY_SUFFIX ".tmp"

const int LOGIC_TICKS_PER_SECOND = 30;

struct LevelRecord {
    std::string level; // the level file, as the level-select screen names it
    int bestTicks;
};

// What the progress file was found to be when it was read.
enum class ProgressFile {
    MISSING,
    GOOD,       // every line read
    DAMAGED,    // a regular file, with lines that do not read as records (cut short,
                // edited by hand), or another program's file: they are dropped
    UNREADABLE, // not read at all: a folder, a pipe, too large, not readable for the player
};

class Progress {
public:
    std::vector<LevelRecord> records;
    ProgressFile found = ProgressFile::MISSING;
    std::string damage; // what was wrong with a file found DAMAGED or UNREADABLE

    // Reads `path`: every line that reads as a record is kept, any other line
    // is dropped (a file half written or edited by hand loses only the lines
    // it cannot give). True when there is progress to show: a record was
    // read, or the file was whole.
    bool load(const std::string& path);
    // Writes every record to `path` whole: into a temporary file in the same
    // folder first, renamed over the old file once complete, so a run that
    // stops half way never leaves a file cut short. False when it cannot be
    // written (a read-only folder); the old file then stays as it was.
    bool save(const std::string& path) const;
    // The record of `level`, or null while it has never been won.
    const LevelRecord* find(const std::string& level) const;
    // A win of `level` in `ticks`: its first win, or a faster one than its
    // best, becomes its best. True when the records changed.
    bool noteWin(const std::string& level, int ticks);
};

// Records a win in the progress file at `path`: read, noted, written back
// whole when the best changed, with every record that could be read. A file
// that could not be read whole is first kept as `path` + ".damaged", once;
// one that cannot be kept so (a folder, a name already taken) stays as it is
// and the win is not recorded. Each such case says so on standard error.
void recordLevelWon(const std::string& level, int ticks, const std::string& path = PROGRESS_FILE);

// A level time for the player, from logic ticks: seconds with two decimals
// ("13.83 s"), minutes too from a minute on ("2:05.40").
std::string levelTimeText(int ticks);
