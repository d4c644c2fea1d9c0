#include "platform/ScreenBitmaps.h"

#include <allegro.h>

BITMAP* db = nullptr;
BITMAP* MISSING_BMP = nullptr;

namespace {

const int MISSING_SIZE = 150;

} // namespace

bool createRunBitmaps(int width, int height)
{
    MISSING_BMP = create_bitmap(MISSING_SIZE, MISSING_SIZE);
    if (MISSING_BMP)
        rectfill(MISSING_BMP, 0, 0, MISSING_SIZE, MISSING_SIZE, makecol(255, 255, 0));
    db = create_bitmap(width, height);
    return MISSING_BMP && db;
}

void destroyRunBitmaps()
{
    if (db)
        destroy_bitmap(db);
    if (MISSING_BMP)
        destroy_bitmap(MISSING_BMP);
    db = nullptr;
    MISSING_BMP = nullptr;
}

// The old buffer goes first so that its memory is free for the new one. A
// size within the level reader's limits can still be more than this machine
// can give; the level is then played as the empty, screen-sized level, whose
// buffer is no larger than the one start-up already managed to create.
bool recreateLevelBitmap(int width, int height)
{
    if (db)
        destroy_bitmap(db);
    db = create_bitmap(width, height);
    if (db)
        return true;
    db = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    return false;
}
