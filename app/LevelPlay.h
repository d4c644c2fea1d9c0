#pragma once
// The level play loop: one level from its file to its end, drawn as fast as
// the machine allows, its logic run in whole ticks, 30 a second.
#include <string>

struct BITMAP;
class GameState;
class Map;
class MapMaker;

// Plays the level file `levelName` until Escape, the hero's death or the
// level won; then back to the menus. The empty name (Escape on a menu) ends
// the program. P pauses and resumes (app/PauseScreen); a win is recorded with
// its time in the progress file (app/Progress).
int game_playLevel(std::string levelName);

// One level's play in the steps that game_playLevel runs, shared with any
// program that plays a level without the real clock.
// Reads the level, hides the pointer, starts the theme's song, places the
// hero, and drops the ticks owed so far.
void startLevel(GameState& state, Map& map, MapMaker& maker, const std::string& levelName);
// True until Escape is held, the window is closed or the hero's health is gone.
bool levelGoesOn(GameState& state);
// One frame: the level and its actors into db, then the camera's window to `target`.
// The first frame of a level (`firstFrame`) also counts its five usage points.
void drawLevelFrame(GameState& state, Map& map, BITMAP* target, bool firstFrame = false);
// The level play's frame on the screen: drawLevelFrame, then the editor's
// last message written again over it while it lasts.
void showLevelFrame(GameState& state, Map& map, MapMaker& maker, bool firstFrame = false);
// One logic tick: the music pump, the world's update, the editor's update.
void runLevelTick(GameState& state, Map& map, MapMaker& maker);
// Every tick the frame timer owes, one after another; returns how many ran.
int runOwedTicks(GameState& state, Map& map, MapMaker& maker);
// True once the level-won sequence has marked the hero.
bool levelWon(const GameState& state);
// Waits for Escape's release, brings back the title song, empties the world.
void endLevel(GameState& state);
