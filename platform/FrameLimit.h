#pragma once
// The level's frame limit ("framelimit" in "settings.ini"): with a limit the
// level loop rests until the next frame is due; without one (0) it draws as
// fast as the machine allows. The logic ticks keep their own clock.
#include <chrono>

class FrameLimit {
public:
    explicit FrameLimit(int framesPerSecond);
    // Rests, calling `pump` between short rests, until the next frame is due.
    // A frame late by more than a whole frame's time starts the count anew,
    // so a slow moment is not made up by a burst of frames.
    void waitForNextFrame(void (*pump)());
    bool limited() const { return framesPerSecond > 0; }

private:
    int framesPerSecond;
    std::chrono::steady_clock::time_point due;
};
