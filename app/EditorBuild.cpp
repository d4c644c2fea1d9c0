// Linked only into the editor build, brasselwick-editor: F12 switches edit
// mode. The game itself keeps the default (off).
#include "level/Map.h"

extern const bool EDIT_TOGGLE_ENABLED = true;
