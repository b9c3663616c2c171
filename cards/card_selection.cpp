/*
 * Supplies the dialog settings for the two card kinds, runs the file-open dialog with them, and
 * works on the texts involved. A kind's settings go into browseForCard, which hands back whatever
 * name the dialog reports, unchecked. The wildcard and extension helpers keep no state and do not
 * touch the dialog.
 */
#include "cards/card_selection.h"

#include <algorithm>

namespace tarvelo {

CardKindSettings vgsCardSettings()
{
    return {"*.mem [VGS MemoryCard File]", "*.mem", "mem"};
}

CardKindSettings psemuCardSettings()
{
    // With no default extension, withDefaultExtension leaves a typed "card" as "card", where the
    // VGS kind's "mem" makes it "card.mem".
    return {"*.mcr [Psemu MemoryCard File]", "*.mcr", ""};
}

size_t firstWildcard(std::string_view text)
{
    return text.find_first_of(wildcards);
}

std::vector<std::string> wildcardWords(std::string_view filterText)
{
    constexpr std::string_view blanks = " \t\n\v\f\r";
    std::vector<std::string> words;
    size_t start = filterText.find_first_not_of(blanks);
    while (start != std::string_view::npos) {
        // The last word has no blank after it, so npos is clamped to the text's size; the next
        // search then starts at the end and stops the loop.
        const size_t end = std::min(filterText.find_first_of(blanks, start), filterText.size());
        const std::string_view word = filterText.substr(start, end - start);
        if (hasWildcard(word))
            words.emplace_back(word);
        start = filterText.find_first_not_of(blanks, end);
    }
    return words;
}

std::string withDefaultExtension(std::string_view fileName, std::string_view defaultExt)
{
    const size_t lastSeparator = fileName.find_last_of(nameSeparators);
    const size_t nameStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
    std::string result(fileName);
    // The search for a dot starts at nameStart, so a dot in a folder's name does not count as an
    // extension.
    if (!defaultExt.empty() && nameStart < fileName.size()
        && fileName.find('.', nameStart) == std::string_view::npos)
        result.append(".").append(defaultExt);
    return result;
}

std::string browseForCard(FileOpenDialog &dialog, const CardKindSettings &kind)
{
    // Every setting is made before each showing, so nothing carries over between kinds.
    dialog.setFilter(kind.filter);
    dialog.setFileName(kind.initialFileName);
    dialog.setDefaultExt(kind.defaultExt);
    dialog.showOpen();
    return dialog.fileName();
}

} // namespace tarvelo
