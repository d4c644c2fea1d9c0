#pragma once
// A disk that is full: a small tmpfs mounted over the working directory in a
// mount namespace of a child process of its own, so nothing outside that
// child ever sees it and it goes when the child ends. Mounting needs root
// (as in CI); elsewhere the cases that need it are skipped.
#include <functional>
#include <string>

enum class SmallDiskRun { PASSED, FAILED, CANNOT_MOUNT };

// Runs `body` in a child process whose working directory is a fresh tmpfs
// of `bytes` bytes; `body` returns "" when all was as expected, or what was
// not. The child's words go to `failure`.
SmallDiskRun runOnSmallDisk(long bytes, const std::function<std::string()>& body, std::string& failure);

// Fills the working directory's disk: a file "filler" grows until no byte
// more fits. True when the disk is full.
bool fillTheDisk();
