/*
 * Converts a path to UTF-8 text to find its last name or trailing separator.
 */
#include "cards/card_path.h"

#include "cards/path_separators.h"

#include <string_view>

namespace tarvelo {

std::string fileNameOf(const SystemPath &path)
{
    const std::string text = utf8FromPath(path);
    return text.substr(lastNameStart(text));
}

bool endsInSeparator(const SystemPath &path)
{
    const std::string text = utf8FromPath(path);
    // An empty path gives false before back(), which needs a character.
    return !text.empty() && pathSeparators.find(text.back()) != std::string_view::npos;
}

} // namespace tarvelo
