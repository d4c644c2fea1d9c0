#include "gfx/ImagePool.h"

#include <allegro.h>

#include "audio/sound.h"
#include "platform/ScreenBitmaps.h"

ImagePool imagePool;

namespace {

const PictureReader PCX = PictureReader::PCX;
const PictureReader BMP = PictureReader::BITMAP_BY_EXTENSION;
const PictureReader JPG = PictureReader::JPEG;

// A numbered run of pictures: name number k comes from file number k + 1
// ("player_run0" from "herorun1.pcx").
void addRun(std::vector<PictureFile>& list, const std::string& namePrefix, int count,
            const std::string& filePrefix, const std::string& fileSuffix, PictureReader reader)
{
    for (int k = 0; k < count; ++k)
        list.push_back({namePrefix + std::to_string(k), filePrefix + std::to_string(k + 1) + fileSuffix,
                        reader});
}

} // namespace

std::vector<PictureFile> picturesOfGroup(int group)
{
    std::vector<PictureFile> list;
    switch (group) {
    case GROUP_PLAYER:
        list.push_back({"player", "data/player/herostand.pcx", PCX});
        list.push_back({"player_stand", "data/player/herostand.pcx", PCX});
        addRun(list, "player_run", 6, "data/player/herorun", ".pcx", PCX);
        addRun(list, "player_attack1-", 6, "data/player/heroswingA", ".pcx", PCX);
        addRun(list, "player_attack2-", 5, "data/player/heroswingB", ".pcx", PCX);
        addRun(list, "player_attack3-", 4, "data/player/heroswingC", ".pcx", PCX);
        list.push_back({"player_jump-up", "data/player/herojump1.pcx", PCX});
        list.push_back({"player_jump-down", "data/player/herojump2.pcx", PCX});
        break;
    case GROUP_BASIC_ENEMY:
        list.push_back({"basic enemy", "data/spitfire/spitfire1.pcx", BMP});
        break;
    case GROUP_LEVEL:
        list.push_back({"bg-r", "data/bg-r.jpg", JPG});
        list.push_back({"bg-c", "data/bg-c.jpg", JPG});
        list.push_back({"bg-t", "data/bg-t.jpg", JPG});
        list.push_back({"tile", "data/tile.bmp", BMP});
        list.push_back({"", "data/tileset-r.pcx", PCX, THEME_ROCK});
        list.push_back({"", "data/tileset-c.pcx", PCX, THEME_CLASSICAL});
        list.push_back({"", "data/tileset-t.pcx", PCX, THEME_TRANCE});
        list.push_back({"medical", "data/health.pcx", PCX});
        list.push_back({"ending", "data/ending.bmp", BMP});
        list.push_back({"spikes", "data/spikes.bmp", BMP});
        list.push_back({"invisible", "data/invisible.bmp", BMP});
        list.push_back({"kill_block", "data/die.pcx", PCX});
        break;
    case GROUP_VALKYRIE:
        addRun(list, "valkyrie_run", 3, "data/valkerie/v_walk", ".pcx", BMP);
        addRun(list, "valkyrie_attack", 3, "data/valkerie/va_attack", ".pcx", BMP);
        break;
    case GROUP_OBOEIST:
        addRun(list, "oboeist_attack", 3, "data/oboist/o_attack", ".pcx", BMP);
        addRun(list, "oboeist_run", 3, "data/oboist/o_walk", ".pcx", BMP);
        break;
    case GROUP_SPITFIRE:
        addRun(list, "spitfire_run", 3, "data/spitfire/spitfire", ".pcx", BMP);
        break;
    case GROUP_SPARKLER:
        // The sparkler's own picture. Without the file the sparkler is drawn
        // as the fallback square, like any missing picture.
        list.push_back({"sparkler", "data/sparkler.pcx", PCX});
        break;
    case GROUP_FISH:
        list.push_back({"fish_run0", "data/fish/fish01.pcx", PCX});
        list.push_back({"fish_run1", "data/fish/fish02.pcx", PCX});
        break;
    case GROUP_HEALTH_MONSTER:
        addRun(list, "monsterhealth_run", 4, "data/monsterhealth/monster0", ".pcx", PCX);
        break;
    case GROUP_DISCO_BALL:
        list.push_back({"discoball", "data/DiscoBall/disco_ball.pcx", BMP});
        addRun(list, "discoball_attack", 7, "data/DiscoBall/disco_ball_explo", ".pcx", BMP);
        break;
    case GROUP_PROJECTILE:
        list.push_back({"projectile", "data/kill.pcx", PCX});
        break;
    default: // 0, 2, 3, 4 hold nothing
        break;
    }
    return list;
}

ImagePool::ImagePool() : tilePieces(), groupLoaded() {}

bool ImagePool::load(int group)
{
    sound.playQueuedSounds(); // keeps the music streaming while pictures load
    // A group number outside the table names no pictures: nothing to load.
    if (group < 0 || group >= IMAGE_GROUP_COUNT || groupLoaded[group])
        return false;
    groupLoaded[group] = 1;

    for (const PictureFile& picture : picturesOfGroup(group)) {
        if (picture.tileSheetTheme >= 0)
            cutTileSheet(picture.file, picture.tileSheetTheme);
        else
            loadPicture(picture);
    }
    return true;
}

// A failed read is stored as a null entry, which getImage serves as the
// fallback square.
void ImagePool::loadPicture(const PictureFile& picture)
{
    BITMAP* bmp = readPicture(picture.file, picture.reader);
    auto found = images.find(picture.name);
    if (found != images.end()) {
        if (found->second)
            destroy_bitmap(found->second);
        found->second = bmp;
    } else {
        images.emplace(picture.name, bmp);
    }
}

// A sheet is 10 x 4 pieces of 4 x 4 pixels, numbered row by row. Each piece
// starts out fully mask-coloured and the sheet is copied over it: a sheet
// that cannot be read (or is smaller than 40 x 16) leaves blank, see-through
// pieces, so the level still draws its background where the tiles would be
// and nothing reads a missing picture.
void ImagePool::cutTileSheet(const std::string& file, int theme)
{
    BITMAP* sheet = readPicture(file, PictureReader::PCX);
    for (int k = 0; k < TILE_PIECE_COUNT; ++k) {
        BITMAP*& piece = tilePieces[k][theme];
        if (piece)
            destroy_bitmap(piece);
        piece = create_bitmap(TILE_PIECE_SIZE, TILE_PIECE_SIZE);
        if (!piece)
            continue;
        clear_to_color(piece, bitmap_mask_color(piece));
        if (sheet)
            blit(sheet, piece, TILE_PIECE_SIZE * (k % 10), TILE_PIECE_SIZE * (k / 10), 0, 0,
                 TILE_PIECE_SIZE, TILE_PIECE_SIZE);
    }
    if (sheet)
        destroy_bitmap(sheet);
}

BITMAP* ImagePool::getImage(std::string name)
{
    auto found = images.find(name);
    if (found == images.end() || !found->second)
        return MISSING_BMP;
    return found->second;
}

void ImagePool::release()
{
    for (auto& pieces : tilePieces) {
        for (BITMAP*& piece : pieces) {
            if (piece)
                destroy_bitmap(piece);
            piece = nullptr;
        }
    }
    for (int& loaded : groupLoaded)
        loaded = 0;
    for (auto& entry : images) {
        if (entry.second)
            destroy_bitmap(entry.second);
    }
    images.clear();
}

// Piece numbers or a theme out of range, and pieces not loaded, draw nothing
// rather than reading outside the table.
void ImagePool::drawTile(BITMAP* dest, int* pieces, int theme, int x, int y)
{
    if (!dest || !pieces || theme < 0 || theme >= TILE_THEME_COUNT)
        return;
    for (int i = 0; i < 16; ++i) {
        const int k = pieces[i];
        if (k < 0 || k >= TILE_PIECE_COUNT || !tilePieces[k][theme])
            continue;
        draw_sprite(dest, tilePieces[k][theme], x + TILE_PIECE_SIZE * (i % 4), y + TILE_PIECE_SIZE * (i / 4));
    }
}
