#pragma once
// What the running level shows over the world, in the camera's window: the
// bars' labels and numbers, the groove a reversal needs, the level's time and
// deaths, how far along the hero is, the level's name as it starts, the hint
// of the column the hero is near, and his death. Reads the world; changes
// nothing.
#include <string>

class GameState;
class Map;

// A hint is shown while the hero's middle is within this many cells of its column.
const int HINT_REACH_CELLS = 6;
// The level's name stays up for its first three seconds.
const int TITLE_SHOWN_TICKS = 90;

// Draws all of it into db over the frame the world drew.
void drawHud(const GameState& state, const Map& map);

// The hint text with {jump}, {strike}, {gravity}, {look} and {pause}
// replaced by the keys in force ("Space", "Z", ...); other text as it is.
std::string hintWithKeys(const std::string& hint);
// The hint nearest to the hero's middle within reach, or null.
const std::string* hintNear(const Map& map, float heroMiddleX);
// "m:ss" of a number of logic ticks (30 a second).
std::string clockText(int ticks);
