#pragma once
// The actions a test holds for the ticks it runs: handed to the world as the
// level loop hands it the input it sampled. resetInput() lets them all go.
#include "platform/TickInput.h"

TickInput& heldInput();
void hold(Action action, bool down = true);
