#pragma once
// A target that moves into a scratch directory of its own does so before
// libFuzzer opens the inputs and corpus folders named on the command line, so
// those names are made absolute first: "TARGET artifacts/crash-..." replays a
// file relative to where it was started, as a user expects. Call it first in
// LLVMFuzzerInitialize.
void makeInputPathsAbsolute(int argc, char** argv);
