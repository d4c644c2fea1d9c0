// libFuzzer target for the configuration text splitter: for any input of
// plain text, every key of a level's layout section that the input names,
// and the usual keys, must read from the table as Allegro's get_config_string
// and get_config_int read them. A difference aborts with both values.
//
// Built beside level_reader_fuzz (clang, BRASSELWICK_FUZZ=ON):
//   cmake --build build-fuzz --target config_text_fuzz
//   build-fuzz/tools/fuzz/config_text_fuzz -max_total_time=60 CORPUS_DIR
// Allegro's configuration routines need no display.
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/ConfigText.h"

namespace {

const char* const SECTION = "LevelLayout";

std::string lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void expectSame(const ConfigText& config, const std::unordered_map<std::string, int>& table, const std::string& key)
{
    if (key.empty() || key[0] == '[' || key[0] == '#')
        return; // not keys of the level reader (Allegro reads "#" keys elsewhere)
    const char* allegro = get_config_string(SECTION, key.c_str(), "<default>");
    const auto found = table.find(lowered(key));
    const char* ours = config.valueOr(found == table.end() ? -1 : found->second, "<default>");
    const char* value = config.valueOr(config.find(SECTION, key.c_str()), nullptr);
    const int ourNumber = value ? configIntOf(value) : -77;
    const int allegroNumber = get_config_int(SECTION, key.c_str(), -77);
    if (std::string(allegro) != ours || ourNumber != allegroNumber) {
        std::fprintf(stderr, "key \"%s\": Allegro \"%s\" (%d), table \"%s\" (%d)\n", key.c_str(), allegro,
                     allegroNumber, ours, ourNumber);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!ConfigText::isPlain(text))
        return 0; // Allegro's own routines read everything else
    set_config_data(text.data(), static_cast<int>(text.size()));
    const ConfigText config = ConfigText::parse(text);
    const auto table = config.sectionTable(SECTION);
    for (const char* key : {"WIDTH", "MAX_LEVEL_WIDTH", "MAX_LEVEL_HEIGHT", "PLAYER_XSTART", "PLAYER_YSTART", "c0",
                            "c1", "c2", "cbf"})
        expectSame(config, table, key);
    for (const ConfigText::Entry& entry : config.entries)
        if (entry.named)
            expectSame(config, table, entry.name);
    set_config_file("");
    return 0;
}
