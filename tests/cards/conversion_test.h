/*
 * Shared steps for tests of ConvertCard: they make a card with known bytes, turn a thrown
 * ConversionError into a value to check, and compare folder snapshots from before and after.
 * CurrentFolder changes state of the whole process, so nested ones must end in reverse order.
 */
#pragma once

#include "cards/card_conversion.h"
#include "cards/utf8_path.h"
#include "file_state.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvelo::test {

using Outcome = std::optional<ConversionFailure>;

// The length is given because the text holds a NUL, where a plain C string would end: 8 + 1 + 1 +
// 6 = 16 bytes.
inline const std::string cardBytes("VGS card\0\xff bytes", 16);

// Empty means success; exceptions of other types pass through to the test.
inline std::optional<ConversionError> tryConvert(const fs::path &vgsPath, const fs::path &psemuPath)
{
    try {
        ConvertCard(vgsPath, psemuPath);
    } catch (const ConversionError &error) {
        return error;
    }
    return std::nullopt;
}

// Works once per folder, as writeFile throws if card.mem exists.
inline void makeCard(const fs::path &folder)
{
    writeFile(folder / "card.mem", cardBytes);
}

// `text` with every `placeholder` in it replaced by `value`.
inline std::string replaced(std::string text, std::string_view placeholder,
                            const std::string &value)
{
    // The search resumes after the inserted value, so a value containing the placeholder is not
    // expanded again. The placeholder must not be empty, or the loop would never end.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

// A card in `folder` converted to a name in `otherFolder`, on another volume: refused, and both
// folders stay as they were.
inline void checkMoveToAnotherVolume(const fs::path &folder, const fs::path &otherFolder)
{
    makeCard(folder);
    const fs::path vgsPath = folder / "card.mem";
    const fs::path psemuPath = otherFolder / "card.mcr";
    // Taken after makeCard, so that the card itself, with its inode and bytes, is part of the
    // comparison.
    const Tree before = treeOf(folder);
    const Tree otherBefore = treeOf(otherFolder);

    const auto error = tryConvert(vgsPath, psemuPath);

    // REQUIRE ends the test case here on success, before the empty optional is dereferenced below.
    REQUIRE_MESSAGE(error, "the conversion succeeded");
    CHECK(error->failure() == ConversionFailure::DifferentVolumes);
    CHECK(std::string(error->what())
          == '"' + utf8FromPath(vgsPath) + "\" cannot be moved to \"" + utf8FromPath(psemuPath)
                  + "\", because they are on different volumes.");
    CHECK(treeOf(folder) == before);
    CHECK(treeOf(otherFolder) == otherBefore);
}

// Makes `path` the current folder while it lives.
class CurrentFolder
{
public:
    explicit CurrentFolder(const fs::path &path) : m_saved(fs::current_path())
    {
        fs::current_path(path);
    }
    ~CurrentFolder() { fs::current_path(m_saved); }
    CurrentFolder(const CurrentFolder &) = delete;
    CurrentFolder &operator=(const CurrentFolder &) = delete;

private:
    fs::path m_saved;
};

} // namespace tarvelo::test
