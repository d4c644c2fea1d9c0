#include "platform/ConfigText.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The white space Allegro skips around names and values (uisspace, on the
// characters plain text can hold).
bool isConfigSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isSectionLine(const std::string& name) { return name.front() == '[' && name.back() == ']'; }

// The section's name as Allegro compares it with section lines: in brackets.
std::string bracketed(const char* section)
{
    std::string name = section ? section : "";
    if (name.empty())
        return name;
    if (name.front() != '[')
        name.insert(name.begin(), '[');
    if (name.back() != ']')
        name.push_back(']');
    return name;
}

// One line without its line end: a name runs up to white space, "=" or "#";
// the value follows after any white space and "=" signs, without trailing
// white space. A line without a name is kept whole.
ConfigText::Entry entryOf(std::string_view line)
{
    ConfigText::Entry entry;
    size_t i = 0;
    while (i < line.size() && isConfigSpace(line[i]))
        ++i;
    const size_t nameStart = i;
    while (i < line.size() && !isConfigSpace(line[i]) && line[i] != '=' && line[i] != '#')
        ++i;
    if (i == nameStart) {
        entry.value = std::string(line);
        return entry;
    }
    entry.named = true;
    entry.name = std::string(line.substr(nameStart, i - nameStart));
    while (i < line.size() && (isConfigSpace(line[i]) || line[i] == '='))
        ++i;
    size_t end = line.size();
    while (end > i && isConfigSpace(line[end - 1]))
        --end;
    entry.value = std::string(line.substr(i, end - i));
    return entry;
}

} // namespace

bool configNamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowered(a[i]) != lowered(b[i]))
            return false;
    return true;
}

int configIntOf(const char* value) { return static_cast<int>(std::strtol(value, nullptr, 0)); }

bool ConfigText::isPlain(std::string_view bytes)
{
    for (char c : bytes)
        if (c <= 0) // NUL, or a byte above 127 (char is signed here)
            return false;
    return true;
}

// A line ends at "\r" or "\n"; "\r\n" and "\n\r" count as one line end.
ConfigText ConfigText::parse(std::string_view bytes)
{
    ConfigText config;
    config.entries.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        config.entries.push_back(entryOf(bytes.substr(pos, end - pos)));
        pos = end;
        if (pos < bytes.size()) {
            const char first = bytes[pos++];
            if (pos < bytes.size() && bytes[pos] != first && (bytes[pos] == '\r' || bytes[pos] == '\n'))
                ++pos;
        }
    }
    return config;
}

std::string ConfigText::text() const
{
    std::string out;
    for (const Entry& entry : entries) {
        if (entry.named) {
            out += entry.name;
            if (entry.name.front() != '[')
                out += " = ";
        }
        out += entry.value;
        out += '\n';
    }
    return out;
}

size_t ConfigText::offsetOf(size_t index) const
{
    size_t offset = 0;
    for (size_t i = 0; i < index && i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.named)
            offset += entry.name.size() + (entry.name.front() != '[' ? 3 : 0);
        offset += entry.value.size() + 1;
    }
    return offset;
}

int ConfigText::find(const char* section, const char* key) const
{
    const std::string wanted = bracketed(section);
    bool inSection = wanted.empty();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (!entry.named)
            continue;
        if (isSectionLine(entry.name))
            inSection = configNamesEqual(wanted, entry.name);
        // Allegro finds a key that itself looks like a section in any section.
        if ((inSection || key[0] == '[') && configNamesEqual(entry.name, key))
            return static_cast<int>(i);
    }
    return -1;
}

std::unordered_map<std::string, int> ConfigText::sectionTable(const char* section) const
{
    const std::string wanted = bracketed(section);
    bool inSection = wanted.empty();
    std::unordered_map<std::string, int> table;
    table.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (!entry.named)
            continue;
        if (isSectionLine(entry.name))
            inSection = configNamesEqual(wanted, entry.name);
        if (!inSection || entry.name.front() == '[')
            continue;
        std::string lower = entry.name;
        for (char& c : lower)
            c = lowered(c);
        table.emplace(lower, static_cast<int>(i)); // the first one stays
    }
    return table;
}

const char* ConfigText::valueOr(int index, const char* fallback) const
{
    if (index < 0 || entries[static_cast<size_t>(index)].value.empty())
        return fallback;
    return entries[static_cast<size_t>(index)].value.c_str();
}

namespace {

// The first line named `name`, in any section.
size_t firstNamed(const std::vector<ConfigText::Entry>& entries, const std::string& name)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].named && configNamesEqual(entries[i].name, name))
            return i;
    return entries.size();
}

bool isBlank(const ConfigText::Entry& entry) { return !entry.named && entry.value.empty(); }

// Where set_config_string puts a new key of `section`: the position after the
// last line of the section's first run before a blank line, the section line
// added at the end first when the file has none.
size_t placeForNewKey(std::vector<ConfigText::Entry>& entries, const std::string& section)
{
    size_t at = firstNamed(entries, section);
    if (at == entries.size()) {
        if (!entries.empty() && !entries.back().value.empty())
            entries.push_back({});
        entries.push_back({true, section, ""});
        at = entries.size() - 1;
    }
    while (at + 1 < entries.size() && !isBlank(entries[at + 1]))
        ++at;
    return at + 1;
}

} // namespace

void ConfigText::set(const char* section, const char* key, const std::string& value)
{
    const int found = find(section, key);
    if (found >= 0) {
        if (value.empty())
            entries.erase(entries.begin() + found);
        else
            entries[static_cast<size_t>(found)].value = value;
        return;
    }
    if (value.empty())
        return;
    const size_t at = placeForNewKey(entries, bracketed(section));
    entries.insert(entries.begin() + static_cast<long>(at), {true, key, value});
}

// Each key is looked up once and set once, and setting one never changes
// which line another finds first: the lookups all go to one table of the
// entries as they were. A removed line takes no part in where the section's
// first run ends (it was not blank), so the new keys go, in order, where the
// first of them would.
void ConfigText::setAll(const char* section, const std::vector<std::pair<std::string, std::string>>& values)
{
    const auto table = sectionTable(section);
    std::vector<bool> removed(entries.size(), false);
    std::vector<Entry> added;
    for (const auto& [key, value] : values) {
        std::string lower = key;
        for (char& c : lower)
            c = lowered(c);
        const auto found = table.find(lower);
        if (found != table.end()) {
            if (value.empty())
                removed[static_cast<size_t>(found->second)] = true;
            else
                entries[static_cast<size_t>(found->second)].value = value;
        } else if (!value.empty()) {
            added.push_back({true, key, value});
        }
    }
    size_t at = entries.size();
    if (!added.empty()) {
        at = placeForNewKey(entries, bracketed(section));
        removed.resize(entries.size(), false);
    }
    std::vector<Entry> result;
    result.reserve(entries.size() + added.size());
    for (size_t i = 0; i <= entries.size(); ++i) {
        if (i == at)
            for (Entry& entry : added)
                result.push_back(std::move(entry));
        if (i < entries.size() && !removed[i])
            result.push_back(std::move(entries[i]));
    }
    entries = std::move(result);
}
