#pragma once
// The level's cell grid, one character per 16 x 16 cell, columns from the
// left and rows from the bottom, and the level globals beside it.
//
// Map::bringOnView, the frame's step that grows the grid to the camera's
// window and brings the enemies on, and Map::draw, the level drawing, are
// defined on the floor above (stage/MapDraw.cpp): they need the world and the
// enemies, which the grid itself never does.
#include <map>
#include <string>
#include <utility>
#include <vector>

class GameState;

// Cell characters.
const char CELL_TILE = '_';
const char CELL_INVISIBLE = 'o';
const char CELL_SPIKES = '>';
const char CELL_KILL = '%';
const char CELL_END = 'e';
const char CELL_HEALTH = 'm';
const char CELL_EMPTY = '.';
// A checkpoint: the hero touching it makes it his respawn point, and it shows
// as taken from then on. Level files only ever store it untaken.
const char CELL_CHECKPOINT = '|';
const char CELL_CHECKPOINT_TAKEN = '!';
const int CELL_SIZE = 16;

// Enemy start positions, pending until the view reaches them; the view step
// then turns the letter uppercase (spent) and brings the enemy on.
const char START_VALKYRIE = 'z';
const char START_OBOEIST = 'x';
const char START_SPITFIRE = 'a';
const char START_SPARKLER = 's';
const char START_FISH = 'r';
const char START_DISCO_BALL = 't';
const char START_HEALTH_MONSTER = 'n';

// Size of the level and the hero's start (left edge, feet), in pixels.
extern int MAX_LEVEL_WIDTH;
extern int MAX_LEVEL_HEIGHT;
extern int PLAYER_XSTART;
extern int PLAYER_YSTART;

// The cells in the last frame's view: columns g_l .. g_r - 1, rows g_t .. g_b - 1.
extern int g_l, g_r, g_t, g_b;

// Theme of the level being played (a LevelTheme): 0 rock, 1 trance, 2 classical.
extern int g_levType;
// Edit mode: nonzero while the level editor is on.
extern int g_levelEdit;
// Whether F12 switches edit mode. Off unless a program defines its own
// (the editor build does): the default lives alone in EditToggleDefault.cpp,
// so the linker takes a program's definition in its place.
extern const bool EDIT_TOGGLE_ENABLED;

class Map {
public:
    std::vector<std::vector<char>> layout;
    bool drawGrid = false;
    bool paused = false;
    // The level's own name ("" when its file gives none), and the hints
    // shown while the hero is near their column, by column.
    std::string title;
    std::map<int, std::string> hints;
    // The columns the last bringOnView lengthened, each with the height it
    // was stored at before: that frame's drawing reads them as they were.
    std::vector<std::pair<int, int>> lengthenedInView;

    Map();
    // Once a frame, before the drawing: every cell of the camera's window is
    // made to exist (new cells empty), and each enemy start position in it
    // brings its enemy into the world.
    void bringOnView(GameState& state);
    // The background and the cells in the camera's window into db; reads the
    // level and the world and changes neither.
    void draw(const GameState& state) const;

    // The cell at (col, row); a cell outside the stored grid (a row below
    // the level's bottom included) reads as empty.
    char cellAt(int col, int row) const;
    // Makes sure columns 0 .. lastCol exist and that columns firstCol ..
    // lastCol hold rows 0 .. row; new cells are empty. Rows below 0 are never
    // stored.
    void growToHold(int firstCol, int lastCol, int row);
    // The first column from the left holding a cell `c`, or -1.
    int firstColumnHolding(char c) const;
};

bool is_a_tile(char c);
void safe_tile_place(char c, char& cell);
// True for the lowercase letter of a pending enemy start position.
bool isEnemyStart(char c);
