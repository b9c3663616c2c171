#pragma once

#include "cards/path_separators.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

// The file-open dialog settings of one card kind. Texts are UTF-8.
struct CardKindSettings
{
    std::string filter; // the dialog's one and only file-type entry
    std::string initialFileName; // a wildcard pattern shown in the file-name field
    std::string defaultExt; // without a dot; empty adds none
};

// The source of a conversion.
CardKindSettings vgsCardSettings();
// The result of a conversion.
CardKindSettings psemuCardSettings();

// The title of the file-open dialog, the same for both kinds.
inline constexpr char cardDialogTitle[] = "Find File...";

// The characters that make a name a dialog's pattern rather than a file's name.
inline constexpr std::string_view wildcards = "*?";

// Where the first wildcard in `text` is, or npos when it has none.
size_t firstWildcard(std::string_view text);
inline bool hasWildcard(std::string_view text)
{
    return firstWildcard(text) != std::string_view::npos;
}

// The patterns a dialog lists files by for a filter text, which has no pattern part of its own:
// the words that hold a wildcard, in their order. Empty when there are none.
std::vector<std::string> wildcardWords(std::string_view filterText);

// `fileName` with "." and `defaultExt` added when its last part (after the last of
// nameSeparators) is not empty and has no dot, and `defaultExt` is not empty; otherwise
// `fileName` unchanged. A dot anywhere in the last part counts, a final one included: "card." is
// taken to have chosen no extension on purpose. For a typed name only: a file picked from a
// dialog's listing keeps its name.
std::string withDefaultExtension(std::string_view fileName, std::string_view defaultExt);

// The operations of a file-open dialog that browsing uses. Texts are UTF-8.
class FileOpenDialog
{
public:
    virtual ~FileOpenDialog() = default;

    virtual void setFilter(const std::string &filter) = 0;
    virtual void setFileName(const std::string &fileName) = 0;
    virtual void setDefaultExt(const std::string &defaultExt) = 0;
    // Shows the dialog modally and returns once the user has closed it.
    virtual void showOpen() = 0;
    // After confirming: the full path chosen or typed.
    virtual std::string fileName() const = 0;
};

// Sets the dialog up for the card kind, shows it, and returns the text for the kind's path
// box. The box is written however the dialog was closed, a cancel included.
std::string browseForCard(FileOpenDialog &dialog, const CardKindSettings &kind);

} // namespace tarvelo
