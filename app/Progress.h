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

const int LOGIC_TICKS_PER_SECOND = 30;

struct LevelRecord {
    std::string level; // the level file, as the level-select screen names it
    int bestTicks;
};

class Progress {
public:
    std::vector<LevelRecord> records;

    // Reads `path`. A missing, unreadable or damaged file reads as no progress
    // at all (false): a file half written or edited by hand is not trusted
    // line by line.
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
// whole when the best changed (a damaged or missing file counts as empty).
void recordLevelWon(const std::string& level, int ticks, const std::string& path = PROGRESS_FILE);

// A level time for the player, from logic ticks: seconds with two decimals
// ("13.83 s"), minutes too from a minute on ("2:05.40").
std::string levelTimeText(int ticks);
