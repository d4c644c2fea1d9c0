#pragma once
// The in-game level editor, which also loads and saves the level being
// played (through the level file of level/LevelFile.h).
#include <string>
#include <vector>

struct BITMAP;
class Map;
class GameState;
class BasicEnemy;

// How the editor's prompts wait for one key (a seam: see platform/Seam.h):
// Allegro's readkey in the game, scan code in the high byte and character in
// the low byte, or 0 once the window's close button is pressed. Tests put a
// reader of scripted keys here.
class PromptKeys {
public:
    virtual ~PromptKeys() = default;
    virtual int readKey() = 0;
};
extern PromptKeys& gamePromptKeys;
extern PromptKeys* g_editorKeys;

// A level size typed at the editor's width or height prompt, in pixels, or -1
// when the text is not a whole positive number (a trailing Enter is allowed).
long long typedLevelSize(const std::string& typed);

// The cell of the level under a point of the screen, and whether it is a cell
// the grid can hold (rows and columns below 0 cannot be stored).
struct EditorCell {
    int col;
    int row;
    bool storable() const { return col >= 0 && row >= 0; }
};
EditorCell cellUnderMouse(const GameState& state);

class MapMaker {
public:
    int anchorCol = 5;
    int anchorRow = 5;
    std::string fileName;
    char insertChar = '_';
    bool showStart = false;
    bool editorPaused = false;
    std::vector<BasicEnemy*> spawnList;
    // The last message and the hundredths-clock time until which each frame
    // writes it again: the frame's copy to the screen would erase it at once.
    std::string message;
    int messageUntil = 0;

    MapMaker();
    ~MapMaker();
    void update(GameState& state, Map& map);
    // The anchor, the cursor under the mouse and the start marker (while F2
    // shows it), drawn over the frame just copied to the screen (edit mode
    // only).
    void drawOverlay(const GameState& state) const;
    // Writes the last message over the frame just copied to the screen, for
    // two seconds after it was given or until the next one (edit mode only).
    void drawMessage();
    void saveMap(Map& map, std::string fileName);
    void loadMap(std::string fileName, Map& map);

private:
    void drawAnchor(const GameState& state) const;
    void drawCursor(const GameState& state, EditorCell cell) const;
    void paintCell(Map& map, EditorCell cell);
    void paintRectangle(Map& map, EditorCell cell, char c);
    void saveFromPrompt(Map& map);
    void openFromPrompt(GameState& state, Map& map);
    void chooseInsertMode();
    void drawStartMarker(const GameState& state) const;
    void resizeFromPrompt(GameState& state, bool height);
    void toggleEditorPause(Map& map);
    std::string readPromptText(const char* label, bool showClock, size_t maxKeys);
    void showMessage(const std::string& text);
};

// A checkpoint as the level shows it, standing on (cellLeft, cellBottom).
void drawCheckpoint(BITMAP* bmp, int cellLeft, int cellBottom, bool taken);

// Writes a message on the bottom line of the screen: pink on black.
void showEditorMessage(const std::string& text);
