#pragma once
// The player's keyboard and gamepad, read for the game: the actions of one
// logic tick, and the mute key every screen answers. The world below app/
// reads no device; what it needs is sampled here and handed down.
#include "audio/sound.h"
#include "platform/TickInput.h"

// The actions held now (the player's keys, which the gamepad also presses),
// with F12 and the editor's command letters for the editor build.
TickInput sampleTickInput();

// The player's mute key (M unless remapped), for g_muteKey; with it the
// display's F11 on every screen.
extern MuteKey& playerMuteKey;
