#pragma once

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

// The patterns a dialog lists files by for a filter text, which has no pattern part of its own:
// the words that hold a wildcard ("*" or "?"), in their order. Empty when there are none.
std::vector<std::string> wildcardWords(std::string_view filterText);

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
