#include "stage/MapMaker.h"

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

#include "enemies/BasicEnemy.h"
#include "gfx/ImagePool.h"
#include "level/LevelFile.h"
#include "level/Map.h"
#include "platform/CloseRequest.h"
#include "platform/Display.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"
#include "world/GameState.h"

namespace {

class KeyboardPromptKeys : public PromptKeys {
public:
    // Allegro's readkey, except that closing the window stops the wait: then
    // 0, no key.
    int readKey() override
    {
        while (!keypressed()) {
            if (g_closeRequested)
                return 0;
            rest(1);
        }
        return readkey();
    }
};
KeyboardPromptKeys keyboardPromptKeys;

} // namespace

PromptKeys& gamePromptKeys = keyboardPromptKeys;
PromptKeys* g_editorKeys = &keyboardPromptKeys;

MapMaker::MapMaker()
{
    install_mouse();
    imagePool.load(GROUP_LEVEL);
}

MapMaker::~MapMaker() {}

// ---------------------------------------------------------------------------
// The editor

namespace {

// The insertion mode that places the hero's start instead of a cell.
const char INSERT_PLAYER_START = 'P';

const int RED = 0, BLUE = 1, PINK = 2, CYAN = 3, BLACK = 4;

int editorColour(int which)
{
    switch (which) {
    case RED: return makecol(255, 0, 0);
    case BLUE: return makecol(0, 0, 255);
    case PINK: return makecol(255, 0, 255);
    case CYAN: return makecol(0, 255, 255);
    default: return makecol(0, 0, 0);
    }
}

// The picture that follows the mouse for each insertion mode.
const char* cursorPictureName(char insertChar)
{
    switch (insertChar) {
    case CELL_TILE: return "tile";
    case CELL_INVISIBLE: return "invisible";
    case CELL_SPIKES: return "spikes";
    case CELL_KILL: return "kill_block";
    case CELL_END: return "ending";
    case CELL_HEALTH: return "medical";
    case INSERT_PLAYER_START: return "player_stand";
    case START_VALKYRIE: return "valkyrie_run0";
    case START_OBOEIST: return "oboeist_run0";
    case START_SPITFIRE: return "spitfire_run0";
    case START_SPARKLER: return "sparkler";
    case START_FISH: return "fish_run0";
    case START_DISCO_BALL: return "discoball";
    case START_HEALTH_MONSTER: return "monsterhealth_run0";
    default: return "";
    }
}

// The insertion-mode keys, in the order they are tested: when several are
// held, the last one wins. Enemy kinds load their pictures for the cursor.
struct InsertMode {
    int key;
    char insertChar;
    int imageGroup; // 0: nothing to load
    const char* message;
};

const InsertMode INSERT_MODES[] = {
    {KEY_1, CELL_TILE, 0, "Now Inserting Tiles"},
    {KEY_2, CELL_INVISIBLE, 0, "Now Inserting Invisible Tiles"},
    {KEY_3, CELL_SPIKES, 0, "Now Inserting Spikes"},
    {KEY_4, INSERT_PLAYER_START, 0, "Now Inserting Player Start Position"},
    {KEY_5, CELL_END, 0, "Now Inserting Level END Trigger"},
    {KEY_6, CELL_HEALTH, 0, "Now Inserting Health Box"},
    {KEY_7, CELL_KILL, 0, "Now Kill Blocks Position"},
    {KEY_8, CELL_CHECKPOINT, 0, "Now Inserting Checkpoints"},
    {KEY_Z, START_VALKYRIE, GROUP_VALKYRIE, "Now Inserting Valkyrie Start Position"},
    {KEY_X, START_OBOEIST, GROUP_OBOEIST, "Now Inserting Oboeist Start Position"},
    {KEY_C, START_SPITFIRE, GROUP_SPITFIRE, "Now Inserting Spitfire Start Position"},
    {KEY_V, START_HEALTH_MONSTER, GROUP_HEALTH_MONSTER, "Now Inserting HealthMonster Start Position"},
    {KEY_B, START_FISH, GROUP_FISH, "Now Inserting Fish Start Position"},
    {KEY_N, START_DISCO_BALL, GROUP_DISCO_BALL, "Now Inserting Disco Ball Start Position"},
};

const int MAX_SIZE_KEYS = 7; // keys read at the width and height prompts
const int MESSAGE_TIME = 200; // hundredths a message stays on screen

bool controlHeld() { return key[KEY_LCONTROL] || key[KEY_RCONTROL]; }

// Screen position of a cell's left edge and bottom edge.
int cellScreenLeft(const GameState& state, int col) { return CELL_SIZE * col - state.cameraX; }
int cellScreenBottom(const GameState& state, int row)
{
    return MAX_LEVEL_HEIGHT - CELL_SIZE * row - state.cameraY;
}

// A level file the editor can open: an existing regular file it may read.
bool levelFileReadable(const std::string& fileName)
{
    struct stat info;
    if (fileName.empty() || stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// The typed text as it can be shown: without the Enter's carriage return.
std::string shownText(std::string typed)
{
    while (!typed.empty() && (typed.back() == '\r' || typed.back() == '\n'))
        typed.pop_back();
    return typed;
}

} // namespace

void showEditorMessage(const std::string& text)
{
    textout_ex(display.frame(), font, text.c_str(), 0, SCREEN_HEIGHT - 10, editorColour(PINK), editorColour(BLACK));
}

// Written at once, for the prompts that wait with no frame drawn, and kept
// for the frames that follow.
void MapMaker::showMessage(const std::string& text)
{
    showEditorMessage(text);
    display.present();
    message = text;
    messageUntil = g_hSecCounter + MESSAGE_TIME;
}

void MapMaker::drawMessage()
{
    if (!g_levelEdit || message.empty() || g_hSecCounter >= messageUntil)
        return;
    scare_mouse_area(0, SCREEN_HEIGHT - 10, SCREEN_WIDTH, 10);
    showEditorMessage(message);
    unscare_mouse();
}

// The mouse in frame pixels: the same cell of the picture at every scale.
EditorCell cellUnderMouse(const GameState& state)
{
    return {(display.mouseX() + state.cameraX) / CELL_SIZE,
            (MAX_LEVEL_HEIGHT - display.mouseY() - state.cameraY) / CELL_SIZE};
}

long long typedLevelSize(const std::string& typed)
{
    const std::string text = shownText(typed);
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == digitsStart || i != text.size())
        return -1;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value <= 0)
        return -1;
    return value;
}

// One editor tick. Every step runs in this order on every tick; what the
// editor shows over the level is drawn with each frame (drawOverlay).
void MapMaker::update(GameState& state, Map& map)
{
    if (!g_levelEdit)
        return;
    const EditorCell cell = cellUnderMouse(state);
    if (mouse_b & 1)
        paintCell(map, cell);
    if (key[KEY_Q]) {
        anchorCol = cell.col;
        anchorRow = cell.row;
    }
    if (key[KEY_W])
        paintRectangle(map, cell, CELL_TILE);
    if (key[KEY_E])
        paintRectangle(map, cell, CELL_EMPTY);
    if (controlHeld() && key[KEY_S])
        saveFromPrompt(map);
    if (controlHeld() && key[KEY_O])
        openFromPrompt(state, map);
    chooseInsertMode();
    // kept: no latch; every tick the key is held flips the flag once more.
    if (key[KEY_F1]) {
        map.drawGrid = !map.drawGrid;
        showMessage("Toggling Grid Drawing");
    }
    if (key[KEY_F2]) {
        showStart = !showStart;
        showMessage("Toggling Start Drawing");
    }
    if (controlHeld() && key[KEY_R])
        resizeFromPrompt(state, false);
    if (key[KEY_CAPSLOCK])
        toggleEditorPause(map);
    if (controlHeld() && key[KEY_T])
        resizeFromPrompt(state, true);
}

// Drawn onto the frame, over the level just copied there, so the marks stay
// up as long as the frames do.
void MapMaker::drawOverlay(const GameState& state) const
{
    if (!g_levelEdit)
        return;
    scare_mouse();
    drawAnchor(state);
    drawCursor(state, cellUnderMouse(state));
    if (showStart)
        drawStartMarker(state);
    unscare_mouse();
}

void MapMaker::drawAnchor(const GameState& state) const
{
    rectfill(display.frame(), cellScreenLeft(state, anchorCol), cellScreenBottom(state, anchorRow),
             cellScreenLeft(state, anchorCol + 1), cellScreenBottom(state, anchorRow + 1), editorColour(BLUE));
}

void MapMaker::drawCursor(const GameState& state, EditorCell cell) const
{
    if (insertChar == CELL_CHECKPOINT) {
        drawCheckpoint(display.frame(), cellScreenLeft(state, cell.col), cellScreenBottom(state, cell.row), false);
        return;
    }
    BITMAP* picture = imagePool.getImage(cursorPictureName(insertChar));
    if (!picture)
        return;
    const int left = cellScreenLeft(state, cell.col);
    const int bottom = cellScreenBottom(state, cell.row);
    if (is_a_tile(insertChar)) {
        blit(picture, display.frame(), 0, 0, left, bottom - CELL_SIZE, CELL_SIZE, CELL_SIZE);
        rect(display.frame(), left, bottom, cellScreenLeft(state, cell.col + 1), cellScreenBottom(state, cell.row + 1),
             editorColour(RED));
    } else {
        blit(picture, display.frame(), 0, 0, left, bottom - picture->h, picture->w, picture->h);
    }
}

// Holding the button paints every cell the mouse passes over, one per tick.
// Painting a monster over its own spent letter keeps it spent
// (safe_tile_place), so a held button never spawns that monster twice.
void MapMaker::paintCell(Map& map, EditorCell cell)
{
    // Where the level is lower than the screen, the pointer can be below the
    // bottom row: there is no such cell to write.
    if (!cell.storable())
        return;
    // The start position is not stored in the grid, which stays as it is.
    if (insertChar == INSERT_PLAYER_START) {
        PLAYER_XSTART = CELL_SIZE * cell.col;
        PLAYER_YSTART = MAX_LEVEL_HEIGHT - CELL_SIZE * cell.row;
        return;
    }
    map.growToHold(cell.col, cell.col, cell.row);
    safe_tile_place(insertChar, map.layout[cell.col][cell.row]);
}

// The rectangle between the anchor and the cell under the mouse, both ends
// included. Like a click, a rectangle extends the grid to take every cell it
// covers (columns appended, columns padded with empty cells), so no cell
// outside the stored grid is ever written and a later save keeps the
// rectangle whole. Cells below row or column 0 do not exist and are skipped.
// The writes replace whatever is there, spent monster letters included; their
// enemies stay in the world.
void MapMaker::paintRectangle(Map& map, EditorCell cell, char c)
{
    const int firstCol = std::max(0, std::min(anchorCol, cell.col));
    const int lastCol = std::max(anchorCol, cell.col);
    const int firstRow = std::max(0, std::min(anchorRow, cell.row));
    const int lastRow = std::max(anchorRow, cell.row);
    if (lastCol < 0 || lastRow < 0)
        return;
    map.growToHold(firstCol, lastCol, lastRow);
    for (int col = firstCol; col <= lastCol; ++col)
        for (int row = firstRow; row <= lastRow; ++row)
            map.layout[col][row] = c;
}

// Reads keys until Enter, or until `maxKeys` keys were read. Each key's
// character is appended whatever the key was: there is no editing. The text
// typed so far is shown after every key, after `label`.
std::string MapMaker::readPromptText(const char* label, bool showClock, size_t maxKeys)
{
    std::string typed;
    clear_keybuf();
    int lastScanCode = 0;
    // Enter ends the prompt when it is held as the loop tests it; a quick tap
    // may already be released by then, so the Enter key just read ends it too.
    while (typed.size() < maxKeys && !key[KEY_ENTER] && lastScanCode != KEY_ENTER) {
        if (showClock) {
            textprintf_ex(display.frame(), font, 10, 10, editorColour(CYAN), -1, "%d", g_hSecCounter.load());
            display.present();
        }
        const int pressed = g_editorKeys->readKey();
        // Closing the window abandons the prompt: no half-typed name is
        // saved to or opened, no size changed.
        if (g_closeRequested)
            return "";
        lastScanCode = pressed >> 8;
        typed += static_cast<char>(pressed & 0xff);
        showMessage(label + typed);
    }
    return typed;
}

// The world and its clock stand still while the name is typed. The file is
// read back afterwards: Allegro's writer fails silently (a missing folder, a
// read-only file, an empty name), and only a level that reached the disk is
// reported as saved.
void MapMaker::saveFromPrompt(Map& map)
{
    timer.StopTimer();
    map.paused = true;
    fileName = readPromptText("", true, std::string::npos);
    if (!fileName.empty())
        fileName.pop_back(); // the Enter key's carriage return
    saveMap(map, fileName);
    if (levelFileHolds(map, fileName))
        showMessage("Saved " + fileName);
    else
        showMessage("Level NOT saved: cannot write \"" + fileName + "\"");
    timer.RestartTimer();
    map.paused = false;
}

// A name that cannot be read (a typing mistake, a folder) would replace the
// level being edited by the reader's empty level: such a name is refused and
// the level, its enemies and the hero stay as they are. The world keeps its
// shots in flight either way.
void MapMaker::openFromPrompt(GameState& state, Map& map)
{
    fileName = readPromptText("", false, std::string::npos);
    if (!fileName.empty())
        fileName.pop_back(); // the Enter key's carriage return
    if (!levelFileReadable(fileName)) {
        showMessage("Level NOT opened: cannot read \"" + fileName + "\"");
        return;
    }
    for (BasicEnemy* enemy : state.enemies)
        delete enemy;
    state.enemies.clear();
    for (BasicEnemy* enemy : spawnList)
        delete enemy;
    spawnList.clear();
    loadMap(fileName, map);
    // The world takes over the enemies the editor holds (none so far).
    state.enemies.insert(state.enemies.end(), spawnList.begin(), spawnList.end());
    spawnList.clear();
    showMessage("Opened " + fileName);
    state.resetPlayer = true;
}

void MapMaker::chooseInsertMode()
{
    for (const InsertMode& mode : INSERT_MODES) {
        if (!key[mode.key])
            continue;
        insertChar = mode.insertChar;
        if (mode.imageGroup)
            imagePool.load(mode.imageGroup);
        showMessage(mode.message);
    }
}

// A 32 x 32 pink square standing on the hero's start position.
void MapMaker::drawStartMarker(const GameState& state) const
{
    const int left = PLAYER_XSTART - state.cameraX;
    const int bottom = PLAYER_YSTART - state.cameraY;
    rectfill(display.frame(), left, bottom, left + 32, bottom - 32, editorColour(PINK));
}

// Typed sizes get the same limits as the sizes in a level file: a size of 0,
// a negative one or text that is not a number would leave no usable back
// buffer, so it is refused with a message and the level keeps its size.
// The grid is not changed either way.
void MapMaker::resizeFromPrompt(GameState& state, bool height)
{
    const char* what = height ? "Height" : "Width";
    const std::string typed = readPromptText(height ? "Height: " : "Width: ", false, MAX_SIZE_KEYS);
    const long long size = typedLevelSize(typed);
    if (size < 0) {
        showMessage(std::string(what) + " NOT changed: \"" + shownText(typed) +
                    "\" is not a positive whole number");
        return;
    }
    const LevelHeader wanted = {1, height ? MAX_LEVEL_WIDTH : size, height ? size : MAX_LEVEL_HEIGHT, 0, 0};
    const std::string problem = levelBoundsProblem(wanted);
    if (!problem.empty()) {
        showMessage(std::string(what) + " NOT changed: " + problem);
        return;
    }
    if (!recreateLevelBitmap(static_cast<int>(wanted.width), static_cast<int>(wanted.height))) {
        recreateLevelBitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
        showMessage(std::string(what) + " NOT changed: not enough memory for the level");
        return;
    }
    if (!height) {
        MAX_LEVEL_WIDTH = static_cast<int>(size);
        return;
    }
    // Rows count from the bottom: the cells keep their rows and the level
    // gains or loses room at its top. The view and the hero go to the bottom.
    MAX_LEVEL_HEIGHT = static_cast<int>(size);
    state.cameraY = MAX_LEVEL_HEIGHT - SCREEN_HEIGHT;
    state.movePlayerToBottom = true;
    anchorRow = MAX_LEVEL_HEIGHT;
}

void MapMaker::toggleEditorPause(Map& map)
{
    editorPaused = !editorPaused;
    if (editorPaused) {
        timer.StopTimer();
        map.paused = true;
    } else {
        timer.RestartTimer();
        map.paused = false;
    }
}

void MapMaker::saveMap(Map& map, std::string fileName)
{
    // kept: each save names its file on standard output.
    std::printf("%s\n", fileName.c_str());
    std::string spawnPoints;
    for (BasicEnemy* enemy : spawnList)
        spawnPoints += enemy->calcTimeOffset();
    writeLevelFile(map, fileName, spawnPoints);
}

void MapMaker::loadMap(std::string fileName, Map& map) { readLevelFile(fileName, map); }
