/*
 * Keeps one shared tick input whose action bits hold() sets or clears.
 */
#include "tests/support/HeldInput.h"

TickInput& heldInput()
{
    static TickInput input;
    return input;
}

void hold(Action action, bool down)
{
    if (down)
        heldInput().bits |= actionBit(action);
    else
        heldInput().bits &= ~actionBit(action);
}
