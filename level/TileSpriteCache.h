#pragma once
// The composed 16 x 16 sprites of tile cells, one per piece pattern and theme.
// A tile cell is sixteen 4 x 4 pieces; each pattern is composed once, on a
// mask-coloured square, by the image pool's own drawTile, so drawing the
// sprite masked puts exactly the pixels of the sixteen pieces.
//
// The sprites of a theme are kept only while the pool holds the very piece
// bitmaps they were made from; and since a freed piece's address may be
// reused by the next level's piece, whoever releases the pool drops the
// sprites first (GameState::unloadAll).
#include "gfx/ImagePool.h"
#include "level/CellPainter.h"

struct BITMAP;

const int TILE_PATTERNS = 256; // one per set of eight neighbours

class TileSpriteCache {
public:
    MaskedSquare sprites[TILE_THEME_COUNT][TILE_PATTERNS];
    BITMAP* madeFrom[TILE_THEME_COUNT][TILE_PIECE_COUNT] = {};

    // True when the theme's pieces are all loaded and 4 x 4, so that
    // sprites can be composed from them; forgets sprites made from pieces the
    // pool no longer holds.
    bool usable(int theme);
    // The sprite of `pattern`, or null before it is made.
    const MaskedSquare* find(int theme, int pattern) const
    {
        const MaskedSquare& sprite = sprites[theme][pattern];
        return sprite.bitmap ? &sprite : nullptr;
    }
    // Composes the sprite of `pattern` from `pieces` (16 piece numbers); its
    // bitmap is null when none could be made.
    const MaskedSquare& make(int theme, int pattern, const int* pieces);
    void dropTheme(int theme);
    void dropAll();
};

extern TileSpriteCache tileSprites;
