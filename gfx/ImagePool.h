#pragma once
// Every picture of a level, loaded by group on first use and looked up by
// name, plus the themes' 4 x 4 tile pieces.
//
// Pictures are loaded by group (ImageGroup); groups 0, 2, 3 and 4 hold
// nothing. Any name that is not loaded, or whose file could not be read, is
// served by MISSING_BMP.
#include <map>
#include <string>
#include <vector>

struct BITMAP;

#include "gfx/Theme.h"
#include "platform/PictureFile.h"

// The picture groups, by the number each is loaded with.
enum ImageGroup {
    GROUP_PLAYER = 1,
    GROUP_BASIC_ENEMY = 5,
    GROUP_LEVEL = 6, // the level's own pictures: backgrounds, tile sheets, blocks
    GROUP_VALKYRIE = 7,
    GROUP_OBOEIST = 8,
    GROUP_SPITFIRE = 9,
    GROUP_SPARKLER = 10,
    GROUP_FISH = 11,
    GROUP_HEALTH_MONSTER = 12,
    GROUP_DISCO_BALL = 13,
    GROUP_PROJECTILE = 14,
    IMAGE_GROUP_COUNT = 15
};
const int TILE_PIECE_COUNT = 40;  // pieces per theme: a sheet of 10 x 4 pieces
const int TILE_PIECE_SIZE = 4;    // pixels per side of a piece

// One file a group loads: a named picture, or (tileSheetTheme 0 to 2, no
// name) a tile sheet that is cut into that theme's pieces and then freed.
struct PictureFile {
    std::string name;
    std::string file;
    PictureReader reader;
    int tileSheetTheme = -1;
};

class ImagePool {
public:
    std::map<std::string, BITMAP*> images;
    BITMAP* tilePieces[TILE_PIECE_COUNT][TILE_THEME_COUNT];
    int groupLoaded[IMAGE_GROUP_COUNT];

    ImagePool();
    // Loads the pictures of `group` (0 to IMAGE_GROUP_COUNT - 1) unless they are loaded already;
    // true when this call loaded them.
    bool load(int group);
    BITMAP* getImage(std::string name);
    void release();
    // One 16 x 16 cell at (x, y) made of 16 pieces of `theme`, four rows of
    // four piece numbers (0 to 39) in row order.
    void drawTile(BITMAP* dest, int* pieces, int theme, int x, int y);

private:
    void loadPicture(const PictureFile& picture);
    void cutTileSheet(const std::string& file, int theme);
};

// The files of one group, in loading order.
std::vector<PictureFile> picturesOfGroup(int group);

extern ImagePool imagePool;
