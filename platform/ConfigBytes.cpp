#include "platform/ConfigBytes.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool misreadByAllegro(char byte)
{
    return byte == '\0' || static_cast<unsigned char>(byte) >= 0xf8;
}

bool writeWhole(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

bool holdsBytesAllegroMisreads(std::string_view text)
{
    for (char byte : text)
        if (misreadByAllegro(byte))
            return true;
    return false;
}

bool replaceBytesAllegroMisreads(std::string& text)
{
    bool replaced = false;
    for (char& byte : text)
        if (misreadByAllegro(byte)) {
            byte = '?';
            replaced = true;
        }
    return replaced;
}

bool mendBytesAllegroMisreads(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return true; // missing: Allegro reads an empty configuration
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    return !replaceBytesAllegroMisreads(text) || writeWhole(path, text);
}
