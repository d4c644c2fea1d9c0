#include "platform/ConfigBytes.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool hangsAllegro(char byte)
{
    return static_cast<unsigned char>(byte) >= 0xf8;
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

bool holdsBytesAllegroHangsOn(std::string_view text)
{
    for (char byte : text)
        if (hangsAllegro(byte))
            return true;
    return false;
}

bool replaceBytesAllegroHangsOn(std::string& text)
{
    bool replaced = false;
    for (char& byte : text)
        if (hangsAllegro(byte)) {
            byte = '?';
            replaced = true;
        }
    return replaced;
}

bool mendBytesAllegroHangsOn(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return true; // missing: Allegro reads an empty configuration
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    return !replaceBytesAllegroHangsOn(text) || writeWhole(path, text);
}
