#pragma once
// Every picture of a level, loaded by group on first use and looked up by
// name, plus the themes' 4 x 4 tile pieces.
#include <map>
#include <string>

struct BITMAP;

class ImagePool {
public:
    std::map<std::string, BITMAP*> images;
    BITMAP* tilePieces[40][3];
    int groupLoaded[15];

    ImagePool();
    bool load(int group);
    BITMAP* getImage(std::string name);
    void release();
    void drawTile(BITMAP* dest, int* pieces, int theme, int x, int y);
};

extern ImagePool imagePool;
