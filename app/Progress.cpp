#include "app/Progress.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "platform/WholeFile.h"

namespace {

const char* const PROGRESS_HEADING = "Brasselwick progress 1";

// Six levels make a file of a few hundred bytes; anything much larger is some
// other file.
const long PROGRESS_MAX_BYTES = 64 * 1024;

// Nine digits: more than a year of play, and no overflow of an int.
const size_t MAX_TICK_DIGITS = 9;

// The whole file, or false when it is missing, not a small regular file, or
// cannot be read. Opened without waiting, so a pipe in its place is refused
// rather than waited on.
bool readSmallFile(const std::string& path, std::string& text)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= PROGRESS_MAX_BYTES;
    if (ok) {
        char buffer[4096];
        ssize_t got;
        while ((got = read(fd, buffer, sizeof buffer)) > 0 &&
               text.size() <= static_cast<size_t>(PROGRESS_MAX_BYTES))
            text.append(buffer, static_cast<size_t>(got));
        ok = got == 0;
    }
    close(fd);
    return ok;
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

bool parseProgress(std::string_view text, std::vector<LevelRecord>& records)
{
    bool headingSeen = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!headingSeen) {
            if (line != PROGRESS_HEADING)
                return false;
            headingSeen = true;
            continue;
        }
        if (line.empty())
            continue;
        LevelRecord record;
        if (!parseRecordLine(line, record))
            return false;
        // The game never writes a level twice: a second line is not ours.
        for (const LevelRecord& earlier : records)
            if (earlier.level == record.level)
                return false;
        records.push_back(record);
    }
    return headingSeen;
}

} // namespace

bool Progress::load(const std::string& path)
{
    records.clear();
    std::string text;
    if (!readSmallFile(path, text) || !parseProgress(text, records)) {
        records.clear();
        return false;
    }
    return true;
}

bool Progress::save(const std::string& path) const
{
    std::string text = std::string(PROGRESS_HEADING) + "\n";
    for (const LevelRecord& record : records)
        text += std::to_string(record.bestTicks) + " " + record.level + "\n";

    return replaceFileWhole(path, text, 0644, ".tmp");
}

const LevelRecord* Progress::find(const std::string& level) const
{
    for (const LevelRecord& record : records)
        if (record.level == level)
            return &record;
    return nullptr;
}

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
    if (progress.noteWin(level, ticks))
        progress.save(path);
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
