#include "fuzz/fuzz_paths.h"

namespace tarvelo::fuzz {

namespace {

constexpr uint8_t emptyPath = 0xff;
constexpr uint8_t componentCountMask = 0x03;
constexpr uint8_t doubleSlashBit = 0x04;
constexpr uint8_t trailingSlashBit = 0x08;

using namespace std::string_literals;

std::vector<std::string> makeComponents()
{
    return {
            // In the scratch folder (see scratch_folder.cpp).
            "card-a.mem",
            "card-b.mem",
            "card-c.mcr",
            "sub",
            "inner.mem",
            "link-file",
            "link-dir",
            // Not there.
            "new.mcr",
            "new",
            "x",
            // Dots, but never "..".
            ".",
            "...",
            ".x",
            "x.",
            ".mem",
            // Too long for one name (ENAMETOOLONG), and the longest allowed.
            std::string(300, 'a'),
            std::string(255, 'b'),
            // With a NUL: whatever stands before it is itself a safe name, or nothing.
            "\0"s,
            "card-a.mem\0"s,
            "x\0y"s,
    };
}

} // namespace

const std::vector<std::string> &pathComponents()
{
    static const std::vector<std::string> components = makeComponents();
    return components;
}

std::string buildPath(FuzzBytes &bytes)
{
    const uint8_t shape = bytes.next();
    if (shape == emptyPath)
        return {};
    const std::vector<std::string> &components = pathComponents();
    const int count = 1 + (shape & componentCountMask);
    const char *separator = (shape & doubleSlashBit) ? "//" : "/";
    std::string path;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            path += separator;
        path += components.at(bytes.next() % components.size());
    }
    if (shape & trailingSlashBit)
        path += '/';
    return path;
}

} // namespace tarvelo::fuzz
