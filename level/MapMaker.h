#pragma once
// Reads and writes level files, and is the in-game level editor.
#include <string>
#include <vector>

class Map;
class GameState;
class BasicEnemy;

class MapMaker {
public:
    int anchorCol = 5;
    int anchorRow = 5;
    std::string fileName;
    char insertChar = '_';
    bool showStart = false;
    bool editorPaused = false;
    std::vector<BasicEnemy*> spawnList;

    MapMaker();
    ~MapMaker();
    void update(GameState& state, Map& map);
    void saveMap(Map& map, std::string fileName);
    void loadMap(std::string fileName, Map& map);
};
