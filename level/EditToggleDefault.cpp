// The game as players get it: F12 does nothing. This definition sits alone
// in its file so that a program defining EDIT_TOGGLE_ENABLED itself (the
// editor build, the editor's tests) links its own in place of this one.
#include "level/Map.h"

extern const bool EDIT_TOGGLE_ENABLED = false;
