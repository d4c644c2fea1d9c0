/*
 * Checks the image pool by writing small pictures into a temporary working directory, loading
 * groups from there and comparing the names, sizes and pixels that come out. One table of group,
 * name and file drives both the writing and the checking, and the width of a written picture
 * identifies its file. The pool is a single global object, so the fixture releases it around each
 * test, and files have to be on disk before their group is loaded. The later tests cut tile sheets
 * into 4 x 4 pieces and compare what drawTile leaves on a bitmap with the sheet kept in memory.
 * One test links in the game's real data directory instead of writing pictures.
 */
#include <allegro.h>
#include <gtest/gtest.h>
#include <jpgalleg.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gfx/ImagePool.h"
#include "platform/ScreenBitmaps.h"
#include "tests/support/AllegroTestEnvironment.h"

namespace {

// Every named picture of every group, written out here from the game's list
// of sprites so that the pool's own table is checked against it.
struct Expected {
    // The number given to imagePool.load; several names share one group.
    int group;
    const char* name;
    // Relative to the working directory, which is what lets a test put its own file in the place
    // of the game's.
    const char* file;
};
// Two names may share a file, as "player" and "player_stand" do, or "basic enemy" and
// "spitfire_run0" across groups. Groups 0, 2, 3 and 4 have no rows, so they are expected to load
// no names. A picture added to the pool's table needs a row here too.
const Expected EXPECTED[] = {
    {1, "player", "data/player/herostand.pcx"},
    {1, "player_stand", "data/player/herostand.pcx"},
    {1, "player_run0", "data/player/herorun1.pcx"},
    {1, "player_run1", "data/player/herorun2.pcx"},
    {1, "player_run2", "data/player/herorun3.pcx"},
    {1, "player_run3", "data/player/herorun4.pcx"},
    {1, "player_run4", "data/player/herorun5.pcx"},
    {1, "player_run5", "data/player/herorun6.pcx"},
    {1, "player_attack1-0", "data/player/heroswingA1.pcx"},
    {1, "player_attack1-1", "data/player/heroswingA2.pcx"},
    {1, "player_attack1-2", "data/player/heroswingA3.pcx"},
    {1, "player_attack1-3", "data/player/heroswingA4.pcx"},
    {1, "player_attack1-4", "data/player/heroswingA5.pcx"},
    {1, "player_attack1-5", "data/player/heroswingA6.pcx"},
    {1, "player_attack2-0", "data/player/heroswingB1.pcx"},
    {1, "player_attack2-1", "data/player/heroswingB2.pcx"},
    {1, "player_attack2-2", "data/player/heroswingB3.pcx"},
    {1, "player_attack2-3", "data/player/heroswingB4.pcx"},
    {1, "player_attack2-4", "data/player/heroswingB5.pcx"},
    {1, "player_attack3-0", "data/player/heroswingC1.pcx"},
    {1, "player_attack3-1", "data/player/heroswingC2.pcx"},
    {1, "player_attack3-2", "data/player/heroswingC3.pcx"},
    {1, "player_attack3-3", "data/player/heroswingC4.pcx"},
    {1, "player_jump-up", "data/player/herojump1.pcx"},
    {1, "player_jump-down", "data/player/herojump2.pcx"},
    {5, "basic enemy", "data/spitfire/spitfire1.pcx"},
    {6, "bg-r", "data/bg-r.jpg"},
    {6, "bg-c", "data/bg-c.jpg"},
    {6, "bg-t", "data/bg-t.jpg"},
    {6, "tile", "data/tile.bmp"},
    {6, "medical", "data/health.pcx"},
    {6, "ending", "data/ending.bmp"},
    {6, "spikes", "data/spikes.bmp"},
    {6, "invisible", "data/invisible.bmp"},
    {6, "kill_block", "data/die.pcx"},
    {7, "valkyrie_run0", "data/valkerie/v_walk1.pcx"},
    {7, "valkyrie_run1", "data/valkerie/v_walk2.pcx"},
    {7, "valkyrie_run2", "data/valkerie/v_walk3.pcx"},
    {7, "valkyrie_attack0", "data/valkerie/va_attack1.pcx"},
    {7, "valkyrie_attack1", "data/valkerie/va_attack2.pcx"},
    {7, "valkyrie_attack2", "data/valkerie/va_attack3.pcx"},
    {8, "oboeist_attack0", "data/oboist/o_attack1.pcx"},
    {8, "oboeist_attack1", "data/oboist/o_attack2.pcx"},
    {8, "oboeist_attack2", "data/oboist/o_attack3.pcx"},
    {8, "oboeist_run0", "data/oboist/o_walk1.pcx"},
    {8, "oboeist_run1", "data/oboist/o_walk2.pcx"},
    {8, "oboeist_run2", "data/oboist/o_walk3.pcx"},
    {9, "spitfire_run0", "data/spitfire/spitfire1.pcx"},
    {9, "spitfire_run1", "data/spitfire/spitfire2.pcx"},
    {9, "spitfire_run2", "data/spitfire/spitfire3.pcx"},
    {10, "sparkler", "data/sparkler.pcx"},
    {11, "fish_run0", "data/fish/fish01.pcx"},
    {11, "fish_run1", "data/fish/fish02.pcx"},
    {12, "monsterhealth_run0", "data/monsterhealth/monster01.pcx"},
    {12, "monsterhealth_run1", "data/monsterhealth/monster02.pcx"},
    {12, "monsterhealth_run2", "data/monsterhealth/monster03.pcx"},
    {12, "monsterhealth_run3", "data/monsterhealth/monster04.pcx"},
    {13, "discoball", "data/DiscoBall/disco_ball.pcx"},
    {13, "discoball_attack0", "data/DiscoBall/disco_ball_explo1.pcx"},
    {13, "discoball_attack1", "data/DiscoBall/disco_ball_explo2.pcx"},
    {13, "discoball_attack2", "data/DiscoBall/disco_ball_explo3.pcx"},
    {13, "discoball_attack3", "data/DiscoBall/disco_ball_explo4.pcx"},
    {13, "discoball_attack4", "data/DiscoBall/disco_ball_explo5.pcx"},
    {13, "discoball_attack5", "data/DiscoBall/disco_ball_explo6.pcx"},
    {13, "discoball_attack6", "data/DiscoBall/disco_ball_explo7.pcx"},
    {14, "projectile", "data/kill.pcx"},
};
// The index is the theme number, so the order r, t, c matters: theme 1 is the "t" sheet.
const char* const TILE_SHEET_FILES[3] = {"data/tileset-r.pcx", "data/tileset-t.pcx", "data/tileset-c.pcx"};

bool endsWith(const std::string& s, const std::string& end)
{
    // The size test has to come first: the sizes are unsigned, so for a path shorter than the
    // ending the subtraction would wrap to a huge position and compare would throw.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Writes `bmp` in the format its extension names.
void savePicture(const std::string& path, BITMAP* bmp, const RGB* palette = nullptr)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    PALETTE pal;
    // Without a palette from the caller, the one currently set is handed to the writer.
    get_palette(pal);
    // Stays -1 for an extension that none of the branches knows, so the assertion below reports
    // it.
    int result = -1;
    if (endsWith(path, ".pcx"))
        result = save_pcx(path.c_str(), bmp, palette ? palette : pal);
    else if (endsWith(path, ".bmp"))
        result = save_bmp(path.c_str(), bmp, palette ? palette : pal);
    else if (endsWith(path, ".jpg"))
        result = save_jpg(path.c_str(), bmp, palette ? palette : pal);
    // A fatal assertion only leaves this helper; the calling test is marked as failed but goes on
    // running.
    ASSERT_EQ(result, 0) << "cannot write " << path;
}

// A plain picture whose width tells which file it came from.
void writeTaggedPicture(const std::string& path, int width)
{
    // Width is a tag that survives every format used here, including JPEG, whose compression may
    // alter the colours.
    BITMAP* bmp = create_bitmap(width, 10);
    clear_to_color(bmp, makecol(40, 200, 90));
    savePicture(path, bmp);
    destroy_bitmap(bmp);
}

// Gives every distinct file of the table its own width, 20, 21, ...
std::map<std::string, int> writeAllGroupPictures()
{
    std::map<std::string, int> widthOfFile;
    for (const Expected& e : EXPECTED) {
        // A shared file is written once, so all names that point to it expect the same width.
        if (widthOfFile.count(e.file))
            continue;
        // Taken before the new entry is inserted: the first file gets 20, the second 21, and the
        // 64 distinct files end at 83.
        const int width = 20 + static_cast<int>(widthOfFile.size());
        widthOfFile[e.file] = width;
        writeTaggedPicture(e.file, width);
    }
    return widthOfFile;
}

std::set<std::string> namesOfGroup(int group)
{
    // Empty for a group without rows, which is what such a group is compared with.
    std::set<std::string> names;
    for (const Expected& e : EXPECTED) {
        if (e.group == group)
            names.insert(e.name);
    }
    return names;
}

std::set<std::string> loadedNames()
{
    // Counts a name as soon as it has an entry, even when the bitmap behind it is null.
    std::set<std::string> names;
    for (const auto& entry : imagePool.images)
        names.insert(entry.first);
    return names;
}

// A 40 x 16 sheet whose every pixel has its own colour (never the mask
// colour: blue is `blue`, not 255), except a few see-through pixels.
BITMAP* makeTileSheet(int blue)
{
    // Room for 40 pieces of 4 x 4, ten across and four down; piece k starts at x = 4 (k % 10), y =
    // 4 (k / 10).
    BITMAP* sheet = create_bitmap(40, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 40; ++x)
            putpixel(sheet, x, y, makecol(x * 6, y * 16, blue));
    }
    // The three see-through pixels fall in pieces 0, 3 and 39, for example x = 14, y = 2 in column
    // 3 of row 0.
    putpixel(sheet, 1, 1, bitmap_mask_color(sheet));
    putpixel(sheet, 14, 2, bitmap_mask_color(sheet));
    putpixel(sheet, 39, 15, bitmap_mask_color(sheet));
    return sheet;
}

class ImagePoolTest : public ::testing::Test {
protected:
    // Released before the test as well as after it, because the pool is global and may still hold
    // pictures that other code loaded.
    void SetUp() override { imagePool.release(); }
    void TearDown() override { imagePool.release(); }
};

TEST_F(ImagePoolTest, EveryGroupLoadsItsNamesFromItsFiles)
{
    ScopedTempCwd cwd;
    const std::map<std::string, int> widthOfFile = writeAllGroupPictures();
    for (int group = 0; group < IMAGE_GROUP_COUNT; ++group) {
        // Emptied before each group so that the names found belong to this group alone.
        imagePool.release();
        EXPECT_TRUE(imagePool.load(group)) << "group " << group;
        EXPECT_EQ(loadedNames(), namesOfGroup(group)) << "group " << group;
    }
    imagePool.release();
    // The second pass loads all groups together, so that a name taken from the wrong file shows up
    // as a wrong width.
    for (int group = 0; group < IMAGE_GROUP_COUNT; ++group)
        imagePool.load(group);
    for (const Expected& e : EXPECTED) {
        BITMAP* bmp = imagePool.getImage(e.name);
        ASSERT_NE(bmp, MISSING_BMP) << e.name;
        EXPECT_EQ(bmp->w, widthOfFile.at(e.file)) << e.name << " should come from " << e.file;
        EXPECT_EQ(bitmap_color_depth(bmp), 16) << e.name;
    }
}

TEST_F(ImagePoolTest, PalettePicturesAreConvertedToTheScreenDepth)
{
    ScopedTempCwd cwd;
    PALETTE pal;
    for (int i = 0; i < PAL_SIZE; ++i)
        pal[i] = RGB{0, 0, 0, 0};
    // Allegro palette components run from 0 to 63, so 63 is full strength and should come out as
    // 255 after conversion.
    pal[1] = RGB{63, 0, 0, 0};
    pal[2] = RGB{0, 0, 63, 0};
    BITMAP* indexed = create_bitmap_ex(8, 8, 8);
    // On an 8-bit bitmap the colour is a palette index: the picture is entry 1, red, with a single
    // pixel of entry 2, blue.
    clear_to_color(indexed, 1);
    putpixel(indexed, 3, 4, 2);
    savePicture("data/kill.pcx", indexed, pal);
    savePicture("data/spitfire/spitfire1.pcx", indexed, pal);
    destroy_bitmap(indexed);

    imagePool.load(14); // PCX reader
    imagePool.load(5);  // reader by extension
    for (const char* name : {"projectile", "basic enemy"}) {
        BITMAP* bmp = imagePool.getImage(name);
        ASSERT_NE(bmp, MISSING_BMP) << name;
        EXPECT_EQ(bitmap_color_depth(bmp), 16) << name;
        EXPECT_EQ(getpixel(bmp, 0, 0), makecol(255, 0, 0)) << name;
        EXPECT_EQ(getpixel(bmp, 3, 4), makecol(0, 0, 255)) << name;
    }
}

TEST_F(ImagePoolTest, SecondLoadOfAGroupReturnsFalseAndLoadsNothing)
{
    ScopedTempCwd cwd;
    writeAllGroupPictures();
    ASSERT_TRUE(imagePool.load(7));
    // Copies the map with its pointers, so the comparison below notices a bitmap that was loaded
    // again even if it looks the same.
    const std::map<std::string, BITMAP*> first = imagePool.images;
    ASSERT_NE(imagePool.getImage("valkyrie_run0"), MISSING_BMP);
    // Tagged widths end at 83, so a width of 99 could only come from reading the changed file.
    writeTaggedPicture("data/valkerie/v_walk1.pcx", 99);

    EXPECT_FALSE(imagePool.load(7));
    EXPECT_EQ(imagePool.images, first);
    EXPECT_EQ(imagePool.getImage("valkyrie_run0")->w, first.at("valkyrie_run0")->w);
    EXPECT_EQ(imagePool.groupLoaded[7], 1);
}

TEST_F(ImagePoolTest, MissingFilesAndUnknownNamesGiveTheFallback)
{
    ScopedTempCwd cwd; // no data directory at all
    EXPECT_EQ(imagePool.getImage("player"), MISSING_BMP);
    // The result tells that the group had not been loaded before, not that its files were found;
    // it is true here with no file at all.
    EXPECT_TRUE(imagePool.load(1));
    EXPECT_EQ(loadedNames(), namesOfGroup(1)); // stored, as null entries
    for (const auto& entry : imagePool.images)
        EXPECT_EQ(entry.second, nullptr) << entry.first;
    // The name has an entry by now, but a null one, and getImage answers with the fallback just as
    // it does for an unknown name.
    EXPECT_EQ(imagePool.getImage("player_run3"), MISSING_BMP);
    EXPECT_EQ(imagePool.getImage("no such picture"), MISSING_BMP);
    EXPECT_EQ(imagePool.getImage(""), MISSING_BMP);
}

TEST_F(ImagePoolTest, SparklerIsTheFallbackWhenItsPictureIsAbsent)
{
    ScopedTempCwd cwd;
    EXPECT_TRUE(imagePool.load(10));
    EXPECT_EQ(imagePool.getImage("sparkler"), MISSING_BMP);
}

TEST_F(ImagePoolTest, SparklerUsesItsPictureWhenPresent)
{
    ScopedTempCwd cwd;
    writeTaggedPicture("data/sparkler.pcx", 33);
    // A file on disk is not enough: getImage does not load the group by itself.
    EXPECT_EQ(imagePool.getImage("sparkler"), MISSING_BMP); // not loaded yet
    EXPECT_TRUE(imagePool.load(10));
    ASSERT_NE(imagePool.getImage("sparkler"), MISSING_BMP);
    EXPECT_EQ(imagePool.getImage("sparkler")->w, 33);
}

TEST_F(ImagePoolTest, GroupNumbersOutsideTheTableLoadNothing)
{
    ScopedTempCwd cwd;
    writeAllGroupPictures();
    // The table holds groups 0 to 14, so -1 and 15 are the nearest numbers outside it.
    for (int group : {-1, 15, 1000}) {
        EXPECT_FALSE(imagePool.load(group)) << group;
        EXPECT_TRUE(imagePool.images.empty()) << group;
    }
}

TEST_F(ImagePoolTest, ReleaseFreesEverythingAndAllowsReloading)
{
    ScopedTempCwd cwd;
    writeAllGroupPictures();
    BITMAP* sheet = makeTileSheet(100);
    // The picture table has no tile sheets, so one is written separately for group 6 to cut.
    savePicture("data/tileset-r.pcx", sheet);
    destroy_bitmap(sheet);
    ASSERT_TRUE(imagePool.load(1));
    ASSERT_TRUE(imagePool.load(6));
    ASSERT_NE(imagePool.getImage("player"), MISSING_BMP);
    ASSERT_NE(imagePool.tilePieces[0][0], nullptr);

    imagePool.release();
    EXPECT_TRUE(imagePool.images.empty());
    EXPECT_EQ(imagePool.getImage("player"), MISSING_BMP);
    // These marks have to be cleared with the pictures, or the load further down would return
    // false and leave the pool empty.
    for (int group = 0; group < IMAGE_GROUP_COUNT; ++group)
        EXPECT_EQ(imagePool.groupLoaded[group], 0) << group;
    // The piece pointers must be null again and not merely freed, since release may run twice and
    // drawTile skips pieces that are missing.
    for (int k = 0; k < TILE_PIECE_COUNT; ++k) {
        for (int theme = 0; theme < TILE_THEME_COUNT; ++theme)
            EXPECT_EQ(imagePool.tilePieces[k][theme], nullptr) << k << " " << theme;
    }

    EXPECT_TRUE(imagePool.load(1));
    EXPECT_NE(imagePool.getImage("player"), MISSING_BMP);
    imagePool.release();
    imagePool.release(); // twice in a row is harmless
    EXPECT_EQ(imagePool.getImage("player"), MISSING_BMP);
}

// The game's own pictures: every name of every group resolves, and every
// theme's tile sheet gives pieces that are not all see-through.
TEST_F(ImagePoolTest, GameDataProvidesEveryPicture)
{
    ASSERT_TRUE(std::filesystem::exists(repoPath("data"))) << "run from the repository root";
    ScopedTempCwd cwd;
    // The pool opens paths relative to the working directory, so the link makes "data/..." lead to
    // the game's own files from inside the temporary directory.
    std::filesystem::create_directory_symlink(repoPath("data"), "data");
    for (int group = 0; group < IMAGE_GROUP_COUNT; ++group)
        imagePool.load(group);
    for (const Expected& e : EXPECTED)
        EXPECT_NE(imagePool.getImage(e.name), MISSING_BMP) << e.name << " from " << e.file;
    for (int theme = 0; theme < TILE_THEME_COUNT; ++theme) {
        // A missing sheet also gives pieces that are not null, so only counting opaque pixels
        // proves that a sheet was really read.
        int opaque = 0;
        for (int k = 0; k < TILE_PIECE_COUNT; ++k) {
            BITMAP* piece = imagePool.tilePieces[k][theme];
            ASSERT_NE(piece, nullptr);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x)
                    opaque += getpixel(piece, x, y) != bitmap_mask_color(piece);
            }
        }
        EXPECT_GT(opaque, 0) << "theme " << theme;
    }
}

class ImagePoolTileTest : public ImagePoolTest {
protected:
    // The sheets stay in memory as the reference to compare with; an entry is null until
    // writeSheets fills it, and TearDown frees those that were made.
    BITMAP* sheets[3] = {}; // by theme
    BITMAP* dest = nullptr;
    int background = 0;

    void writeSheets(bool withTrance)
    {
        // A different blue for each theme, so that pieces taken from the wrong sheet do not match.
        const int blues[3] = {100, 140, 180};
        for (int theme = 0; theme < 3; ++theme) {
            sheets[theme] = makeTileSheet(blues[theme]);
            // Without the flag, sheet 1 is still built in memory and only its file is left out.
            if (theme != 1 || withTrance)
                savePicture(TILE_SHEET_FILES[theme], sheets[theme]);
        }
    }
    void SetUp() override
    {
        ImagePoolTest::SetUp();
        dest = create_bitmap(64, 64);
        // Its blue of 30 is far from the sheets' 100 to 180, so an untouched pixel cannot be taken
        // for a drawn one.
        background = makecol(10, 20, 30);
        clear_to_color(dest, background);
    }
    void TearDown() override
    {
        for (BITMAP* sheet : sheets) {
            if (sheet)
                destroy_bitmap(sheet);
        }
        destroy_bitmap(dest);
        ImagePoolTest::TearDown();
    }
    // What drawTile should leave at dest (x0 + dx, y0 + dy) for `pieces`.
    int expectedPixel(const int* pieces, int theme, int dx, int dy)
    {
        // A cell is four pieces by four, listed row by row: dx = 5, dy = 9 falls in entry 2 * 4 +
        // 1 = 9.
        const int k = pieces[(dy / 4) * 4 + dx / 4];
        // Finds the same pixel on the sheet. If that entry is piece 21, the position is x = 4 * 1
        // + 1 = 5 and y = 4 * 2 + 1 = 9.
        const int c = getpixel(sheets[theme], 4 * (k % 10) + dx % 4, 4 * (k / 10) + dy % 4);
        return c == bitmap_mask_color(sheets[theme]) ? background : c;
    }
};

TEST_F(ImagePoolTileTest, InteriorPatternDrawsTheSheetsTopLeftSquare)
{
    ScopedTempCwd cwd;
    writeSheets(true);
    ASSERT_TRUE(imagePool.load(6));
    // These numbers follow the sheet's rows of ten, so together they rebuild its left 16 x 16
    // square and can be checked against it without expectedPixel.
    int pieces[16] = {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};
    for (int theme = 0; theme < 3; ++theme) {
        // See-through pixels keep whatever lies under them, so the previous theme has to be wiped
        // first.
        clear_to_color(dest, background);
        imagePool.drawTile(dest, pieces, theme, 8, 24);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int sheetPixel = getpixel(sheets[theme], x, y);
                const int want = sheetPixel == bitmap_mask_color(dest) ? background : sheetPixel;
                ASSERT_EQ(getpixel(dest, 8 + x, 24 + y), want) << "theme " << theme << " at " << x << "," << y;
            }
        }
        // Nothing outside the cell.
        EXPECT_EQ(getpixel(dest, 7, 24), background);
        EXPECT_EQ(getpixel(dest, 24, 24), background);
        EXPECT_EQ(getpixel(dest, 8, 23), background);
        EXPECT_EQ(getpixel(dest, 8, 40), background);
    }
}

TEST_F(ImagePoolTileTest, PiecesAreCutRowByRowAndPlacedInRowOrder)
{
    ScopedTempCwd cwd;
    writeSheets(true);
    ASSERT_TRUE(imagePool.load(6));
    // The first pattern runs backwards through the sheet and the second jumps between rows and
    // repeats piece 0, so swapping rows with columns in the cutting or the placing would show.
    int patterns[][16] = {
        {39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24},
        {9, 19, 29, 39, 4, 14, 24, 34, 0, 0, 0, 0, 17, 5, 36, 8},
    };
    for (int* pieces : patterns) {
        for (int theme = 0; theme < 3; ++theme) {
            clear_to_color(dest, background);
            imagePool.drawTile(dest, pieces, theme, 0, 0);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x)
                    ASSERT_EQ(getpixel(dest, x, y), expectedPixel(pieces, theme, x, y))
                        << "theme " << theme << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ImagePoolTileTest, MissingSheetGivesBlankSeeThroughPieces)
{
    ScopedTempCwd cwd;
    writeSheets(false); // no trance sheet
    ASSERT_TRUE(imagePool.load(6));
    for (int k = 0; k < TILE_PIECE_COUNT; ++k) {
        // A missing file still gives real 4 x 4 bitmaps filled with the mask colour, and the other
        // two themes are not affected.
        BITMAP* piece = imagePool.tilePieces[k][1];
        ASSERT_NE(piece, nullptr) << k;
        ASSERT_EQ(piece->w, 4);
        ASSERT_EQ(piece->h, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(getpixel(piece, x, y), bitmap_mask_color(piece)) << k;
        }
        EXPECT_NE(imagePool.tilePieces[k][0], nullptr);
        EXPECT_NE(imagePool.tilePieces[k][2], nullptr);
    }
    int pieces[16] = {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};
    imagePool.drawTile(dest, pieces, 1, 0, 0);
    // Looks at the whole bitmap, not just the cell, as nothing at all may have been drawn.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(getpixel(dest, x, y), background) << x << "," << y;
    }
}

TEST_F(ImagePoolTileTest, SmallSheetLeavesTheMissingPiecesBlank)
{
    ScopedTempCwd cwd;
    BITMAP* small = makeTileSheet(100);
    BITMAP* part = create_bitmap(20, 8); // pieces 0-4 and 10-14 only
    blit(small, part, 0, 0, 0, 0, 20, 8);
    savePicture("data/tileset-r.pcx", part);
    ASSERT_TRUE(imagePool.load(6));
    for (int k = 0; k < TILE_PIECE_COUNT; ++k) {
        // The cut sheet holds five columns and two rows: piece 12 is in it, while 5 lies past its
        // right edge and 20 below it.
        const bool inSheet = k % 10 < 5 && k / 10 < 2;
        BITMAP* piece = imagePool.tilePieces[k][0];
        ASSERT_NE(piece, nullptr);
        // Pixel (2, 3) is not see-through in any piece of the full sheet, so the mask colour here
        // can only mean a blank piece. For piece 12 it is x = 10, y = 7 on the sheet.
        const int want = inSheet ? getpixel(small, 4 * (k % 10) + 2, 4 * (k / 10) + 3) : bitmap_mask_color(piece);
        EXPECT_EQ(getpixel(piece, 2, 3), want) << "piece " << k;
    }
    destroy_bitmap(part);
    destroy_bitmap(small);
}

TEST_F(ImagePoolTileTest, DrawTileSkipsMissingPiecesAndBadNumbers)
{
    ScopedTempCwd cwd;
    int pieces[16] = {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};
    imagePool.drawTile(dest, pieces, 0, 0, 0); // group 6 not loaded
    // Point (5, 5) belongs to piece 11 and is opaque on the sheet, so it would change if anything
    // were drawn.
    EXPECT_EQ(getpixel(dest, 5, 5), background);

    writeSheets(true);
    ASSERT_TRUE(imagePool.load(6));
    // Only themes 0 to 2 exist; a number on either side of them draws nothing.
    imagePool.drawTile(dest, pieces, 3, 0, 0);
    imagePool.drawTile(dest, pieces, -1, 0, 0);
    EXPECT_EQ(getpixel(dest, 5, 5), background);
    // Bad numbers are skipped one at a time: the first three entries leave their squares
    // untouched, and piece 3 after them is still drawn at x = 12.
    int bad[16] = {40, -1, 1000, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};
    imagePool.drawTile(dest, bad, 0, 0, 0);
    EXPECT_EQ(getpixel(dest, 0, 0), background);  // piece 40 skipped
    EXPECT_EQ(getpixel(dest, 4, 0), background);  // piece -1 skipped
    EXPECT_EQ(getpixel(dest, 12, 0), expectedPixel(bad, 0, 12, 0));
}

} // namespace
