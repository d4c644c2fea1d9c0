#pragma once
#include <cstddef>
// A target that moves into a scratch directory of its own does so before
// libFuzzer opens the inputs and corpus folders named on the command line, so
// those names are made absolute first: "TARGET artifacts/crash-..." replays a
// file relative to where it was started, as a user expects. Call it first in
// LLVMFuzzerInitialize.
void makeInputPathsAbsolute(int argc, char** argv);

// Starts Allegro in the game's windowed mode (it needs an X display) or
// ends the run saying why; for the targets that draw or load pictures.
void startWindowedAllegroOrExit();

// Makes a scratch folder of the target's own and moves into it, the first
// time it is called; later calls do nothing. The folder lies in memory where
// /dev/shm exists (the game syncs what it writes, which costs nothing there).
// With `seeRepositoryData` it holds a link to the repository's data/ folder
// ($BRASSELWICK_REPO, or the folder the run started in), so the game finds
// its pictures. At exit the folder goes, with whatever the target left in it.
//
// Call it at the start of each input, not in LLVMFuzzerInitialize: with
// -jobs the first process only starts the others and runs no input, and the
// job logs it writes (fuzz-N.log) belong in the folder the run started in.
void enterScratchDir(const char* name, bool seeRepositoryData = false);

// Writes `size` bytes from `data` as the file `name`; false when it could not
// be written whole.
bool writeInputFile(const char* name, const void* data, size_t size);
