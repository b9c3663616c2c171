#include "cards/card_selection.h"

namespace tarvelo {

CardKindSettings vgsCardSettings()
{
    return {QStringLiteral("*.mem [VGS MemoryCard File]"), QStringLiteral("*.mem"),
            QStringLiteral("mem")};
}

CardKindSettings psemuCardSettings()
{
    return {QStringLiteral("*.mcr [Psemu MemoryCard File]"), QStringLiteral("*.mcr"), QString()};
}

QString browseForCard(FileOpenDialog &dialog, const CardKindSettings &kind)
{
    // Every setting is made before each showing, so nothing carries over between kinds.
    dialog.setFilter(kind.filter);
    dialog.setFileName(kind.initialFileName);
    dialog.setDefaultExt(kind.defaultExt);
    dialog.showOpen();
    return dialog.fileName();
}

} // namespace tarvelo
