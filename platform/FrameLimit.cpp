#include "platform/FrameLimit.h"

#include <allegro.h>

namespace {

// The longest single rest: the music pump runs at least this often.
const long LONGEST_REST_MS = 5;

} // namespace

FrameLimit::FrameLimit(int framesPerSecond) : framesPerSecond(framesPerSecond), due(std::chrono::steady_clock::now())
{
}

void FrameLimit::waitForNextFrame(void (*pump)())
{
    if (!limited())
        return;
    using namespace std::chrono;
    const steady_clock::duration frameTime =
        duration_cast<steady_clock::duration>(duration<double>(1.0 / framesPerSecond));
    due += frameTime;
    steady_clock::time_point now = steady_clock::now();
    if (now > due + frameTime)
        due = now;
    while (now < due) {
        pump();
        const long left = static_cast<long>(duration_cast<milliseconds>(due - now).count());
        if (left > 0)
            rest(static_cast<unsigned>(left < LONGEST_REST_MS ? left : LONGEST_REST_MS));
        else
            rest(0); // under a millisecond: the processor given up once
        now = steady_clock::now();
    }
}
