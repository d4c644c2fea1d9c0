// The game build's setting: F12 does nothing. A test program that needs the
// editor build's behaviour defines EDIT_TOGGLE_ENABLED itself, and the linker
// then leaves this file out.
extern const bool EDIT_TOGGLE_ENABLED = false;
