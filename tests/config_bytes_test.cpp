// The bytes Allegro's configuration reader hangs on or misreads, and the mend
// of a damaged "settings.ini" before the start-up reads it.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/ConfigBytes.h"
#include "tests/support/AllegroTestEnvironment.h"

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A lead byte that is never UTF-8, then seven continuation bytes: Allegro's
// reader, given this, never returns.
const std::string HANGING = "\xff\xa9\xa9\xa9\xa9\xa9\xa9\xa9";

TEST(ConfigBytesTest, OnlyNulAndLeadBytesLongerThanUtf8AllowsCount)
{
    const struct {
        std::string text;
        bool hangs;
    } cases[] = {
        {"", false},
        {"[audio]\nmaxvolumemusic = 127\n", false},
        {"name = caf\xc3\xa9 \xe2\x99\xab \xf0\x9f\x8e\xb8\n", false}, // UTF-8
        {"name = \xe9\xf7\xbf\xbf\xbf\x80\n", false},                  // Latin-1 and stray bytes Allegro reads
        {HANGING, true},
        {"a = \xfe\xa9\xa9\xa9\xa9\xa9\xa9\n", true},
        {"a = \xfd\x8c\x8b\x8d\x96\x88\n", true}, // found by the settings fuzz target
        {"a = \xf8", true},
        {std::string("a = b\0c\n", 8), true},
        {std::string("\0", 1), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holdsBytesAllegroMisreads(c.text), c.hangs) << c.text;
}

TEST(ConfigBytesTest, DamagedSettingsAreMendedAroundTheDamageAndRead)
{
    ScopedTempCwd cwd;
    const std::string damaged = "[audio]\nmaxvolumemusic = 99\ngarbage = " + HANGING +
                                "\n\n[controls]\njump = K\n";
    writeFile("settings.ini", damaged);
    ASSERT_TRUE(mendBytesAllegroMisreads("settings.ini"));
    std::string expected = damaged;
    expected[expected.find('\xff')] = '?';
    EXPECT_EQ(readFile("settings.ini"), expected) << "only the bad byte changes";
    EXPECT_NE(access("settings.ini.new", F_OK), 0) << "no temporary file is left";

    set_config_file("settings.ini"); // would never return on the damaged file
    EXPECT_EQ(get_config_int("audio", "maxvolumemusic", -1), 99);
    EXPECT_STREQ(get_config_string("controls", "jump", ""), "K");
    set_config_file("");
}

// Found by the settings fuzz target: with NUL bytes in it, the settings
// Allegro read from a file changed from one write to the next (and another
// such file left Allegro's memory damaged). Mended, the file reads the same
// after Allegro has written it back.
TEST(ConfigBytesTest, NulBytesAreMendedSoTheFileReadsTheSameAfterAWrite)
{
    ScopedTempCwd cwd;
    for (const char* fixture : {"nul-bytes.ini", "nul-in-section.ini"}) {
        const std::string damaged = readFile(repoPath(std::string("tests/fixtures/settings/") + fixture));
        ASSERT_NE(damaged.find('\0'), std::string::npos) << fixture;
        writeFile("settings.ini", damaged);
        ASSERT_TRUE(mendBytesAllegroMisreads("settings.ini")) << fixture;
        const std::string mended = readFile("settings.ini");
        EXPECT_EQ(mended.find('\0'), std::string::npos) << fixture;
        EXPECT_EQ(mended.size(), damaged.size()) << fixture << ": only the bad bytes change";

        auto readAll = [] {
            std::string values;
            set_config_file("settings.ini");
            for (const char* section : {"audio", "controls", "gamepad"})
                for (const char* key : {"maxvolumemusic", "jump", "strike", "sticks", "left", "lastUsed"})
                    values += std::string(section) + "." + key + "=" + get_config_string(section, key, "-") + "\n";
            set_config_file(""); // Allegro writes the file back
            return values;
        };
        const std::string first = readAll();
        EXPECT_EQ(readAll(), first) << fixture;
    }
}

TEST(ConfigBytesTest, CleanOrMissingSettingsAreLeftAlone)
{
    ScopedTempCwd cwd;
    EXPECT_TRUE(mendBytesAllegroMisreads("settings.ini"));
    EXPECT_NE(access("settings.ini", F_OK), 0) << "a missing file is not made";
    const std::string clean = "[audio]\nname = caf\xc3\xa9\n";
    writeFile("settings.ini", clean);
    struct stat before{};
    ASSERT_EQ(stat("settings.ini", &before), 0);
    EXPECT_TRUE(mendBytesAllegroMisreads("settings.ini"));
    struct stat after{};
    ASSERT_EQ(stat("settings.ini", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "a clean file is not rewritten";
    EXPECT_EQ(readFile("settings.ini"), clean);
}

} // namespace
