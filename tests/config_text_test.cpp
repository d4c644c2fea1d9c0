// The configuration text splitter gives exactly what Allegro's own
// configuration routines give: the value of every key (first match, any
// case, empty values, comments, repeated sections, garbage) and the text
// Allegro's writer leaves.
#include <allegro.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ConfigText.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/FileText.h"

namespace {

const char* const SECTION_LINES[] = {"[LevelLayout]", "[levellayout]", "  [LEVELLAYOUT]  ", "[LevelLayout]x",
                                     "[LevelLayout] = y", "[Other]", "[MonsterLayout]", "[]", "[", "]",
                                     "[Level Layout]", "[LevelLayout]#"};
const char* const KEYS[] = {"WIDTH", "width", "WiDtH", "MAX_LEVEL_WIDTH", "PLAYER_XSTART", "c0", "C0", "c1",
                            "c1f", "C1F", "c10", "[c0]", "#c0", "c0#x", "c", "[LevelLayout]"};
const char* const SEPARATORS[] = {" = ", "=", "  ==  ", "\t=\t", " ", "= =", "", " =# "};
const char* const VALUES[] = {"", "3", "  12  ", "0x10", "010", "-5", "abc", "fts", "_..>%e", "#hash",
                              "9999999999", "1 2", "\t", "=", "0X7fffffff", "-0x80000000", "+7"};
const char* const LINE_ENDS[] = {"\n", "\r\n", "\r", "\n\r", "\r\r", "\n\n"};

template <typename T, size_t N> const T& pick(std::mt19937& random, const T (&items)[N])
{
    return items[random() % N];
}

// A file of a few lines: sections, keys and values from the lists above,
// comments, and now and then a line of random plain bytes.
std::string generatedFile(std::mt19937& random)
{
    std::string text;
    const int lines = static_cast<int>(random() % 12);
    for (int i = 0; i < lines; ++i) {
        switch (random() % 8) {
        case 0:
            text += pick(random, SECTION_LINES);
            break;
        case 1:
            text += "# " + std::string(pick(random, KEYS)) + " = 1";
            break;
        case 2:
            for (int n = static_cast<int>(random() % 20); n > 0; --n)
                text += static_cast<char>(1 + random() % 127);
            break;
        default:
            text += std::string(random() % 4 == 0 ? " \t" : "") + pick(random, KEYS) + pick(random, SEPARATORS) +
                    pick(random, VALUES);
        }
        if (i + 1 < lines || random() % 3 != 0)
            text += pick(random, LINE_ENDS);
    }
    return text;
}

// Every key of the lists, in the layout section and outside it, as
// get_config_string and get_config_int give it and as the table gives it.
void expectSameValues(const std::string& text)
{
    set_config_data(text.data(), static_cast<int>(text.size()));
    const ConfigText config = ConfigText::parse(text);
    const auto table = config.sectionTable("LevelLayout");
    for (const char* key : KEYS) {
        if (key[0] == '#')
            continue; // Allegro looks such keys up in its own system configuration
        for (const char* section : {"LevelLayout", "Other"}) {
            const char* allegro = get_config_string(section, key, "<default>");
            const char* ours = config.valueOr(config.find(section, key), "<default>");
            ASSERT_STREQ(ours, allegro) << "[" << section << "] " << key << " in:\n" << text;
        }
        const char* value = config.valueOr(config.find("LevelLayout", key), nullptr);
        ASSERT_EQ(value ? configIntOf(value) : -77, get_config_int("LevelLayout", key, -77)) << key << " in:\n"
                                                                                               << text;
        if (key[0] == '[')
            continue; // the table holds the section's own keys only
        std::string lower = key;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto found = table.find(lower);
        ASSERT_STREQ(config.valueOr(found == table.end() ? -1 : found->second, "<default>"),
                     get_config_string("LevelLayout", key, "<default>"))
            << key << " from the table, in:\n"
            << text;
    }
    set_config_file("");
}

TEST(ConfigText, ValuesAreAllegrosForGeneratedFiles)
{
    std::mt19937 random(20261215);
    for (int i = 0; i < 100000; ++i) {
        const std::string text = generatedFile(random);
        ASSERT_TRUE(ConfigText::isPlain(text));
        expectSameValues(text);
        if (HasFatalFailure())
            return;
    }
}

// Allegro rewrites a file it changed: text() is that text, for any file.
TEST(ConfigText, TextIsWhatAllegrosWriterLeaves)
{
    ScopedTempCwd cwd;
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = generatedFile(random);
        writeFile("file.cfg", text);
        set_config_file("file.cfg");
        set_config_string("Other", "absent-key", ""); // changes nothing, but makes Allegro write
        set_config_file("");
        ASSERT_EQ(ConfigText::parse(text).text(), readFile("file.cfg")) << "from:\n" << text;
    }
}

TEST(ConfigText, OffsetOfIsWhereTheEntryStartsInTheText)
{
    const ConfigText config = ConfigText::parse("# note\n[Counters]\nCurrLevelDraw1 = 12\n\nx = 5\n");
    const std::string text = config.text();
    EXPECT_EQ(text.substr(config.offsetOf(2)), "CurrLevelDraw1 = 12\n\nx = 5\n");
    EXPECT_EQ(text.substr(config.offsetOf(4)), "x = 5\n");
    EXPECT_EQ(config.offsetOf(5), text.size());
}

TEST(ConfigText, OnlyBytesOneTo127ArePlain)
{
    EXPECT_TRUE(ConfigText::isPlain("[Counters]\r\nx = 1\t\x7f\x01"));
    EXPECT_FALSE(ConfigText::isPlain(std::string("a\0b", 3)));
    EXPECT_FALSE(ConfigText::isPlain("# Z\xc3\xa4hler"));
    EXPECT_FALSE(ConfigText::isPlain("\x80"));
}

} // namespace
