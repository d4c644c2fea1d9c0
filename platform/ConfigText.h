#pragma once
// A configuration text split into lines the way Allegro's configuration
// routines split it, so that a file can be read once into a table, or a
// counter changed in place, with exactly the result of Allegro's own
// get_config_* and set_config_* calls.
//
// Only plain text is split here (see isPlain): Allegro decodes every line as
// UTF-8, and a malformed sequence can swallow a line end, so anything else is
// left to Allegro's own routines.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class ConfigText {
public:
    // One line: a "name = value" entry (a section line is an entry whose name
    // is "[section]"), or, without a name, a blank line or comment kept whole.
    struct Entry {
        bool named = false;
        std::string name;
        std::string value;
    };

    std::vector<Entry> entries;

    // Bytes 1 to 127 only: text that Allegro reads character by character.
    static bool isPlain(std::string_view bytes);
    // Splits plain text into entries as Allegro's reader does.
    static ConfigText parse(std::string_view bytes);

    // The text Allegro's writer leaves for these entries.
    std::string text() const;
    // Where entry `index` starts in text().
    size_t offsetOf(size_t index) const;

    // The entry Allegro's lookup finds for `key` in `section` (the first one
    // whose name matches without regard to case, in any part of the file
    // opened by a matching section line), or -1.
    int find(const char* section, const char* key) const;
    // Every key of `section` in lower case, mapped to the entry find() gives
    // for it: one pass over the file instead of one per key.
    std::unordered_map<std::string, int> sectionTable(const char* section) const;
    // What get_config_string gives: the entry's value, or `fallback` when the
    // key is missing or its value empty.
    const char* valueOr(int index, const char* fallback) const;

    // What set_config_string does: the value replaces the first one found;
    // an empty value removes the key; a new key goes after the last line of
    // the section's first run before a blank line, and a missing section is
    // added at the end, after a blank line unless the file ends with an
    // empty value.
    void set(const char* section, const char* key, const std::string& value);
    // What set_config_string does for each of `values` in turn, for keys of
    // one section that differ from one another without regard to case and
    // do not start with "[": the whole run in one pass over the entries.
    void setAll(const char* section, const std::vector<std::pair<std::string, std::string>>& values);
};

// Allegro's comparison of names: ASCII letters without regard to case.
bool configNamesEqual(std::string_view a, std::string_view b);
// What get_config_int makes of a value found: strtol with base 0, cut to int.
int configIntOf(const char* value);
