#include "platform/SettingsFile.h"

#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

const char* const JOURNAL_TEMPORARY = "settings.ini.old.new";

// Flushes the file's bytes to the disk, so what follows cannot reach the disk
// before them.
bool syncFile(const char* path)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

bool copyWhole(const char* from, const char* to)
{
    FILE* in = std::fopen(from, "rb");
    if (!in)
        return false;
    FILE* out = std::fopen(to, "wb");
    bool copied = out != nullptr;
    char block[4096];
    size_t got = 0;
    while (copied && (got = std::fread(block, 1, sizeof block, in)) > 0)
        copied = std::fwrite(block, 1, got, out) == got;
    copied = copied && !std::ferror(in);
    std::fclose(in);
    if (out && std::fclose(out) != 0)
        copied = false;
    return copied;
}

// The journal copy, whole or not at all: written under another name, synced,
// then renamed.
bool journalOldSettings()
{
    if (access(SETTINGS_FILE, F_OK) != 0)
        return false; // nothing to lose: a first write
    const bool made = copyWhole(SETTINGS_FILE, JOURNAL_TEMPORARY) && syncFile(JOURNAL_TEMPORARY) &&
                      std::rename(JOURNAL_TEMPORARY, SETTINGS_JOURNAL) == 0;
    if (!made)
        std::remove(JOURNAL_TEMPORARY);
    return made;
}

} // namespace

void restoreUnfinishedSettingsWrite()
{
    std::remove(JOURNAL_TEMPORARY); // a copy that was never finished
    if (access(SETTINGS_JOURNAL, F_OK) == 0)
        std::rename(SETTINGS_JOURNAL, SETTINGS_FILE);
}

void writeSettingsNow()
{
    const bool journalled = journalOldSettings();
    set_config_file(""); // Allegro writes the current configuration, "settings.ini"
    if (journalled && syncFile(SETTINGS_FILE))
        std::remove(SETTINGS_JOURNAL);
}
