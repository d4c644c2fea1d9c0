#pragma once
// The two clocks of the game: logic ticks owed (30 a second) and hundredths
// of a second. Both are advanced by library timer callbacks on the timer
// thread and read on the main thread, hence atomic.
#include <atomic>

extern std::atomic<int> g_counter;
extern std::atomic<int> g_hSecCounter;

void CounterUpdate();
void HSecCounterUpdate();

class CTimer {
public:
    int Init();
    int NotRenderingNow();
    void NoteFrameTime();
    void StopTimer();
    void RestartTimer();
};

extern CTimer timer;
