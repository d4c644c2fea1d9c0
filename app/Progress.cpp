#include "app/Progress.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/WholeFile.h"

namespace {

const char* const PROGRESS_HEADING = "Brasselwick progress 1";

// Six levels make a file of a few hundred bytes; anything much larger is some
// other file.
const size_t PROGRESS_MAX_BYTES = 64 * 1024;

// Nine digits: more than a year of play, and no overflow of an int.
const size_t MAX_TICK_DIGITS = 9;

const LevelRecord* findRecord(const std::vector<LevelRecord>& records, const std::string& level)
{
    for (const LevelRecord& record : records)
        if (record.level == level)
            return &record;
    return nullptr;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "415 Levels/rock_1.lvl": a positive number of ticks, one space, the name.
bool parseRecordLine(std::string_view line, LevelRecord& record)
{
    const size_t space = line.find(' ');
    if (space == 0 || space == std::string_view::npos || space > MAX_TICK_DIGITS)
        return false;
    int ticks = 0;
    for (size_t i = 0; i < space; ++i) {
        if (!isDigit(line[i]))
            return false;
        ticks = ticks * 10 + (line[i] - '0');
    }
    const std::string_view name = line.substr(space + 1);
    if (ticks <= 0 || name.empty())
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < ' ')
            return false;
    record.level = std::string(name);
    record.bestTicks = ticks;
    return true;
}

// The records of every line that reads as one; false when a line does not,
// or the file is not the game's (its first line is not the heading).
bool parseProgress(std::string_view text, std::vector<LevelRecord>& records)
{
    bool headingSeen = false;
    bool whole = true;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!headingSeen) {
            if (line != PROGRESS_HEADING)
                return false; // another program's file: not one record of it is ours
            headingSeen = true;
            continue;
        }
        if (line.empty())
            continue;
        LevelRecord record;
        // The game never writes a level twice: a second line is not ours.
        if (!parseRecordLine(line, record) || findRecord(records, record.level)) {
            whole = false;
            continue;
        }
        records.push_back(record);
    }
    return headingSeen && whole;
}

// A file that could not be read whole is kept beside the new one, once, so
// a win never erases what the game could not read: a second link to it
// under the name PROGRESS_DAMAGED_SUFFIX marks. True when the new file may
// be written: the old one is kept, or every record it held was read and a
// copy is kept from before.
bool keepDamagedFile(const Progress& progress, const std::string& path)
{
    const std::string kept = path + PROGRESS_DAMAGED_SUFFIX;
    if (link(path.c_str(), kept.c_str()) == 0) {
        std::fprintf(stderr, "%s: %s; kept as %s\n", path.c_str(), progress.damage.c_str(), kept.c_str());
        return true;
    }
    if (errno == EEXIST && progress.found == ProgressFile::DAMAGED)
        return true;
    std::fprintf(stderr, "%s: %s, and cannot be kept as %s (%s); the win is not recorded\n", path.c_str(),
                 progress.damage.c_str(), kept.c_str(), errno == EEXIST ? "a file of that name is kept already"
                                                                         : std::strerror(errno));
    return false;
}

} // namespace

bool Progress::load(const std::string& path)
{
    records.clear();
    damage.clear();
    std::string text;
    switch (readRegularFile(path, PROGRESS_MAX_BYTES, text, damage)) {
    case FileRead::MISSING: found = ProgressFile::MISSING; return false;
    case FileRead::REFUSED: found = ProgressFile::UNREADABLE; return false;
    case FileRead::READ: break;
    }
    found = parseProgress(text, records) ? ProgressFile::GOOD : ProgressFile::DAMAGED;
    if (found == ProgressFile::DAMAGED)
        damage = records.empty() ? "not a progress file the game can read" : "some lines cannot be read";
    return !records.empty() || found == ProgressFile::GOOD;
}

bool Progress::save(const std::string& path) const
{
    std::string text = std::string(PROGRESS_HEADING) + "\n";
    for (const LevelRecord& record : records)
        text += std::to_string(record.bestTicks) + " " + record.level + "\n";

    return replaceFileWhole(path, text, 0644, PROGRESS_TEMPORARY_SUFFIX);
}

const LevelRecord* Progress::find(const std::string& level) const { return findRecord(records, level); }

bool Progress::noteWin(const std::string& level, int ticks)
{
    if (ticks <= 0 || level.empty())
        return false;
    for (LevelRecord& record : records) {
        if (record.level != level)
            continue;
        if (ticks >= record.bestTicks)
            return false;
        record.bestTicks = ticks;
        return true;
    }
    records.push_back({level, ticks});
    return true;
}

void recordLevelWon(const std::string& level, int ticks, const std::string& path)
{
    Progress progress;
    progress.load(path);
    if (!progress.noteWin(level, ticks))
        return;
    if (progress.found == ProgressFile::DAMAGED || progress.found == ProgressFile::UNREADABLE)
        if (!keepDamagedFile(progress, path))
            return;
    if (!progress.save(path))
        std::fprintf(stderr, "%s: cannot be written (%s); the win is not recorded\n", path.c_str(),
                     std::strerror(errno));
}

std::string levelTimeText(int ticks)
{
    const long long hundredths = (static_cast<long long>(ticks) * 100 + LOGIC_TICKS_PER_SECOND / 2) /
                                 LOGIC_TICKS_PER_SECOND;
    const long long seconds = hundredths / 100;
    char text[48];
    if (seconds < 60)
        std::snprintf(text, sizeof text, "%lld.%02lld s", seconds, hundredths % 100);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", seconds / 60, seconds % 60, hundredths % 100);
    return text;
}
