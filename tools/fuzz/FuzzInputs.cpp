#include "tools/fuzz/FuzzInputs.h"

#include <cstdlib>

void makeInputPathsAbsolute(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-' || argv[i][0] == '/')
            continue;
        if (char* absolute = realpath(argv[i], nullptr))
            argv[i] = absolute; // kept for the whole run, as argv is
    }
}
