#pragma once
// Files the game writes whole or not at all, and reads whole.
#include <sys/types.h>

#include <string>
#include <vector>

// Writes `bytes` as the file `path`: into `path` + `temporarySuffix` beside
// it, synced to the disk, then renamed over `path` in one step, so a game
// stopped at any moment (killed, or the power lost) leaves the old file or
// the new one, never a part, and the new name never points at bytes a power
// cut could still lose. The new file gets `mode`; a link at `path` is
// replaced by the file. False when any step fails: the temporary file is then
// removed and `path` is as it was.
bool replaceFileWhole(const std::string& path, const std::string& bytes, mode_t mode,
                      const char* temporarySuffix);

// Reads the file `path` whole into `bytes`, up to `limit` bytes: false when
// it cannot be opened (a missing file). `fault` says why the bytes are not
// the whole file when they are not (too large, or a read failed); empty
// otherwise.
bool readFileWhole(const std::string& path, std::vector<unsigned char>& bytes, size_t limit, std::string& fault);
