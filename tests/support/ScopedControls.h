#pragma once
// Keeps the player's keys and the gamepad's buttons of a test from reaching
// the next one: both go back to what they were when the test ends.
#include "platform/Controls.h"
#include "platform/Gamepad.h"

class ScopedControls {
public:
    ScopedControls() : savedControls(controls), savedGamepad(gamepad) {}
    ~ScopedControls()
    {
        controls = savedControls;
        gamepad = savedGamepad;
    }
    ScopedControls(const ScopedControls&) = delete;
    ScopedControls& operator=(const ScopedControls&) = delete;

private:
    Controls savedControls;
    Gamepad savedGamepad;
};
