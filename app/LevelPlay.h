#pragma once
// The level play loop: one level from its file to its end, drawn as fast as
// the machine allows, its logic run in whole ticks, 30 a second.
#include <string>

#include "platform/TickInput.h"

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
// True until Escape is held, the window is closed or the hero's health is gone
// (once his death has been shown).
bool levelGoesOn(GameState& state);
// The world's step at the start of every frame, before the frame is drawn:
// the grid grown to the camera's window and the enemies it reaches brought
// on (Map::bringOnView), then the actors' frame clocks (GameState::beginFrame).
void beginLevelFrame(GameState& state, Map& map);
// One frame: the level and its actors into db, then the camera's window to
// `target`; reads the world and changes nothing in it. The first frame of a
// level (`firstFrame`) also counts its five usage points.
void drawLevelFrame(const GameState& state, const Map& map, BITMAP* target, bool firstFrame = false);
// The level play's frame on the screen: beginLevelFrame, drawLevelFrame,
// then the editor's marks and its last message over it.
void showLevelFrame(GameState& state, Map& map, MapMaker& maker, bool firstFrame = false);
// One logic tick with the player's actions of this tick: the music pump, the
// world's update, the editor's update; the pointer shown or hidden when edit
// mode changed.
void runLevelTick(GameState& state, Map& map, MapMaker& maker, const TickInput& input);
// Every tick the frame timer owes, one after another, each with the actions
// sampled as it starts; a win ends the batch. Returns how many ran.
int runOwedTicks(GameState& state, Map& map, MapMaker& maker);
// True once the level-won sequence has marked the hero.
bool levelWon(const GameState& state);
// The level's best time in the progress file, or NO_BEST_TIME.
int bestTimeBefore(const std::string& levelName);
// Waits for Escape's release, brings back the title song, empties the world.
void endLevel(GameState& state);
