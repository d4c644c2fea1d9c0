// The committed pictures under data/, read with the loaders the game uses
// (load_pcx, load_bitmap, load_jpg) in the game's 16-bit mode. Sizes here are
// gameplay: an actor's collision box is the size of its picture.
#include <allegro.h>
#include <jpgalleg.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/AllegroTestEnvironment.h"

namespace {

enum class Reader { Pcx, Bitmap, Jpeg };

// How the game puts a picture on screen decides what its pixels may hold:
// masked sprites need the mask colour around the figure; blitted pictures and
// tile pieces must not contain it (a blit would show it as bright pink, and
// the cell under a tile is never cleared, so a hole in a tile piece would
// show stale pixels).
enum class Drawn { Masked, Opaque };

struct Picture {
    const char* file;
    Reader reader;
    int w;
    int h;
    Drawn drawn;
};

const Picture kPictures[] = {
    // group 1: the hero
    {"data/player/herostand.pcx", Reader::Pcx, 40, 64, Drawn::Masked},
    {"data/player/herorun1.pcx", Reader::Pcx, 40, 64, Drawn::Masked},
    {"data/player/herorun2.pcx", Reader::Pcx, 40, 64, Drawn::Masked},
    {"data/player/herorun3.pcx", Reader::Pcx, 40, 64, Drawn::Masked},
    {"data/player/herorun4.pcx", Reader::Pcx, 40, 64, Drawn::Masked},
    {"data/player/herorun5.pcx", Reader::Pcx, 40, 64, Drawn::Masked},
    {"data/player/herorun6.pcx", Reader::Pcx, 40, 64, Drawn::Masked},
    {"data/player/heroswingA1.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingA2.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingA3.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingA4.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingA5.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingA6.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingB1.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingB2.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingB3.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingB4.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingB5.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingC1.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingC2.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingC3.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/heroswingC4.pcx", Reader::Pcx, 72, 64, Drawn::Masked},
    {"data/player/herojump1.pcx", Reader::Pcx, 40, 64, Drawn::Masked},
    {"data/player/herojump2.pcx", Reader::Pcx, 40, 64, Drawn::Masked},
    // group 5 and 9: the spitfire (also the basic enemy)
    {"data/spitfire/spitfire1.pcx", Reader::Bitmap, 40, 40, Drawn::Masked},
    {"data/spitfire/spitfire2.pcx", Reader::Bitmap, 40, 40, Drawn::Masked},
    {"data/spitfire/spitfire3.pcx", Reader::Bitmap, 40, 40, Drawn::Masked},
    // group 6: the level's own pictures
    {"data/bg-r.jpg", Reader::Jpeg, 1024, 768, Drawn::Opaque},
    {"data/bg-c.jpg", Reader::Jpeg, 1024, 768, Drawn::Opaque},
    {"data/bg-t.jpg", Reader::Jpeg, 1024, 768, Drawn::Opaque},
    {"data/tile.bmp", Reader::Bitmap, 16, 16, Drawn::Opaque},
    {"data/tileset-r.pcx", Reader::Pcx, 40, 16, Drawn::Opaque},
    {"data/tileset-c.pcx", Reader::Pcx, 40, 16, Drawn::Opaque},
    {"data/tileset-t.pcx", Reader::Pcx, 40, 16, Drawn::Opaque},
    {"data/health.pcx", Reader::Pcx, 24, 24, Drawn::Masked},
    {"data/ending.bmp", Reader::Bitmap, 16, 16, Drawn::Opaque},
    {"data/spikes.bmp", Reader::Bitmap, 16, 16, Drawn::Opaque},
    {"data/invisible.bmp", Reader::Bitmap, 16, 16, Drawn::Opaque},
    {"data/die.pcx", Reader::Pcx, 16, 16, Drawn::Opaque},
    // group 7: the valkyrie
    {"data/valkerie/v_walk1.pcx", Reader::Bitmap, 48, 64, Drawn::Masked},
    {"data/valkerie/v_walk2.pcx", Reader::Bitmap, 48, 64, Drawn::Masked},
    {"data/valkerie/v_walk3.pcx", Reader::Bitmap, 48, 64, Drawn::Masked},
    {"data/valkerie/va_attack1.pcx", Reader::Bitmap, 48, 64, Drawn::Masked},
    {"data/valkerie/va_attack2.pcx", Reader::Bitmap, 48, 64, Drawn::Masked},
    {"data/valkerie/va_attack3.pcx", Reader::Bitmap, 48, 64, Drawn::Masked},
    // group 8: the oboeist
    {"data/oboist/o_attack1.pcx", Reader::Bitmap, 40, 64, Drawn::Masked},
    {"data/oboist/o_attack2.pcx", Reader::Bitmap, 40, 64, Drawn::Masked},
    {"data/oboist/o_attack3.pcx", Reader::Bitmap, 40, 64, Drawn::Masked},
    {"data/oboist/o_walk1.pcx", Reader::Bitmap, 40, 64, Drawn::Masked},
    {"data/oboist/o_walk2.pcx", Reader::Bitmap, 40, 64, Drawn::Masked},
    {"data/oboist/o_walk3.pcx", Reader::Bitmap, 40, 64, Drawn::Masked},
    // group 10: the sparkler's own picture
    {"data/sparkler.pcx", Reader::Pcx, 32, 48, Drawn::Masked},
    // group 11: the fish
    {"data/fish/fish01.pcx", Reader::Pcx, 48, 32, Drawn::Masked},
    {"data/fish/fish02.pcx", Reader::Pcx, 48, 32, Drawn::Masked},
    // group 12: the health monster
    {"data/monsterhealth/monster01.pcx", Reader::Pcx, 48, 40, Drawn::Masked},
    {"data/monsterhealth/monster02.pcx", Reader::Pcx, 48, 40, Drawn::Masked},
    {"data/monsterhealth/monster03.pcx", Reader::Pcx, 48, 40, Drawn::Masked},
    {"data/monsterhealth/monster04.pcx", Reader::Pcx, 48, 40, Drawn::Masked},
    // group 13: the disco ball and its explosion
    {"data/DiscoBall/disco_ball.pcx", Reader::Bitmap, 32, 32, Drawn::Masked},
    {"data/DiscoBall/disco_ball_explo1.pcx", Reader::Bitmap, 96, 96, Drawn::Masked},
    {"data/DiscoBall/disco_ball_explo2.pcx", Reader::Bitmap, 96, 96, Drawn::Masked},
    {"data/DiscoBall/disco_ball_explo3.pcx", Reader::Bitmap, 96, 96, Drawn::Masked},
    {"data/DiscoBall/disco_ball_explo4.pcx", Reader::Bitmap, 96, 96, Drawn::Masked},
    {"data/DiscoBall/disco_ball_explo5.pcx", Reader::Bitmap, 96, 96, Drawn::Masked},
    {"data/DiscoBall/disco_ball_explo6.pcx", Reader::Bitmap, 96, 96, Drawn::Masked},
    {"data/DiscoBall/disco_ball_explo7.pcx", Reader::Bitmap, 96, 96, Drawn::Masked},
    // group 14: the shot
    {"data/kill.pcx", Reader::Pcx, 16, 8, Drawn::Masked},
    // the screens
    {"data/titlescreen.jpg", Reader::Jpeg, 1024, 768, Drawn::Opaque},
    {"data/creds.jpg", Reader::Jpeg, 1024, 768, Drawn::Opaque},
    {"data/level-select.jpg", Reader::Jpeg, 1024, 768, Drawn::Opaque},
    {"data/victory.jpg", Reader::Jpeg, 1024, 768, Drawn::Opaque},
};

struct BitmapDeleter {
    void operator()(BITMAP* b) const
    {
        if (b)
            destroy_bitmap(b);
    }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

Bitmap loadPicture(const std::string& file, Reader reader)
{
    const std::string path = repoPath(file);
    switch (reader) {
    case Reader::Pcx:
        return Bitmap(load_pcx(path.c_str(), nullptr));
    case Reader::Bitmap:
        return Bitmap(load_bitmap(path.c_str(), nullptr));
    case Reader::Jpeg:
        return Bitmap(load_jpg(path.c_str(), nullptr));
    }
    return nullptr;
}

Bitmap loadNamed(const std::string& file)
{
    for (const Picture& p : kPictures)
        if (file == p.file)
            return loadPicture(p.file, p.reader);
    ADD_FAILURE() << file << " is not in the picture table";
    return nullptr;
}

int countMaskPixels(BITMAP* b, int x0, int y0, int x1, int y1)
{
    const int mask = bitmap_mask_color(b);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (getpixel(b, x, y) == mask)
                ++n;
    return n;
}

int countSolidPixels(BITMAP* b, int x0, int y0, int x1, int y1)
{
    return (x1 - x0) * (y1 - y0) - countMaskPixels(b, x0, y0, x1, y1);
}

int differingPixels(BITMAP* a, BITMAP* b)
{
    if (a->w != b->w || a->h != b->h)
        return a->w * a->h;
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                ++n;
    return n;
}

TEST(ContentPictures, EveryPictureLoadsInTheGamesColourDepthAtItsSize)
{
    for (const Picture& p : kPictures) {
        Bitmap b = loadPicture(p.file, p.reader);
        ASSERT_TRUE(b) << p.file << " does not load";
        EXPECT_EQ(bitmap_color_depth(b.get()), 16) << p.file;
        EXPECT_EQ(b->w, p.w) << p.file;
        EXPECT_EQ(b->h, p.h) << p.file;
    }
}

TEST(ContentPictures, SpritesHaveTransparentSurroundAndBlittedPicturesHaveNone)
{
    for (const Picture& p : kPictures) {
        Bitmap b = loadPicture(p.file, p.reader);
        ASSERT_TRUE(b) << p.file;
        const int area = b->w * b->h;
        const int masked = countMaskPixels(b.get(), 0, 0, b->w, b->h);
        if (p.drawn == Drawn::Opaque) {
            EXPECT_EQ(masked, 0) << p.file << " would show the mask colour";
        } else {
            // a figure with air around it: neither a blank nor a filled rectangle
            EXPECT_GT(masked, area / 10) << p.file;
            EXPECT_GT(area - masked, area / 20) << p.file;
        }
    }
}

TEST(ContentPictures, ActorsThatStandOnFloorsSpanAtLeastThreeColumns)
{
    // The tile collision lands only boxes at least 32 pixels wide.
    const char* walkers[] = {
        "data/player/herostand.pcx", "data/valkerie/v_walk1.pcx", "data/oboist/o_walk1.pcx",
        "data/spitfire/spitfire1.pcx", "data/sparkler.pcx", "data/monsterhealth/monster01.pcx",
    };
    for (const char* file : walkers) {
        Bitmap b = loadNamed(file);
        ASSERT_TRUE(b) << file;
        EXPECT_GE(b->w, 32) << file;
    }
    // The disco ball's box is half its first explosion frame and also lands.
    Bitmap burst = loadNamed("data/DiscoBall/disco_ball_explo1.pcx");
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->w / 2, 48);
    EXPECT_EQ(burst->h / 2, 48);
}

TEST(ContentPictures, FiguresStandOnTheBottomOfTheirBox)
{
    // An actor's y is its feet: a walker whose picture left empty rows at the
    // bottom would hover above the floor.
    const char* standing[] = {
        "data/player/herostand.pcx", "data/player/herorun1.pcx", "data/player/heroswingA1.pcx",
        "data/player/heroswingB1.pcx", "data/player/heroswingC1.pcx", "data/valkerie/v_walk1.pcx",
        "data/valkerie/va_attack1.pcx", "data/oboist/o_walk1.pcx", "data/oboist/o_attack1.pcx",
        "data/spitfire/spitfire1.pcx", "data/sparkler.pcx", "data/monsterhealth/monster01.pcx",
    };
    for (const char* file : standing) {
        Bitmap b = loadNamed(file);
        ASSERT_TRUE(b) << file;
        EXPECT_GT(countSolidPixels(b.get(), 0, b->h - 1, b->w, b->h), 0) << file;
    }
}

TEST(ContentPictures, StrikeFramesKeepTheBodyLeftAndReachForward)
{
    const struct {
        const char* prefix;
        int frames;
    } strikes[] = {{"data/player/heroswingA", 6}, {"data/player/heroswingB", 5},
                   {"data/player/heroswingC", 4}};
    for (const auto& s : strikes) {
        int longestReach = 0;
        for (int k = 1; k <= s.frames; ++k) {
            const std::string file = s.prefix + std::to_string(k) + ".pcx";
            Bitmap b = loadNamed(file);
            ASSERT_TRUE(b) << file;
            // the body fills the hero's 40-pixel box as in the stand frame
            EXPECT_GT(countSolidPixels(b.get(), 0, 0, 40, b->h), 500) << file;
            for (int x = b->w - 1; x >= 40; --x) {
                if (countSolidPixels(b.get(), x, 0, x + 1, b->h) > 0) {
                    longestReach = std::max(longestReach, x);
                    break;
                }
            }
        }
        // the blade reaches well past the box on the strike's longest frame
        EXPECT_GE(longestReach, 64) << s.prefix;
    }
}

TEST(ContentPictures, AnimationFramesDifferVisibly)
{
    const std::vector<std::vector<std::string>> cycles = {
        {"data/player/herorun1.pcx", "data/player/herorun2.pcx", "data/player/herorun3.pcx",
         "data/player/herorun4.pcx", "data/player/herorun5.pcx", "data/player/herorun6.pcx"},
        {"data/player/heroswingA1.pcx", "data/player/heroswingA2.pcx", "data/player/heroswingA3.pcx",
         "data/player/heroswingA4.pcx", "data/player/heroswingA5.pcx", "data/player/heroswingA6.pcx"},
        {"data/player/heroswingB1.pcx", "data/player/heroswingB2.pcx", "data/player/heroswingB3.pcx",
         "data/player/heroswingB4.pcx", "data/player/heroswingB5.pcx"},
        {"data/player/heroswingC1.pcx", "data/player/heroswingC2.pcx", "data/player/heroswingC3.pcx",
         "data/player/heroswingC4.pcx"},
        {"data/player/herojump1.pcx", "data/player/herojump2.pcx", "data/player/herostand.pcx"},
        {"data/valkerie/v_walk1.pcx", "data/valkerie/v_walk2.pcx", "data/valkerie/v_walk3.pcx"},
        {"data/valkerie/va_attack1.pcx", "data/valkerie/va_attack2.pcx", "data/valkerie/va_attack3.pcx"},
        {"data/oboist/o_walk1.pcx", "data/oboist/o_walk2.pcx", "data/oboist/o_walk3.pcx"},
        {"data/oboist/o_attack1.pcx", "data/oboist/o_attack2.pcx", "data/oboist/o_attack3.pcx"},
        {"data/spitfire/spitfire1.pcx", "data/spitfire/spitfire2.pcx", "data/spitfire/spitfire3.pcx"},
        {"data/fish/fish01.pcx", "data/fish/fish02.pcx"},
        {"data/monsterhealth/monster01.pcx", "data/monsterhealth/monster02.pcx",
         "data/monsterhealth/monster03.pcx", "data/monsterhealth/monster04.pcx"},
        {"data/DiscoBall/disco_ball_explo1.pcx", "data/DiscoBall/disco_ball_explo2.pcx",
         "data/DiscoBall/disco_ball_explo3.pcx", "data/DiscoBall/disco_ball_explo4.pcx",
         "data/DiscoBall/disco_ball_explo5.pcx", "data/DiscoBall/disco_ball_explo6.pcx",
         "data/DiscoBall/disco_ball_explo7.pcx"},
    };
    for (const auto& cycle : cycles) {
        std::vector<Bitmap> frames;
        for (const std::string& file : cycle) {
            frames.push_back(loadNamed(file));
            ASSERT_TRUE(frames.back()) << file;
        }
        // every frame against every other: at least 2% of the pixels change
        for (size_t i = 0; i < frames.size(); ++i)
            for (size_t j = i + 1; j < frames.size(); ++j) {
                const int area = frames[i]->w * frames[i]->h;
                EXPECT_GT(differingPixels(frames[i].get(), frames[j].get()), area / 50)
                    << cycle[i] << " vs " << cycle[j];
            }
    }
}

TEST(ContentPictures, DiscoBallSitsAtTheBottomLeftOfItsExplosion)
{
    // The explosion is drawn with its bottom-left corner at the ball's left
    // edge and feet, so the first phase must have the ball in that corner.
    Bitmap first = loadNamed("data/DiscoBall/disco_ball_explo1.pcx");
    ASSERT_TRUE(first);
    EXPECT_GT(countSolidPixels(first.get(), 0, 64, 32, 96), 32 * 32 / 2);
    EXPECT_LT(countSolidPixels(first.get(), 64, 0, 96, 32), 32 * 32 / 4);
}

// Piece k of a tile sheet is the 4x4 square at (4 * (k % 10), 4 * (k / 10)).
int pieceDifference(BITMAP* sheet, int a, int b)
{
    int n = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (getpixel(sheet, 4 * (a % 10) + x, 4 * (a / 10) + y)
                != getpixel(sheet, 4 * (b % 10) + x, 4 * (b / 10) + y))
                ++n;
    return n;
}

TEST(ContentPictures, TileSheetsDrawABorderWhereTheNeighbourIsNoTile)
{
    // Each edge and corner piece against the interior piece it replaces at the
    // same place of the cell: a border must show.
    const struct {
        int edge;
        int interior;
    } replacements[] = {
        {8, 1},   {18, 2},  {19, 31}, {9, 32},  {39, 10}, {29, 20}, {28, 13}, {38, 23},
        {7, 0},   {4, 0},   {5, 0},   {6, 0},   {17, 3},  {14, 3},  {15, 3},  {16, 3},
        {37, 30}, {34, 30}, {35, 30}, {36, 30}, {27, 33}, {24, 33}, {25, 33}, {26, 33},
    };
    for (const char* file : {"data/tileset-r.pcx", "data/tileset-c.pcx", "data/tileset-t.pcx"}) {
        Bitmap sheet = loadNamed(file);
        ASSERT_TRUE(sheet) << file;
        for (const auto& r : replacements)
            EXPECT_GT(pieceDifference(sheet.get(), r.edge, r.interior), 0)
                << file << " piece " << r.edge << " vs " << r.interior;
        // a top corner with only its side neighbour continues the top edge
        // (4 and 14 carry the same border rows as 8 and 18)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(getpixel(sheet.get(), 4 * 4 + x, 0), getpixel(sheet.get(), 4 * 8 + x, 0))
                << file << " column " << x;
    }
}

TEST(ContentPictures, TheThemesLookDifferent)
{
    const char* sheets[] = {"data/tileset-r.pcx", "data/tileset-c.pcx", "data/tileset-t.pcx"};
    const char* backgrounds[] = {"data/bg-r.jpg", "data/bg-c.jpg", "data/bg-t.jpg"};
    for (const char** group : {sheets, backgrounds}) {
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j) {
                Bitmap a = loadNamed(group[i]);
                Bitmap b = loadNamed(group[j]);
                ASSERT_TRUE(a && b);
                EXPECT_GT(differingPixels(a.get(), b.get()), a->w * a->h / 2)
                    << group[i] << " vs " << group[j];
            }
    }
}

} // namespace
