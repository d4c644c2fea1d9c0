#pragma once
// Every picture of a level, loaded by group on first use and looked up by
// name, plus the themes' 4 x 4 tile pieces.
//
// Groups: 1 player, 5 basic enemy, 6 the level's own pictures (backgrounds,
// tile sheets, blocks), 7 valkyrie, 8 oboeist, 9 spitfire, 10 sparkler,
// 11 fish, 12 health monster, 13 disco ball, 14 projectile; 0, 2, 3 and 4 hold
// nothing. Any name that is not loaded, or whose file could not be read, is
// served by MISSING_BMP.
#include <map>
#include <string>
#include <vector>

struct BITMAP;

const int IMAGE_GROUP_COUNT = 15;
const int TILE_PIECE_COUNT = 40;  // pieces per theme: a sheet of 10 x 4 pieces
const int TILE_PIECE_SIZE = 4;    // pixels per side of a piece
const int TILE_THEME_COUNT = 3;   // 0 rock, 1 trance, 2 classical (g_levType)

// Which loader reads a picture: load_pcx, load_bitmap (by the file's
// extension) or load_jpg.
enum class PictureReader { PCX, BITMAP_BY_EXTENSION, JPEG };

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
    // Loads the pictures of `group` (0 to 14) unless they are loaded already;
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

// Reads one picture with the given loader, converted to the screen's colour
// depth; null when the file is missing or unreadable.
BITMAP* readPicture(const std::string& file, PictureReader reader);

extern ImagePool imagePool;
