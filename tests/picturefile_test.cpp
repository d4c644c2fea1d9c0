// The guarded picture reader: our own pictures read exactly as the library's
// loaders read them, and damaged copies of them (cut, random bytes, a header
// claiming huge dimensions, and a few lies of each format's header) are
// refused before a loader sees them, with one line naming the file.
#include <allegro.h>
#include <gtest/gtest.h>
#include <jpgalleg.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/PictureFile.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/DamagedBytes.h"

namespace {

using Bytes = FileBytes;

Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

PictureReader readerOf(const std::string& file)
{
    const std::string extension = std::filesystem::path(file).extension();
    if (extension == ".jpg")
        return PictureReader::JPEG;
    if (extension == ".bmp")
        return PictureReader::BITMAP_BY_EXTENSION;
    return PictureReader::PCX;
}

std::vector<std::string> shippedPictures()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(repoPath("data"))) {
        const std::string extension = entry.path().extension();
        if (extension == ".pcx" || extension == ".bmp" || extension == ".jpg")
            files.push_back(entry.path());
    }
    return files;
}

BITMAP* loadUnguarded(const std::string& file, PictureReader reader)
{
    switch (reader) {
    case PictureReader::PCX:
        return load_pcx(file.c_str(), nullptr);
    case PictureReader::BITMAP_BY_EXTENSION:
        return load_bitmap(file.c_str(), nullptr);
    case PictureReader::JPEG:
        return load_jpg(file.c_str(), nullptr);
    }
    return nullptr;
}

bool samePixels(BITMAP* a, BITMAP* b)
{
    if (a->w != b->w || a->h != b->h || bitmap_color_depth(a) != bitmap_color_depth(b))
        return false;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

// --- Damage, as a disk, a transfer or a careless mod does it ---------------

Bytes cutInHalf(Bytes b)
{
    b.resize(b.size() / 2);
    return b;
}

// The header kept, everything after it random.
Bytes randomAfterHeader(Bytes b, size_t header, unsigned seed)
{
    const Bytes noise = randomBytes(b.size(), seed);
    for (size_t i = header; i < b.size(); ++i)
        b[i] = noise[i];
    return b;
}

// The JPEG frame header's offset (its height follows the precision byte).
size_t jpegFrameAt(const Bytes& b)
{
    for (size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2))
            return i + 4;
    return 0;
}

// A header claiming `w` x `h` pixels, the rest of the file as it was.
Bytes claimingSize(Bytes b, PictureFormat format, unsigned long w, unsigned long h)
{
    switch (format) {
    case PictureFormat::PCX:
        putU16le(b, 4, 0);
        putU16le(b, 6, 0);
        putU16le(b, 8, static_cast<unsigned>(w - 1));
        putU16le(b, 10, static_cast<unsigned>(h - 1));
        break;
    case PictureFormat::BMP:
        putU32le(b, 18, w);
        putU32le(b, 22, h);
        break;
    case PictureFormat::JPEG: {
        const size_t at = jpegFrameAt(b);
        b[at + 1] = h >> 8 & 0xFF;
        b[at + 2] = h & 0xFF;
        b[at + 3] = w >> 8 & 0xFF;
        b[at + 4] = w & 0xFF;
        break;
    }
    case PictureFormat::UNKNOWN:
        break;
    }
    return b;
}

class PictureFileTest : public ::testing::Test {
protected:
    ScopedTempCwd cwd;

    // Reads `bytes` written as `name` through the guard; what it wrote on
    // standard error in `errors`.
    BITMAP* readAs(const std::string& name, const Bytes& bytes, std::string& errors)
    {
        writeBytes(name, bytes);
        testing::internal::CaptureStderr();
        BITMAP* picture = readPicture(name, readerOf(name));
        errors = testing::internal::GetCapturedStderr();
        return picture;
    }

    void expectRefused(const std::string& name, const Bytes& bytes, const std::string& why)
    {
        std::string errors;
        BITMAP* picture = readAs(name, bytes, errors);
        EXPECT_EQ(picture, nullptr) << name << ": " << why;
        if (picture)
            destroy_bitmap(picture);
        EXPECT_EQ(errors.rfind(name + ": picture not read: ", 0), 0u) << errors;
        EXPECT_NE(errors.find(why), std::string::npos) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
    }
};

// Every picture we ship passes the guard, silently, and gives the very
// pixels the library's loader gives without it.
TEST_F(PictureFileTest, ShippedPicturesReadAsTheLoadersReadThem)
{
    const std::vector<std::string> files = shippedPictures();
    ASSERT_GE(files.size(), 71u) << "every picture under data/";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        testing::internal::CaptureStderr();
        BITMAP* guarded = readPicture(file, readerOf(file));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        BITMAP* plain = loadUnguarded(file, readerOf(file));
        ASSERT_NE(guarded, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_TRUE(samePixels(guarded, plain));
        destroy_bitmap(guarded);
        destroy_bitmap(plain);
    }
}

TEST_F(PictureFileTest, MissingFileIsMissingWithoutAWord)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(readPicture("no-such-picture.pcx", PictureReader::PCX), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// One damaged copy of one of our pictures of each format per row.
TEST_F(PictureFileTest, DamagedCopiesAreRefusedBeforeTheLoaderSeesThem)
{
    const Bytes pcx = fileBytes(repoPath("data/player/herostand.pcx"));
    const Bytes bmp = fileBytes(repoPath("data/spikes.bmp"));
    const Bytes jpg = fileBytes(repoPath("data/victory.jpg"));
    ASSERT_FALSE(pcx.empty() || bmp.empty() || jpg.empty());
    const std::string cut = "shorter than its header says";
    const std::string huge = "its header claims";
    const struct {
        const char* name;
        Bytes bytes;
        std::string why;
    } cases[] = {
        {"cut.pcx", cutInHalf(pcx), cut},
        {"cut.bmp", cutInHalf(bmp), cut},
        {"cut.jpg", cutInHalf(jpg), cut},
        {"header-only.pcx", Bytes(pcx.begin(), pcx.begin() + 128), cut},
        {"random.pcx", randomBytes(pcx.size(), 1), "not a PCX picture"},
        {"random.bmp", randomBytes(bmp.size(), 2), "not a BMP picture"},
        {"random.jpg", randomBytes(jpg.size(), 3), "not a JPEG picture"},
        {"empty.pcx", Bytes(), "shorter than a PCX header"},
        {"huge.pcx", claimingSize(pcx, PictureFormat::PCX, 65535, 65535), huge + " 65535 x 65535 pixels"},
        {"huge.bmp", claimingSize(bmp, PictureFormat::BMP, 100000, 16), huge + " 100000 x 16 pixels"},
        {"huge.jpg", claimingSize(jpg, PictureFormat::JPEG, 65535, 768), huge + " 65535 x 768 pixels"},
        {"just-over.jpg", claimingSize(jpg, PictureFormat::JPEG, 1024, 4097), huge + " 1024 x 4097 pixels"},
        {"no-height.jpg", claimingSize(jpg, PictureFormat::JPEG, 1024, 0), huge + " 1024 x 0 pixels"},
        // A width that wraps to a negative number of pixels.
        {"negative.bmp", claimingSize(bmp, PictureFormat::BMP, 0xFFFFFFF0ul, 16), huge + " -16 x 16 pixels"},
        // Lines stored top first: the library's loader reads none of them.
        {"top-first.bmp", claimingSize(bmp, PictureFormat::BMP, 16, 0xFFFFFFF0ul), huge + " 16 x -16 pixels"},
        // The bytes of another format under this one's name.
        {"really-a-bmp.pcx", bmp, "a BMP picture, read as PCX"},
    };
    for (const auto& c : cases)
        expectRefused(c.name, c.bytes, c.why);
}

// Lies of each header that are not about the size.
TEST_F(PictureFileTest, HeaderLiesAreRefused)
{
    const Bytes pcx = fileBytes(repoPath("data/player/herostand.pcx"));
    const Bytes bmp = fileBytes(repoPath("data/spikes.bmp"));
    const Bytes jpg = fileBytes(repoPath("data/victory.jpg"));

    Bytes fewBytesPerLine = pcx;
    putU16le(fewBytesPerLine, 66, 4); // 4 bytes a line for 40 pixels
    Bytes manyBytesPerLine = pcx;
    putU16le(manyBytesPerLine, 66, 65535);
    Bytes fivePlanes = pcx;
    fivePlanes[65] = 5;
    Bytes manyColours = bmp;
    putU32le(manyColours, 10, 54 + 4 * 4096); // 4096 colours before the lines
    Bytes linesInHeader = bmp;
    putU32le(linesInHeader, 10, 20);
    Bytes runLength = bmp;
    putU32le(runLength, 30, 1);
    Bytes infoSize = bmp;
    putU32le(infoSize, 14, 1000);
    Bytes noEnd = jpg;
    noEnd.resize(noEnd.size() - 2); // without its end marker
    Bytes fourComponents = jpg;
    fourComponents[jpegFrameAt(jpg) + 5] = 4;
    Bytes notJfif = jpg;
    notJfif[9] = '4'; // "JFI4"
    Bytes jfifVersion2 = jpg;
    jfifVersion2[11] = 2;
    Bytes withoutJfif(jpg.begin(), jpg.begin() + 2);
    withoutJfif.insert(withoutJfif.end(), jpg.begin() + 4 + (jpg[4] << 8 | jpg[5]), jpg.end());
    Bytes progressive = jpg;
    progressive[jpegFrameAt(jpg) - 3] = 0xC2;
    // Codes of all one bits in the middle of the data: no table has them.
    Bytes allOnes = jpg;
    for (size_t i = jpg.size() / 2; i < jpg.size() / 2 + 200; i += 2) {
        allOnes[i] = 0xFF;
        allOnes[i + 1] = 0x00;
    }

    const struct {
        const char* name;
        Bytes bytes;
        std::string why;
    } cases[] = {
        {"few-bytes-a-line.pcx", fewBytesPerLine, "4 bytes a line for 40 pixels"},
        {"many-bytes-a-line.pcx", manyBytesPerLine, "65535 bytes a line for 40 pixels"},
        {"five-planes.pcx", fivePlanes, "5 planes"},
        {"many-colours.bmp", manyColours, "4096 colours"},
        {"lines-in-header.bmp", linesInHeader, "lines inside the header"},
        {"run-length.bmp", runLength, "compression 1"},
        {"info-size.bmp", infoSize, "a BMP header of 1000 bytes"},
        {"no-end.jpg", noEnd, "shorter than its header says"},
        {"four-components.jpg", fourComponents, "4 colour components"},
        {"not-jfif.jpg", notJfif, "JFIF header is not one of version 1"},
        {"jfif-version-2.jpg", jfifVersion2, "JFIF header is not one of version 1"},
        {"without-jfif.jpg", withoutJfif, "without its JFIF header"},
        {"progressive.jpg", progressive, "a progressive JPEG picture"},
        {"all-ones.jpg", allOnes, "data is damaged or cut short"},
    };
    for (const auto& c : cases)
        expectRefused(c.name, c.bytes, c.why);
}

// Bytes past each header made random: the loader may read them (pixels of
// noise, within the header's size) or the guard refuses them; no crash.
TEST_F(PictureFileTest, RandomBytesAfterAGoodHeaderReadAsNoiseOrNothing)
{
    const struct {
        const char* source;
        const char* name;
        size_t header;
        int w, h;
    } cases[] = {
        {"data/player/herostand.pcx", "noise.pcx", 128, 40, 64},
        {"data/spikes.bmp", "noise.bmp", 54, 16, 16},
        {"data/victory.jpg", "noise.jpg", 600, 1024, 768},
    };
    for (const auto& c : cases) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            std::string errors;
            BITMAP* picture = readAs(c.name, randomAfterHeader(fileBytes(repoPath(c.source)), c.header, seed), errors);
            if (picture) {
                EXPECT_EQ(picture->w, c.w);
                EXPECT_EQ(picture->h, c.h);
                EXPECT_EQ(errors, "");
                destroy_bitmap(picture);
            } else {
                EXPECT_EQ(errors.rfind(std::string(c.name) + ": picture not read: ", 0), 0u) << errors;
            }
        }
    }
}

// The size limit itself: a picture of 4096 x 4096 pixels is read, one more
// pixel either way is not.
TEST_F(PictureFileTest, SizeLimitIsInclusive)
{
    Bytes bmp(54 + 4096 * 4096 * 3);
    bmp[0] = 'B';
    bmp[1] = 'M';
    putU32le(bmp, 2, static_cast<unsigned long>(bmp.size()));
    putU32le(bmp, 10, 54);
    putU32le(bmp, 14, 40);
    putU32le(bmp, 18, 4096);
    putU32le(bmp, 22, 4096);
    putU16le(bmp, 26, 1);
    putU16le(bmp, 28, 24);
    EXPECT_EQ(pictureFault(bmp.data(), bmp.size(), PictureFormat::BMP), "");
    putU32le(bmp, 18, 4097);
    EXPECT_NE(pictureFault(bmp.data(), bmp.size(), PictureFormat::BMP), "");
    putU32le(bmp, 18, 4096);
    putU32le(bmp, 22, 4097);
    EXPECT_NE(pictureFault(bmp.data(), bmp.size(), PictureFormat::BMP), "");
}

TEST_F(PictureFileTest, FormatByItsBytesAndByItsReader)
{
    const unsigned char pcx[] = {0x0A, 5, 1, 8};
    const unsigned char bmp[] = {'B', 'M', 0, 0};
    const unsigned char jpg[] = {0xFF, 0xD8, 0xFF, 0xE0};
    EXPECT_EQ(pictureFormatOf(pcx, sizeof pcx), PictureFormat::PCX);
    EXPECT_EQ(pictureFormatOf(bmp, sizeof bmp), PictureFormat::BMP);
    EXPECT_EQ(pictureFormatOf(jpg, sizeof jpg), PictureFormat::JPEG);
    EXPECT_EQ(pictureFormatOf(jpg, 2), PictureFormat::UNKNOWN);
    EXPECT_EQ(formatReadBy(PictureReader::BITMAP_BY_EXTENSION, "data/a.PCX"), PictureFormat::PCX);
    EXPECT_EQ(formatReadBy(PictureReader::BITMAP_BY_EXTENSION, "data/a.bmp"), PictureFormat::BMP);
    EXPECT_EQ(formatReadBy(PictureReader::BITMAP_BY_EXTENSION, "data/a.tga"), PictureFormat::UNKNOWN);
    EXPECT_EQ(formatReadBy(PictureReader::JPEG, "data/a.bmp"), PictureFormat::JPEG);
}

} // namespace
