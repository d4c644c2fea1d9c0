// Runs the real frame timer for a few seconds and reports how many logic
// ticks and hundredths it delivered per second, as ratios against the 30 and
// 100 the game expects. Needs an X display (Allegro on Linux).
#include <allegro.h>

#include <chrono>
#include <cstdio>

#include "platform/timer.h"



int main()
{
    if (allegro_init() != 0) {
        std::printf("allegro_init failed (no X display?)\n");
        return 1;
    }
    install_timer();
    const double seconds = 4.0;
    timer.Init();
    const auto start = std::chrono::steady_clock::now();
    int ticksRun = 0;
    for (;;) {
        while (timer.NotRenderingNow()) {
            ++ticksRun;
            timer.NoteFrameTime();
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed.count() >= seconds) {
            const double ticksPerSecond = ticksRun / elapsed.count();
            const double hundredthsPerSecond = g_hSecCounter.load() / elapsed.count();
            std::printf("logic ticks per second  %7.2f  (ratio to 30:  %.4f)\n", ticksPerSecond,
                        ticksPerSecond / 30.0);
            std::printf("hundredths per second   %7.2f  (ratio to 100: %.4f)\n", hundredthsPerSecond,
                        hundredthsPerSecond / 100.0);
            return 0;
        }
        rest(1);
    }
}
END_OF_MAIN()
