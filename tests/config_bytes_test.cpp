// The bytes Allegro's configuration reader hangs on or misreads, and the mend
// of a damaged "settings.ini" before the start-up reads it.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "audio/sound.h"
#include "platform/ConfigBytes.h"
#include "platform/Controls.h"
#include "platform/Gamepad.h"
#include "platform/SettingsFile.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/FileText.h"

namespace {

// A lead byte that is never UTF-8, then seven continuation bytes: Allegro's
// reader, given this, never returns.
const std::string HANGING = "\xff\xa9\xa9\xa9\xa9\xa9\xa9\xa9";

// A line of `bytes` bytes: "a = ", a few x's, and then `fill` over and
// over, so that the line ends with a whole `fill`.
std::string lineOf(size_t bytes, const std::string& fill)
{
    const size_t fills = (bytes - 4) / fill.size();
    return "a = " + std::string(bytes - 4 - fills * fill.size(), 'x') + [&] {
        std::string all;
        for (size_t i = 0; i < fills; ++i)
            all += fill;
        return all;
    }();
}

const std::string EURO = "\xe2\x82\xac";

TEST(ConfigBytesTest, NulLeadBytesLongerThanUtf8AndLongLinesBeyondAsciiCount)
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
        // Allegro overruns its memory on a line that long holding a character
        // of several bytes; plain ASCII lines of any length are safe.
        {lineOf(LONG_LINE_BYTES - 1, EURO) + "\n", false},
        {lineOf(LONG_LINE_BYTES, EURO) + "\n", true},
        {lineOf(LONG_LINE_BYTES - 1, "a") + EURO + "\n", true},
        {lineOf(5000, "_") + "\nname = caf\xc3\xa9\n", false},
        {"name = caf\xc3\xa9\n" + lineOf(5000, "_"), false},
        // A sequence cut short by its line's end joins the next line to it.
        {"a = caf\xc3\nb = 1\n", true},
        {"a = \xe2\x82\nb = 1\n", true},
        {"a = \xe2\x82\xac\nb = 1\n", false},
        {"a = \xf0\x9f\x8e", true}, // at the end of the file
        {"a = \xe2T\x17\n", false}, // broken, but within its line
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
    ASSERT_TRUE(mendBytesAllegroMisreads("settings.ini", SETTINGS_MAX_BYTES));
    std::string expected = damaged;
    expected[expected.find('\xff')] = '?';
    EXPECT_EQ(readFile("settings.ini"), expected) << "only the bad byte changes";
    EXPECT_NE(access("settings.ini.new", F_OK), 0) << "no temporary file is left";

    set_config_file("settings.ini"); // would never return on the damaged file
    EXPECT_EQ(get_config_int("audio", "maxvolumemusic", -1), 99);
    EXPECT_STREQ(get_config_string("controls", "jump", ""), "K");
    set_config_file("");
}

TEST(ConfigBytesTest, OnlyLongLinesLoseTheirBytesBeyondAscii)
{
    const std::string shortLine = "short = caf\xc3\xa9\n";
    const std::string longLine = lineOf(300, EURO);
    std::string text = shortLine + longLine + "\n" + shortLine;
    ASSERT_TRUE(replaceBytesAllegroMisreads(text));
    std::string mendedLong = longLine;
    for (char& byte : mendedLong)
        if (static_cast<unsigned char>(byte) >= 0x80)
            byte = '?';
    EXPECT_EQ(text, shortLine + mendedLong + "\n" + shortLine);
    EXPECT_FALSE(holdsBytesAllegroMisreads(text));
}

// Long lines of characters of two, three and four bytes (and of the
// four-byte sequences beyond Unicode that the fuzz target found) across the
// lengths where Allegro's reader overruns its memory, as keys, values,
// comments and section names, mended and then read by Allegro: the key beside
// them reads as written. The config_bytes_valgrind test runs this case under
// valgrind, which reports any byte Allegro writes outside its memory.
TEST(ConfigBytesTest, MendedLongLinesAreSafeForAllegro)
{
    // Found by the settings fuzz target: a line ending in a cut sequence,
    // which Allegro joins to the next into 256 bytes.
    for (const char* fixture : {"joined-lines.ini", "long-line.ini"}) {
        std::string text = readFile(repoPath(std::string("tests/fixtures/settings/") + fixture));
        ASSERT_TRUE(replaceBytesAllegroMisreads(text)) << fixture;
        ScopedTempCwd cwd;
        EXPECT_FALSE(holdsBytesAllegroMisreads(text)) << fixture;
        writeFile("settings.ini", text);
        set_config_file("settings.ini");
        set_config_file("");
    }
    ScopedTempCwd cwd;
    for (const std::string& character : {std::string("\xc3\xa9"), EURO, std::string("\xf0\x9f\x8e\xb8"),
                                         std::string("\xf7\xa4\x81\x98")})
        for (int count = 60; count <= 180; ++count) {
            std::string body;
            for (int i = 0; i < count; ++i)
                body += character;
            for (const std::string& line : {body + " = 1", "note = " + body, "#" + body, "[" + body + "]"}) {
                std::string text = "[controls]\njump = 3\n" + line + "\n";
                replaceBytesAllegroMisreads(text);
                writeFile("settings.ini", text);
                set_config_file("settings.ini");
                ASSERT_EQ(get_config_int("controls", "jump", 0), 3) << count << " characters " << line.substr(0, 8);
                set_config_file("");
            }
        }
}

TEST(ConfigBytesTest, SectionLinesAreMendedToReadAlikeAfterEachWrite)
{
    const struct {
        std::string text, cut;
    } cases[] = {
        {"[audio]\nx = 1\n", "[audio]\nx = 1\n"},
        {"[audio]= ESC]= ESC\nx = 1\n", "[audio]\nx = 1\n"},
        {"  [gamepad]jump\r\n", "  [gamepad]\r\n"},
        {"[controls]  \t\r\n", "[controls]  \t\r\n"}, // blanks after the bracket stay
        {"[no bracket\nx = [a]b\n", "[no bracket\nx = [a]b\n"},
        {"[a=b\nx = 1\n", "#[a=b\nx = 1\n"}, // '=' and no bracket on its line
        {"[a]b", "[a]"},
        {"[audi o=]ESC]= ESC\n", "#[audi o=]\n"}, // found by the settings fuzz target
        {"  [x=1]\n", "  #[x=1]\n"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(mendSectionLines(text), c.text != c.cut) << c.text;
        EXPECT_EQ(text, c.cut) << c.text;
    }
}

// Found by the settings fuzz target: files with NUL bytes and section lines
// with text after their bracket, whose settings Allegro read differently
// from one write to the next (its writer spliced key names into the section
// line), and long lines of characters beyond ASCII, which Allegro's reader
// overruns. Mended, each reads the same after every write.
TEST(ConfigBytesTest, DamagedSettingsAreMendedSoTheyReadTheSameAfterEachWrite)
{
    ScopedTempCwd cwd;
    for (const char* fixture : {"nul-bytes.ini", "nul-in-section.ini", "section-tail.ini", "section-equals.ini",
                                "long-line.ini"}) {
        const std::string damaged = readFile(repoPath(std::string("tests/fixtures/settings/") + fixture));
        writeFile("settings.ini", damaged);
        ASSERT_TRUE(mendBytesAllegroMisreads("settings.ini", SETTINGS_MAX_BYTES)) << fixture;
        EXPECT_EQ(readFile("settings.ini").find('\0'), std::string::npos) << fixture;

        auto readAll = [] {
            set_config_file("settings.ini");
            controls.readSettings();
            gamepad.readSettings();
            std::string values;
            for (const auto& keys : controls.keys)
                for (int scancode : keys)
                    values += std::to_string(scancode) + " ";
            for (int button : gamepad.buttons)
                values += std::to_string(button) + " ";
            set_config_file(""); // Allegro writes the file back, defaults included
            return values;
        };
        const std::string first = readAll();
        for (int write = 1; write <= 3; ++write)
            EXPECT_EQ(readAll(), first) << fixture << " after write " << write;
    }
}

TEST(ConfigBytesTest, CleanOrMissingSettingsAreLeftAlone)
{
    ScopedTempCwd cwd;
    EXPECT_TRUE(mendBytesAllegroMisreads("settings.ini", SETTINGS_MAX_BYTES));
    EXPECT_NE(access("settings.ini", F_OK), 0) << "a missing file is not made";
    const std::string clean = "[audio]\nname = caf\xc3\xa9\n";
    writeFile("settings.ini", clean);
    struct stat before{};
    ASSERT_EQ(stat("settings.ini", &before), 0);
    EXPECT_TRUE(mendBytesAllegroMisreads("settings.ini", SETTINGS_MAX_BYTES));
    struct stat after{};
    ASSERT_EQ(stat("settings.ini", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "a clean file is not rewritten";
    EXPECT_EQ(readFile("settings.ini"), clean);
}

// What one start of the game does with "settings.ini": reads the volumes,
// the keys and the gamepad's buttons, and writes the file back whole, the
// defaults of missing names included.
std::string startOnce()
{
    useSettings();
    sound.readVolumes();
    controls.readSettings();
    gamepad.readSettings();
    writeSettingsNow();
    return readFile(SETTINGS_FILE);
}

// Found by the settings fuzz target: files that grew at every start, a block
// of defaults added each time where Allegro's reader never finds it (the
// section they belong to held no key, only another section line or a
// comment below it, and Allegro's writer put them at the end of the file).
// From the first write on, the file stays as it is, start after start.
TEST(ConfigBytesTest, SettingsStayTheSameFromTheFirstWriteOn)
{
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"an empty section, then a section with spaces in its brackets", "[gamepad]\n[ o ]\nback = none\nx\n"},
        {"a form feed before a section line", "[controls]\n\f[ o ]\ngravity = 3\nx\n"},
        {"an empty section above another", "[gamepad]\n[o]\nback = none\n"},
        {"a comment alone in a section", "[gamepad]\n#mine\n[o]\nback = none\n"},
        {"the player's own", readFile(repoPath("tests/fixtures/settings/players-own.ini"))},
        // Found by the fuzz target's four starts: a last key whose value
        // Allegro's reader drops, a carriage return that splits a line, and
        // a section line with a blank between its brackets.
        {"a last key whose value is lost", readFile(repoPath("tests/fixtures/settings/grows-empty-last-value.ini"))},
        {"a carriage return inside a line", readFile(repoPath("tests/fixtures/settings/grows-carriage-return.ini"))},
        {"a blank inside a section's brackets", readFile(repoPath("tests/fixtures/settings/grows-spaced-section.ini"))},
        {"a '[' and '=' that no ']' closes on their line", readFile(repoPath("tests/fixtures/settings/grows-unclosed-section.ini"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempCwd cwd;
        writeFile(SETTINGS_FILE, c.text);
        const std::string first = startOnce();
        for (int start = 2; start <= 4; ++start)
            ASSERT_EQ(startOnce(), first) << "start " << start << " changed the file";
    }
}

} // namespace
