/*
 * Composes tile sprites on first request and keeps them by theme and pattern until the theme's
 * piece bitmaps change. A theme goes through usable() first, which checks its pieces and drops
 * stale sprites; make() then fills an empty slot once and hands back the same slot afterwards.
 */
#include "level/TileSpriteCache.h"

#include <allegro.h>

#include "gfx/ImagePool.h"

TileSpriteCache tileSprites;

namespace {

BITMAP* compose(int theme, const int* pieces)
{
    BITMAP* sprite = create_bitmap(SQUARE_SIZE, SQUARE_SIZE);
    if (!sprite)
        return nullptr;
    // A new bitmap's pixels are undefined, so whatever drawTile leaves uncovered must already hold
    // the mask colour.
    clear_to_color(sprite, bitmap_mask_color(sprite));
    int copy[16];
    for (int i = 0; i < 16; ++i)
        copy[i] = pieces[i];
    imagePool.drawTile(sprite, copy, theme, 0, 0);
    return sprite;
}

} // namespace

bool TileSpriteCache::usable(int theme)
{
    if (theme < 0 || theme >= TILE_THEME_COUNT)
        return false;
    bool same = true;
    for (int k = 0; k < TILE_PIECE_COUNT; ++k) {
        BITMAP* piece = imagePool.tilePieces[k][theme];
        if (!piece || piece->w != TILE_PIECE_SIZE || piece->h != TILE_PIECE_SIZE)
            return false;
        same = same && piece == madeFrom[theme][k];
    }
    // madeFrom starts out null, so a theme's first successful check lands here too. dropTheme()
    // clears madeFrom, so the new pointers are recorded after it.
    if (!same) {
        dropTheme(theme);
        for (int k = 0; k < TILE_PIECE_COUNT; ++k)
            madeFrom[theme][k] = imagePool.tilePieces[k][theme];
    }
    return true;
}

const MaskedSquare& TileSpriteCache::make(int theme, int pattern, const int* pieces)
{
    MaskedSquare& slot = sprites[theme][pattern];
    // A failed compose leaves the slot null, and the next call tries again.
    if (!slot.bitmap) {
        slot.bitmap = compose(theme, pieces);
        if (slot.bitmap)
            slot.measure();
    }
    return slot;
}

void TileSpriteCache::dropTheme(int theme)
{
    for (MaskedSquare& sprite : sprites[theme]) {
        if (sprite.bitmap)
            destroy_bitmap(sprite.bitmap);
        sprite.bitmap = nullptr;
    }
    for (BITMAP*& piece : madeFrom[theme])
        piece = nullptr;
}

void TileSpriteCache::dropAll()
{
    for (int theme = 0; theme < TILE_THEME_COUNT; ++theme)
        dropTheme(theme);
}
