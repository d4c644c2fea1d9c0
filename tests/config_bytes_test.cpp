// The bytes Allegro's configuration reader hangs on, and the mend of a
// damaged "settings.ini" before the start-up reads it.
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

TEST(ConfigBytesTest, OnlyLeadBytesLongerThanUtf8AllowsCount)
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(holdsBytesAllegroHangsOn(c.text), c.hangs) << c.text;
}

TEST(ConfigBytesTest, DamagedSettingsAreMendedAroundTheDamageAndRead)
{
    ScopedTempCwd cwd;
    const std::string damaged = "[audio]\nmaxvolumemusic = 99\ngarbage = " + HANGING +
                                "\n\n[controls]\njump = K\n";
    writeFile("settings.ini", damaged);
    ASSERT_TRUE(mendBytesAllegroHangsOn("settings.ini"));
    std::string expected = damaged;
    expected[expected.find('\xff')] = '?';
    EXPECT_EQ(readFile("settings.ini"), expected) << "only the bad byte changes";
    EXPECT_NE(access("settings.ini.new", F_OK), 0) << "no temporary file is left";

    set_config_file("settings.ini"); // would never return on the damaged file
    EXPECT_EQ(get_config_int("audio", "maxvolumemusic", -1), 99);
    EXPECT_STREQ(get_config_string("controls", "jump", ""), "K");
    set_config_file("");
}

TEST(ConfigBytesTest, CleanOrMissingSettingsAreLeftAlone)
{
    ScopedTempCwd cwd;
    EXPECT_TRUE(mendBytesAllegroHangsOn("settings.ini"));
    EXPECT_NE(access("settings.ini", F_OK), 0) << "a missing file is not made";
    const std::string clean = "[audio]\nname = caf\xc3\xa9\n";
    writeFile("settings.ini", clean);
    struct stat before{};
    ASSERT_EQ(stat("settings.ini", &before), 0);
    EXPECT_TRUE(mendBytesAllegroHangsOn("settings.ini"));
    struct stat after{};
    ASSERT_EQ(stat("settings.ini", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "a clean file is not rewritten";
    EXPECT_EQ(readFile("settings.ini"), clean);
}

} // namespace
