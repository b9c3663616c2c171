#include "cards/card_selection.h"

#include <algorithm>

namespace tarvelo {

CardKindSettings vgsCardSettings()
{
    return {"*.mem [VGS MemoryCard File]", "*.mem", "mem"};
}

CardKindSettings psemuCardSettings()
{
    return {"*.mcr [Psemu MemoryCard File]", "*.mcr", ""};
}

std::vector<std::string> wildcardWords(std::string_view filterText)
{
    constexpr std::string_view blanks = " \t\n\v\f\r";
    std::vector<std::string> words;
    size_t start = filterText.find_first_not_of(blanks);
    while (start != std::string_view::npos) {
        const size_t end = std::min(filterText.find_first_of(blanks, start), filterText.size());
        const std::string_view word = filterText.substr(start, end - start);
        if (word.find_first_of("*?") != std::string_view::npos)
            words.emplace_back(word);
        start = filterText.find_first_not_of(blanks, end);
    }
    return words;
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
