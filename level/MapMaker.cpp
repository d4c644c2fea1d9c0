#include "level/MapMaker.h"

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "app/main-Allegro.h"
#include "app/timer.h"
#include "audio/sound.h"
#include "enemies/BasicEnemy.h"
#include "gfx/ImagePool.h"
#include "level/Map.h"
#include "world/GameState.h"

int (*g_editorReadKey)() = readkey;

namespace {

const char* const LAYOUT_SECTION = "LevelLayout";
const char* const MONSTER_SECTION = "MonsterLayout";
const int LEVEL_IMAGE_GROUP = 6;

// get_config_int's value of `key`. A number too large for an int would be
// wrapped silently by get_config_int (4294968320 reads as 1024), so the text
// is checked too and such a number keeps its true value, which the bounds
// check then refuses.
long long readLevelInt(const char* key, int fallback)
{
    const int value = get_config_int(LAYOUT_SECTION, key, fallback);
    const char* text = get_config_string(LAYOUT_SECTION, key, nullptr);
    if (text && *text) {
        errno = 0;
        const long long exact = std::strtoll(text, nullptr, 0);
        if (errno == ERANGE)
            return exact < 0 ? LLONG_MIN : LLONG_MAX;
        if (exact < INT_MIN || exact > INT_MAX)
            return exact;
    }
    return value;
}

LevelHeader readLevelHeader()
{
    const LevelHeader defaults = emptyLevelHeader();
    LevelHeader header;
    header.columns = readLevelInt("WIDTH", static_cast<int>(defaults.columns));
    header.width = readLevelInt("MAX_LEVEL_WIDTH", static_cast<int>(defaults.width));
    header.height = readLevelInt("MAX_LEVEL_HEIGHT", static_cast<int>(defaults.height));
    header.xStart = readLevelInt("PLAYER_XSTART", static_cast<int>(defaults.xStart));
    header.yStart = readLevelInt("PLAYER_YSTART", static_cast<int>(defaults.yStart));
    return header;
}

void applyLevelHeader(const LevelHeader& header)
{
    MAX_LEVEL_WIDTH = static_cast<int>(header.width);
    MAX_LEVEL_HEIGHT = static_cast<int>(header.height);
    PLAYER_XSTART = static_cast<int>(header.xStart);
    PLAYER_YSTART = static_cast<int>(header.yStart);
}

bool outside(long long value, long long low, long long high) { return value < low || value > high; }

// Spent monster letters (uppercase) are stored pending again (lowercase), so a
// saved level starts with all its start positions.
std::string columnText(const std::vector<char>& column)
{
    std::string text(column.begin(), column.end());
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace

LevelHeader emptyLevelHeader() { return {1, SCREEN_W, SCREEN_H, SCREEN_W / 2, SCREEN_H - 16}; }

std::string levelBoundsProblem(const LevelHeader& h)
{
    if (h.columns > LEVEL_MAX_COLUMNS)
        return "WIDTH " + std::to_string(h.columns) + " is more than " + std::to_string(LEVEL_MAX_COLUMNS) +
               " columns";
    if (h.columns < INT_MIN)
        return "WIDTH " + std::to_string(h.columns) + " is not a column count";
    if (outside(h.width, 1, LEVEL_MAX_PIXEL_WIDTH) || outside(h.height, 1, LEVEL_MAX_PIXEL_HEIGHT) ||
        h.width * h.height > LEVEL_MAX_PIXEL_AREA)
        return "level size " + std::to_string(h.width) + " x " + std::to_string(h.height) +
               " pixels is outside 1.." + std::to_string(LEVEL_MAX_PIXEL_WIDTH) + " x 1.." +
               std::to_string(LEVEL_MAX_PIXEL_HEIGHT) + " (at most " + std::to_string(LEVEL_MAX_PIXEL_AREA) +
               " pixels)";
    if (outside(h.xStart, -LEVEL_MAX_START_X, LEVEL_MAX_START_X) ||
        outside(h.yStart, -LEVEL_MAX_START_Y, LEVEL_MAX_START_Y))
        return "player start " + std::to_string(h.xStart) + ", " + std::to_string(h.yStart) +
               " is outside -" + std::to_string(LEVEL_MAX_START_X) + ".." + std::to_string(LEVEL_MAX_START_X) +
               ", -" + std::to_string(LEVEL_MAX_START_Y) + ".." + std::to_string(LEVEL_MAX_START_Y);
    return "";
}

std::string columnKey(int column)
{
    char key[16];
    std::snprintf(key, sizeof key, "c%x", static_cast<unsigned>(column));
    return key;
}

// The old buffer goes first so that its memory is free for the new one. A
// size within the reader's limits can still be more than this machine can
// give; the level is then played as the empty, screen-sized level, whose
// buffer is no larger than the one start-up already managed to create.
bool recreateLevelBitmap(int width, int height)
{
    if (db)
        destroy_bitmap(db);
    db = create_bitmap(width, height);
    if (db)
        return true;
    db = create_bitmap(SCREEN_W, SCREEN_H);
    return false;
}

MapMaker::MapMaker()
{
    install_mouse();
    imagePool.load(LEVEL_IMAGE_GROUP);
}

MapMaker::~MapMaker() {}

// ---------------------------------------------------------------------------
// The editor

namespace {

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
    case '_': return "tile";
    case 'o': return "invisible";
    case '>': return "spikes";
    case '%': return "kill_block";
    case 'e': return "ending";
    case 'm': return "medical";
    case 'P': return "player_stand";
    case 'z': return "valkyrie_run0";
    case 'x': return "oboeist_run0";
    case 'a': return "spitfire_run0";
    case 's': return "sparkler";
    case 'r': return "fish_run0";
    case 't': return "discoball";
    case 'n': return "monsterhealth_run0";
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
    {KEY_1, '_', 0, "Now Inserting Tiles"},
    {KEY_2, 'o', 0, "Now Inserting Invisible Tiles"},
    {KEY_3, '>', 0, "Now Inserting Spikes"},
    {KEY_4, 'P', 0, "Now Inserting Player Start Position"},
    {KEY_5, 'e', 0, "Now Inserting Level END Trigger"},
    {KEY_6, 'm', 0, "Now Inserting Health Box"},
    {KEY_7, '%', 0, "Now Kill Blocks Position"},
    {KEY_Z, 'z', 7, "Now Inserting Valkyrie Start Position"},
    {KEY_X, 'x', 8, "Now Inserting Oboeist Start Position"},
    {KEY_C, 'a', 9, "Now Inserting Spitfire Start Position"},
    {KEY_V, 'n', 12, "Now Inserting HealthMonster Start Position"},
    {KEY_B, 'r', 11, "Now Inserting Fish Start Position"},
    {KEY_N, 't', 13, "Now Inserting Disco Ball Start Position"},
};

const int MAX_SIZE_KEYS = 7; // keys read at the width and height prompts

bool controlHeld() { return key[KEY_LCONTROL] || key[KEY_RCONTROL]; }

// Makes sure the grid holds cell (col, row): missing columns are appended
// empty, and the column is padded with empty cells up to the row.
void extendLayoutTo(Map& map, int col, int row)
{
    if (static_cast<int>(map.layout.size()) <= col)
        map.layout.resize(col + 1);
    std::vector<char>& column = map.layout[col];
    if (static_cast<int>(column.size()) <= row)
        column.resize(row + 1, CELL_EMPTY);
}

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
    textout_ex(screen, font, text.c_str(), 0, SCREEN_H - 10, editorColour(PINK), editorColour(BLACK));
}

EditorCell cellUnderMouse(const GameState& state)
{
    return {(mouse_x + state.cameraX) / CELL_SIZE, (MAX_LEVEL_HEIGHT - mouse_y - state.cameraY) / CELL_SIZE};
}

bool levelFileHolds(Map& map, const std::string& fileName)
{
    if (fileName.empty())
        return false;
    set_config_file(fileName.c_str());
    const int columns = static_cast<int>(map.layout.size());
    bool same = get_config_int(LAYOUT_SECTION, "WIDTH", -1) == columns &&
                get_config_int(LAYOUT_SECTION, "MAX_LEVEL_WIDTH", -1) == MAX_LEVEL_WIDTH &&
                get_config_int(LAYOUT_SECTION, "MAX_LEVEL_HEIGHT", -1) == MAX_LEVEL_HEIGHT &&
                get_config_int(LAYOUT_SECTION, "PLAYER_XSTART", INT_MIN) == PLAYER_XSTART &&
                get_config_int(LAYOUT_SECTION, "PLAYER_YSTART", INT_MIN) == PLAYER_YSTART;
    // Allegro reads an empty value as missing, so an empty column compares
    // equal to an absent key: both read back as the same default column.
    for (int i = 0; same && i < columns; ++i) {
        const char* text = get_config_string(LAYOUT_SECTION, columnKey(i).c_str(), nullptr);
        same = columnText(map.layout[i]) == (text ? text : "");
    }
    set_config_file("");
    return same;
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

// One editor tick. Every step runs in this order on every tick; the editor
// draws straight onto the screen, over the frame last copied there.
void MapMaker::update(GameState& state, Map& map)
{
    if (!g_levelEdit)
        return;
    const EditorCell cell = cellUnderMouse(state);
    drawAnchor(state);
    drawCursor(state, cell);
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
    // No latch: every tick the key is held flips the flag once more.
    if (key[KEY_F1]) {
        map.drawGrid = !map.drawGrid;
        showEditorMessage("Toggling Grid Drawing");
    }
    if (key[KEY_F2]) {
        showStart = !showStart;
        showEditorMessage("Toggling Start Drawing");
    }
    if (showStart)
        drawStartMarker(state);
    if (controlHeld() && key[KEY_R])
        resizeFromPrompt(state, false);
    if (key[KEY_CAPSLOCK])
        toggleEditorPause(map);
    if (controlHeld() && key[KEY_T])
        resizeFromPrompt(state, true);
}

void MapMaker::drawAnchor(const GameState& state)
{
    rectfill(screen, cellScreenLeft(state, anchorCol), cellScreenBottom(state, anchorRow),
             cellScreenLeft(state, anchorCol + 1), cellScreenBottom(state, anchorRow + 1), editorColour(BLUE));
}

void MapMaker::drawCursor(const GameState& state, EditorCell cell)
{
    BITMAP* picture = imagePool.getImage(cursorPictureName(insertChar));
    if (!picture)
        return;
    const int left = cellScreenLeft(state, cell.col);
    const int bottom = cellScreenBottom(state, cell.row);
    if (is_a_tile(insertChar)) {
        blit(picture, screen, 0, 0, left, bottom - CELL_SIZE, CELL_SIZE, CELL_SIZE);
        rect(screen, left, bottom, cellScreenLeft(state, cell.col + 1), cellScreenBottom(state, cell.row + 1),
             editorColour(RED));
    } else {
        blit(picture, screen, 0, 0, left, bottom - picture->h, picture->w, picture->h);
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
    if (insertChar == 'P') {
        PLAYER_XSTART = CELL_SIZE * cell.col;
        PLAYER_YSTART = MAX_LEVEL_HEIGHT - CELL_SIZE * cell.row;
        return;
    }
    extendLayoutTo(map, cell.col, cell.row);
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
    for (int col = firstCol; col <= lastCol; ++col) {
        extendLayoutTo(map, col, lastRow);
        for (int row = firstRow; row <= lastRow; ++row)
            map.layout[col][row] = c;
    }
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
        if (showClock)
            textprintf_ex(screen, font, 10, 10, editorColour(CYAN), -1, "%d", g_hSecCounter.load());
        const int pressed = g_editorReadKey();
        lastScanCode = pressed >> 8;
        typed += static_cast<char>(pressed & 0xff);
        showEditorMessage(label + typed);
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
        showEditorMessage("Saved " + fileName);
    else
        showEditorMessage("Level NOT saved: cannot write \"" + fileName + "\"");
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
        showEditorMessage("Level NOT opened: cannot read \"" + fileName + "\"");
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
    showEditorMessage("Opened " + fileName);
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
        showEditorMessage(mode.message);
    }
}

// A 32 x 32 pink square standing on the hero's start position.
void MapMaker::drawStartMarker(const GameState& state)
{
    const int left = PLAYER_XSTART - state.cameraX;
    const int bottom = PLAYER_YSTART - state.cameraY;
    rectfill(screen, left, bottom, left + 32, bottom - 32, editorColour(PINK));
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
        showEditorMessage(std::string(what) + " NOT changed: \"" + shownText(typed) +
                          "\" is not a positive whole number");
        return;
    }
    const LevelHeader wanted = {1, height ? MAX_LEVEL_WIDTH : size, height ? size : MAX_LEVEL_HEIGHT, 0, 0};
    const std::string problem = levelBoundsProblem(wanted);
    if (!problem.empty()) {
        showEditorMessage(std::string(what) + " NOT changed: " + problem);
        return;
    }
    if (!recreateLevelBitmap(static_cast<int>(wanted.width), static_cast<int>(wanted.height))) {
        recreateLevelBitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
        showEditorMessage(std::string(what) + " NOT changed: not enough memory for the level");
        return;
    }
    if (!height) {
        MAX_LEVEL_WIDTH = static_cast<int>(size);
        return;
    }
    // Rows count from the bottom: the cells keep their rows and the level
    // gains or loses room at its top. The view and the hero go to the bottom.
    MAX_LEVEL_HEIGHT = static_cast<int>(size);
    state.cameraY = MAX_LEVEL_HEIGHT - SCREEN_H;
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
    std::printf("%s\n", fileName.c_str());
    // Allegro loads what the file holds now: keys this save does not set, such
    // as columns beyond a shrunken WIDTH, stay in the file.
    set_config_file(fileName.c_str());
    const int columns = static_cast<int>(map.layout.size());
    set_config_int(LAYOUT_SECTION, "WIDTH", columns);
    set_config_int(LAYOUT_SECTION, "MAX_LEVEL_WIDTH", MAX_LEVEL_WIDTH);
    set_config_int(LAYOUT_SECTION, "MAX_LEVEL_HEIGHT", MAX_LEVEL_HEIGHT);
    set_config_int(LAYOUT_SECTION, "PLAYER_XSTART", PLAYER_XSTART);
    set_config_int(LAYOUT_SECTION, "PLAYER_YSTART", PLAYER_YSTART);
    for (int i = 0; i < columns; ++i)
        set_config_string(LAYOUT_SECTION, columnKey(i).c_str(), columnText(map.layout[i]).c_str());

    std::string spawnText;
    for (BasicEnemy* enemy : spawnList)
        spawnText += enemy->calcTimeOffset();
    set_config_string(MONSTER_SECTION, "Spawn_Points", spawnText.c_str());
    set_config_file(""); // writes the file
}

void MapMaker::loadMap(std::string fileName, Map& map)
{
    set_config_file(fileName.c_str());
    LevelHeader header = readLevelHeader();
    bool readColumns = true;
    const std::string problem = levelBoundsProblem(header);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s; read as an empty level\n", fileName.c_str(), problem.c_str());
        header = emptyLevelHeader();
        readColumns = false;
    }
    applyLevelHeader(header);

    map.layout.clear();
    if (!recreateLevelBitmap(MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT)) {
        std::fprintf(stderr, "%s: not enough memory for a %d x %d level; read as an empty level\n",
                     fileName.c_str(), MAX_LEVEL_WIDTH, MAX_LEVEL_HEIGHT);
        header = emptyLevelHeader();
        applyLevelHeader(header);
        readColumns = false;
    }

    for (long long j = 0; j < header.columns; ++j) {
        sound.playQueuedSounds(); // keeps the music streaming while a large level loads
        map.layout.emplace_back();
        std::fputs(LOAD_TRACE_LINE "\n", stdout);
        const char* text = readColumns
            ? get_config_string(LAYOUT_SECTION, columnKey(static_cast<int>(j)).c_str(), DEFAULT_COLUMN_TEXT)
            : DEFAULT_COLUMN_TEXT;
        map.layout.back().assign(text, text + std::strlen(text));
    }
    set_config_file("");
}
