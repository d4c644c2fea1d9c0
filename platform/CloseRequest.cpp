#include "platform/CloseRequest.h"

#include <allegro.h>

std::atomic<bool> g_closeRequested{false};

namespace {

// Runs on Allegro's input thread: nothing but the flag may be touched here.
void closeButtonPressed() { g_closeRequested = true; }

} // namespace

void watchCloseButton() { set_close_button_callback(closeButtonPressed); }
