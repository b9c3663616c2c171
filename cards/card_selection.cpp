#include "cards/card_selection.h"

namespace tarvelo {

CardKindSettings vgsCardSettings()
{
    return {"*.mem [VGS MemoryCard File]", "*.mem", "mem"};
}

CardKindSettings psemuCardSettings()
{
    return {"*.mcr [Psemu MemoryCard File]", "*.mcr", ""};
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
