#pragma once
// Menus poll the keys: a key counts once, on the pass it goes down.

// True on the pass a key goes down; `wasDown` remembers it for the next pass.
inline bool newPress(bool down, bool& wasDown)
{
    const bool pressed = down && !wasDown;
    wasDown = down;
    return pressed;
}
