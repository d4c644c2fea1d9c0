#pragma once
// Files the game reads and writes whole or not at all.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// Writes `bytes` as the file `path`: into `path` + `temporarySuffix` beside
// it, synced to the disk, then renamed over `path` in one step, so a game
// stopped at any moment (killed, or the power lost) leaves the old file or
// the new one, never a part, and the new name never points at bytes a power
// cut could still lose. The new file gets `mode`; a link at `path` is
// replaced by the file. False when any step fails (a read-only folder, a
// full disk): the temporary file is then removed, `path` is as it was, and
// `errno` says why.
bool replaceFileWhole(const std::string& path, const std::string& bytes, mode_t mode,
                      const char* temporarySuffix);

// Reads the file `path` whole into `bytes`, up to `limit` bytes: false when
// it cannot be opened (a missing file). `fault` says why the bytes are not
// the whole file when they are not (too large, or a read failed); empty
// otherwise.
bool readFileWhole(const std::string& path, std::vector<unsigned char>& bytes, size_t limit, std::string& fault);

// What reading one of the player's files found.
enum class FileRead {
    READ,    // a regular file, small enough: its bytes were read whole
    MISSING, // no file of that name
    REFUSED, // something else: a folder, a pipe, a device, a file too large
             // or that cannot be read; the game treats it as missing
};

// Reads the file at `path` whole into `text` when it is a regular file of at
// most `maxBytes` bytes. It is opened without waiting, so a pipe in its place
// is refused rather than waited on, and never more than `maxBytes` + 1 bytes
// are read, so a device that never ends (a link to /dev/zero) is refused
// too. On REFUSED `why` says what the file is ("a folder, not a file").
FileRead readRegularFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why);

// The one line the game writes on standard error for a file it treats as
// missing: "settings.ini: a folder, not a file; read as missing".
void reportFileReadAsMissing(const std::string& path, const std::string& why);

// The file a name leads to: for a link, the file at its end (a player's
// settings kept elsewhere and linked in are replaced there, and the link
// stays); otherwise the name itself.
std::string pathBehindLink(const std::string& path);

// Removes what writes killed half way left in `folder`: regular files whose
// names end in `ending` (".lvl.saving"), last written more than
// ABANDONED_AFTER_SECONDS ago (a write takes well under a second, so one that
// another copy of the game is making now is left alone). Returns how many
// were removed.
const int ABANDONED_AFTER_SECONDS = 60;
int removeAbandonedTemporaryFiles(const std::string& folder, const std::string& ending);
