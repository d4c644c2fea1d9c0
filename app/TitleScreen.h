#pragma once
// The title screen, with the credits on F1, which leads on to the level
// select.
#include <string>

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
