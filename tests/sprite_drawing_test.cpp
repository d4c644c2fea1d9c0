// The actors' sprites put exactly the pixels of the library's draw_sprite
// and its flipped forms: sprites of every size with holes of the mask
// colour, anywhere over the destination and its clipping rectangle, facing
// either way and either way up.
#include <allegro.h>
#include <gtest/gtest.h>

#include <random>

#include "gfx/SpriteDrawing.h"
#include "tests/support/AllegroTestEnvironment.h"

namespace {

// The caller must destroy the result. Noise in sprite and destination alike makes a pixel that is
// misplaced, skipped or wrongly written almost sure to show.
BITMAP* noise(int depth, int w, int h, std::mt19937& random)
{
    BITMAP* bmp = create_bitmap_ex(depth, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            putpixel(bmp, x, y, static_cast<int>(random() & 0xFFFFFF));
    return bmp;
}

// A sprite whose mask-coloured pixels come in runs and alone, as a picture's
// outline and gaps do; some sprites have none.
BITMAP* spriteWithHoles(int depth, std::mt19937& random)
{
    BITMAP* sprite = noise(depth, 1 + static_cast<int>(random() % 40), 1 + static_cast<int>(random() % 40), random);
    // A quarter of the sprites get no holes on purpose; the rest get up to 399 runs of one to six
    // pixels, which may overlap or be cut at the right edge.
    const int holes = random() % 4 == 0 ? 0 : static_cast<int>(random() % 400);
    for (int n = 0; n < holes; ++n) {
        const int x = static_cast<int>(random() % sprite->w), y = static_cast<int>(random() % sprite->h);
        hline(sprite, x, y, x + static_cast<int>(random() % 6), bitmap_mask_color(sprite));
    }
    return sprite;
}

// The reference for each of the four orientations: h_flip swaps left and right, v_flip top and
// bottom, and vh_flip does both.
void drawWithTheLibrary(BITMAP* dest, BITMAP* sprite, int x, int y, bool mirrored, bool upsideDown)
{
    if (mirrored && upsideDown)
        draw_sprite_vh_flip(dest, sprite, x, y);
    else if (mirrored)
        draw_sprite_h_flip(dest, sprite, x, y);
    else if (upsideDown)
        draw_sprite_v_flip(dest, sprite, x, y);
    else
        draw_sprite(dest, sprite, x, y);
}

// Returns where the two differ, or an empty string.
std::string firstDifference(BITMAP* a, BITMAP* b)
{
    // The whole bitmap is compared, not just the sprite's rectangle, so stray writes outside it or
    // outside the clipping show too.
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

void expectSamePixelsAsTheLibrary(int destDepth, int spriteDepth, int cases, unsigned seed)
{
    std::mt19937 random(seed);
    for (int n = 0; n < cases; ++n) {
        BITMAP* sprite = spriteWithHoles(spriteDepth, random);
        BITMAP* drawn = noise(destDepth, 64, 48, random);
        BITMAP* expected = create_bitmap_ex(destDepth, drawn->w, drawn->h);
        // Both start from the same noise, so pixels that must stay untouched also match. This
        // comes before the clipping is set, since blit would obey it.
        blit(drawn, expected, 0, 0, 0, 0, drawn->w, drawn->h);
        // For size 64 this gives -45 to 108: with sides of at most 40, sprites land inside, across
        // the edges and wholly outside.
        const auto anywhere = [&](int size) { return static_cast<int>(random() % (size + 90)) - 45; };
        // Odd cases clip. The right or bottom may fall before the left or top, so back-to-front
        // rectangles are tried as well.
        if (n % 2) {
            const int left = anywhere(64), top = anywhere(48);
            const int right = left + anywhere(64), bottom = top + anywhere(48);
            set_clip_rect(drawn, left, top, right, bottom);
            set_clip_rect(expected, left, top, right, bottom);
        }
        const int x = anywhere(64), y = anywhere(48);
        const bool mirrored = random() % 2, upsideDown = random() % 2;
        drawSprite(drawn, sprite, x, y, mirrored, upsideDown);
        drawWithTheLibrary(expected, sprite, x, y, mirrored, upsideDown);
        const std::string difference = firstDifference(drawn, expected);
        ASSERT_EQ(difference, "") << "case " << n << ": " << sprite->w << " x " << sprite->h << " sprite at " << x
                                  << "," << y << (mirrored ? ", mirrored" : "") << (upsideDown ? ", upside down" : "")
                                  << ", clip " << drawn->cl << "," << drawn->ct << " - " << drawn->cr << ","
                                  << drawn->cb;
        destroy_bitmap(sprite);
        destroy_bitmap(drawn);
        destroy_bitmap(expected);
    }
}

TEST(SpriteDrawing, SixteenBitSpritesDrawWhatTheLibraryDraws)
{
    expectSamePixelsAsTheLibrary(16, 16, 6000, 11);
}

TEST(SpriteDrawing, OtherDepthsAreLeftToTheLibrary)
{
    expectSamePixelsAsTheLibrary(32, 32, 300, 12);
}

TEST(SpriteDrawing, WithoutClippingTheLibraryDrawsAsTold)
{
    std::mt19937 random(14);
    BITMAP* sprite = spriteWithHoles(16, random);
    BITMAP* drawn = noise(16, 64, 48, random);
    BITMAP* expected = create_bitmap_ex(16, drawn->w, drawn->h);
    blit(drawn, expected, 0, 0, 0, 0, drawn->w, drawn->h);
    set_clip_rect(drawn, 10, 10, 20, 20);
    set_clip_rect(expected, 10, 10, 20, 20);
    // The rectangle stays stored when clipping is switched off: a sprite at 3,4 starts outside 10
    // to 20 and would be cut if it were still obeyed.
    set_clip_state(drawn, FALSE);
    set_clip_state(expected, FALSE);
    // Nothing guards the bitmap's bounds now, so the sprite must fit: at most 40 x 40 at 3,4, it
    // reaches 42,43 within 64 x 48.
    drawSprite(drawn, sprite, 3, 4, true, false);
    draw_sprite_h_flip(expected, sprite, 3, 4);
    EXPECT_EQ(firstDifference(drawn, expected), "");
    destroy_bitmap(sprite);
    destroy_bitmap(drawn);
    destroy_bitmap(expected);
}

} // namespace
