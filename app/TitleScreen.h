#pragma once
// The title screen, with the credits and controls on F1 and the options on
// F2, which leads on to the level select.
#include <string>
#include <vector>

// Full-screen pictures of the title and the credits, relative to the working
// directory.
#define TITLE_PICTURE "data/titlescreen.jpg"
#define CREDITS_PICTURE "data/creds.jpg"

// Shows the title screen until Escape, Enter, Space or a click, then runs the
// level-select screen and returns its choice (empty after Escape).
std::string introLevelSelect();

// The title screen ends on Escape, Enter, Space or any mouse button; the
// credits inside it on Enter, Space or a mouse button only.
bool titleLeaveKeyDown();
bool creditsLeaveKeyDown();

// The controls table of the credits screen: what is done, and the keys in
// force for it (the player's own from "settings.ini").
struct ControlsRow {
    std::string what;
    std::string keys;
};
std::vector<ControlsRow> controlsTable();
// The credits and the keys in force until Enter, Space or a click, and that
// key's release (F1 on the title and the level select).
void showCredits();
// Where the table starts on the credits picture (below its "Controls"
// heading; tools/assets/pictures/screens.py leaves the room).
const int CONTROLS_TOP = 474;
