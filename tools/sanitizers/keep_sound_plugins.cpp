// Linked into the sanitizer build only. Allegro unloads its driver plugins
// (ALSA and the others in its modules folder) when the program exits, before
// LeakSanitizer looks for leaks; ALSA's configuration cache, which the
// library never frees, would then be reported from code no longer mapped,
// which the suppressions cannot name and whose symbolizing takes half a
// minute per process. Opening every plugin once more with RTLD_NODELETE
// keeps them, and the ALSA library they pull in, mapped to the end, so the
// suppressions in lsan.supp can name them.
#include <dlfcn.h>
#include <glob.h>

// The build names this function to the linker, so that every program takes
// this file in from the core library.
extern "C" __attribute__((constructor)) void brasselwick_keep_plugins_mapped()
{
    glob_t plugins;
    if (glob(ALLEGRO_MODULES_DIR "/alleg-*.so", 0, nullptr, &plugins) != 0)
        return;
    for (size_t i = 0; i < plugins.gl_pathc; ++i)
        dlopen(plugins.gl_pathv[i], RTLD_LAZY | RTLD_NODELETE);
    globfree(&plugins);
}
