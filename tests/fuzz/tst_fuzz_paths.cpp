#include "fuzz/fuzz_paths.h"
#include "fuzz/scratch_folder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace tarvelo::fuzz;
namespace fs = std::filesystem;

namespace {

// What the system would be given: the path up to its first NUL.
std::string asSeenBySystem(const std::string &path)
{
    return path.substr(0, path.find('\0'));
}

std::vector<std::string> componentsOf(std::string_view path)
{
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        parts.emplace_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos)
            return parts;
        start = slash + 1;
    }
}

bool hasParentStep(std::string_view path)
{
    const auto parts = componentsOf(path);
    return std::find(parts.begin(), parts.end(), "..") != parts.end();
}

bool startsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// The scratch folder the paths are checked against, made once for all cases.
class Scratch
{
public:
    Scratch()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string name
                = (fs::path(tmp && *tmp ? tmp : "/tmp") / "tarvelo-fuzz-paths.XXXXXX").string();
        if (!::mkdtemp(name.data()))
            throw std::runtime_error("cannot make a temporary folder in " + name);
        m_parent = name;
        m_folder = std::make_unique<ScratchFolder>(m_parent);
        m_root = m_folder->root().string();
    }
    ~Scratch()
    {
        m_folder.reset();
        std::error_code ignored;
        fs::remove_all(m_parent, ignored);
    }

    const ScratchFolder &folder() const { return *m_folder; }
    const std::string &root() const { return m_root; }

    bool isInside(const std::string &path) const
    {
        return path == m_root || startsWith(path, m_root + '/');
    }

private:
    fs::path m_parent;
    std::unique_ptr<ScratchFolder> m_folder;
    std::string m_root;
};

const Scratch &scratch()
{
    static const Scratch folder;
    return folder;
}

std::string printable(const std::string &path)
{
    std::string text;
    for (const char c : path)
        text += c == '\0' ? std::string("\\0") : std::string(1, c);
    return text;
}

// Checks both with and without the part after a NUL, lexically, and by resolving the path in
// the scratch folder with its symlinks. The first path that fails ends the test case.
void checkInside(const std::string &path)
{
    INFO("path: " << printable(path));
    const Scratch &folder = scratch();
    for (const std::string &form : {path, asSeenBySystem(path)}) {
        REQUIRE_FALSE(startsWith(form, "/"));
        REQUIRE_FALSE(hasParentStep(form));
        std::string lexical = (fs::path(folder.root()) / form).lexically_normal().string();
        while (lexical.size() > 1 && lexical.back() == '/')
            lexical.pop_back();
        REQUIRE(folder.isInside(lexical));
    }
    // Through the folder's symlinks: the longest part of the path that exists resolves to
    // somewhere inside the folder.
    fs::path existing = folder.root();
    for (const std::string &component : componentsOf(asSeenBySystem(path))) {
        std::error_code error;
        const fs::path longer = existing / component;
        if (component.empty() || !fs::exists(longer, error))
            break;
        existing = longer;
    }
    const std::string resolved = fs::canonical(existing).string();
    REQUIRE(folder.isInside(resolved));
}

// Every path the bytes make, one after another.
void checkEveryPathOf(const std::string &bytes)
{
    FuzzBytes reader(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    do {
        checkInside(buildPath(reader));
    } while (!reader.atEnd());
}

} // namespace

// The fuzzer renames files as root: no path it builds may name anything outside its folder,
// whatever the bytes.
TEST_CASE("components are safe names")
{
    for (const std::string &component : pathComponents()) {
        INFO("component: " << printable(component));
        CHECK_MESSAGE(!component.empty(), "an empty name would let a path start with a slash");
        CHECK(component.find('/') == std::string::npos);
        CHECK(component != "..");
        CHECK(asSeenBySystem(component) != "..");
    }
}

// A link's target is taken against the folder the link is in, wherever a rename moves it:
// relative and without "..", it can only point further in.
TEST_CASE("scratch links point further in")
{
    int links = 0;
    for (const auto &[path, entry] : scratch().folder().snapshot()) {
        if (!entry.starts_with("link:"))
            continue;
        ++links;
        const std::string target = entry.substr(5);
        INFO("target: " << target);
        CHECK_FALSE(startsWith(target, "/"));
        CHECK_FALSE(hasParentStep(target));
    }
    CHECK(links == 2);
}

TEST_CASE("adversarial bytes stay inside")
{
    std::string everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte += static_cast<char>(value);
    const std::pair<const char *, std::string> rows[] = {
            {"nothing", ""},
            {"parent folders", "../../etc/x"},
            {"absolute path", "/usr/bin/y"},
            {"dots", std::string(300, '.')},
            {"slashes", std::string(300, '/')},
            {"NULs", std::string(64, '\0')},
            {"all ones", std::string(64, '\xff')},
            {"every byte", everyByte},
    };
    for (const auto &[name, bytes] : rows) {
        SUBCASE(name)
        {
            checkEveryPathOf(bytes);
        }
    }
}

TEST_CASE("every shape and name pair stays inside")
{
    // The low four bits of the first byte give a path's shape; 0xff is the empty path.
    const int names = static_cast<int>(pathComponents().size());
    for (const int shape : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xf0, 0xff}) {
        for (int first = 0; first < names; ++first) {
            for (int second = 0; second < names; ++second) {
                const char bytes[] = {static_cast<char>(shape), static_cast<char>(first),
                                      static_cast<char>(second), static_cast<char>(second),
                                      static_cast<char>(first)};
                checkEveryPathOf(std::string(bytes, sizeof bytes));
            }
        }
    }
}

TEST_CASE("random bytes stay inside")
{
    std::mt19937 random(20261220);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes(std::uniform_int_distribution<size_t>(0, 63)(random), '\0');
        for (char &byte : bytes)
            byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        checkEveryPathOf(bytes);
    }
}
