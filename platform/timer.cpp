#include "platform/timer.h"

#include <allegro.h>

std::atomic<int> g_counter{0};
std::atomic<int> g_hSecCounter{0};
CTimer timer;

void CounterUpdate() { g_counter.fetch_add(1); }
END_OF_FUNCTION(CounterUpdate)

void HSecCounterUpdate() { g_hSecCounter.fetch_add(1); }
END_OF_FUNCTION(HSecCounterUpdate)

int CTimer::Init()
{
    install_int_ex(CounterUpdate, BPS_TO_TIMER(30));
    install_int_ex(HSecCounterUpdate, MSEC_TO_TIMER(10));
    g_counter = 0;
    g_hSecCounter = 0;
    return 0;
}

int CTimer::NotRenderingNow() { return g_counter.load() > 0 ? 1 : 0; }

void CTimer::NoteFrameTime() { g_counter.fetch_sub(1); }

// Only the hundredths clock stops: logic ticks keep being owed, so the level
// loop runs them when the editor's prompt or pause gives control back.
void CTimer::StopTimer() { remove_int(HSecCounterUpdate); }

void CTimer::RestartTimer() { install_int_ex(HSecCounterUpdate, MSEC_TO_TIMER(10)); }
