// The cell painter puts exactly the pixels of the library's own blit and
// draw_sprite, in any mix of cells: copies of neighbouring parts of one
// picture (painted as one run), copies from other pictures or from a
// picture's edge, masked sprites, cells painted twice, and cells outside the
// destination's clipping rectangle.
#include <allegro.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "level/CellPainter.h"
#include "tests/support/AllegroTestEnvironment.h"

namespace {

const int COLUMNS = 24, ROWS = 14;
const int LEVEL_HEIGHT = ROWS * SQUARE_SIZE;

BITMAP* noise(int w, int h, std::mt19937& random)
{
    BITMAP* bmp = create_bitmap_ex(16, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            putpixel(bmp, x, y, static_cast<int>(random() & 0xFFFF));
    return bmp;
}

// A 16 x 16 sprite with some pixels of the mask colour, or none.
MaskedSquare sprite(std::mt19937& random, bool withHoles)
{
    MaskedSquare square;
    square.bitmap = noise(SQUARE_SIZE, SQUARE_SIZE, random);
    if (withHoles)
        for (int n = 0; n < 60; ++n)
            putpixel(square.bitmap, static_cast<int>(random() % 16), static_cast<int>(random() % 16),
                     bitmap_mask_color(square.bitmap));
    square.measure();
    return square;
}

bool samePixels(BITMAP* a, BITMAP* b)
{
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

TEST(CellPainter, PaintsWhatBlitAndDrawSpriteDo)
{
    std::mt19937 random(77);
    CellPainter painter;
    for (int scene = 0; scene < 300; ++scene) {
        BITMAP* background = noise(COLUMNS * SQUARE_SIZE + 40, LEVEL_HEIGHT + 40, random);
        BITMAP* block = noise(SQUARE_SIZE, SQUARE_SIZE, random);
        std::vector<MaskedSquare> sprites = {sprite(random, true), sprite(random, false)};
        BITMAP* painted = noise(COLUMNS * SQUARE_SIZE, LEVEL_HEIGHT, random);
        BITMAP* expected = create_bitmap_ex(16, painted->w, painted->h);
        blit(painted, expected, 0, 0, 0, 0, painted->w, painted->h);
        if (scene % 3 == 0) {
            set_clip_rect(painted, 8, 20, painted->w - 30, painted->h - 9);
            set_clip_rect(expected, 8, 20, expected->w - 30, expected->h - 9);
        }
        const int firstColumn = static_cast<int>(random() % 3), firstRow = static_cast<int>(random() % 3);
        const int shift = static_cast<int>(random() % 3); // the background's offset on the view
        painter.begin(painted, LEVEL_HEIGHT, firstColumn, COLUMNS, firstRow, ROWS, scene % 5 != 0);
        for (int col = firstColumn; col < COLUMNS; ++col)
            for (int row = firstRow; row < ROWS; ++row) {
                const int x = col * SQUARE_SIZE, y = LEVEL_HEIGHT - SQUARE_SIZE * (row + 1);
                for (int layer = static_cast<int>(random() % 3); layer >= 0; --layer) {
                    switch (random() % 6) {
                    case 0:
                    case 1:
                    case 2: // the background behind the cell, as the level drawing copies it
                        painter.copy(col, row, background, x + shift, y + shift);
                        blit(background, expected, x + shift, y + shift, x, y, SQUARE_SIZE, SQUARE_SIZE);
                        break;
                    case 3: { // a block picture, or a square partly off any edge of a picture
                        const bool offEdge = random() % 4 == 0;
                        const int edgesX[] = {-9, 0, background->w - 8}, edgesY[] = {-3, 0, background->h - 13};
                        const int sx = offEdge ? edgesX[random() % 3] : 0, sy = offEdge ? edgesY[random() % 3] : 0;
                        BITMAP* picture = offEdge ? background : block;
                        painter.copy(col, row, picture, sx, sy);
                        blit(picture, expected, sx, sy, x, y, SQUARE_SIZE, SQUARE_SIZE);
                        break;
                    }
                    default: {
                        const MaskedSquare& s = sprites[random() % 2];
                        painter.drawMasked(col, row, s);
                        draw_sprite(expected, s.bitmap, x, y);
                    }
                    }
                }
            }
        painter.finish();
        ASSERT_TRUE(samePixels(painted, expected)) << "scene " << scene;
        for (MaskedSquare& s : sprites)
            destroy_bitmap(s.bitmap);
        destroy_bitmap(background);
        destroy_bitmap(block);
        destroy_bitmap(painted);
        destroy_bitmap(expected);
    }
}

// A square anywhere, partly or wholly off the picture or the clipping
// rectangle: what blit copies, and nothing more.
TEST(CellPainter, SquaresCutAtEveryEdgeCopyWhatBlitCopies)
{
    std::mt19937 random(5);
    BITMAP* picture = noise(40, 30, random);
    for (int n = 0; n < 4000; ++n) {
        BITMAP* painted = noise(48, 40, random);
        BITMAP* expected = create_bitmap_ex(16, painted->w, painted->h);
        blit(painted, expected, 0, 0, 0, 0, painted->w, painted->h);
        const auto anywhere = [&](int size) { return static_cast<int>(random() % (size + 40)) - 20; };
        if (n % 2) {
            const int left = anywhere(48), top = anywhere(40);
            const int right = left + anywhere(48), bottom = top + anywhere(40);
            set_clip_rect(painted, left, top, right, bottom);
            set_clip_rect(expected, left, top, right, bottom);
        }
        const int sx = anywhere(40), sy = anywhere(30), dx = anywhere(48), dy = anywhere(40);
        blitSquare(picture, sx, sy, painted, dx, dy);
        blit(picture, expected, sx, sy, dx, dy, SQUARE_SIZE, SQUARE_SIZE);
        ASSERT_TRUE(samePixels(painted, expected)) << "square from " << sx << "," << sy << " to " << dx << ","
                                                   << dy << ", clip " << painted->cl << "," << painted->ct << " - "
                                                   << painted->cr << "," << painted->cb;
        destroy_bitmap(painted);
        destroy_bitmap(expected);
    }
    destroy_bitmap(picture);
}

} // namespace
