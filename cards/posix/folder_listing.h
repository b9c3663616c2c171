#pragma once

#include <dirent.h>

#include <string_view>

namespace tarvelo {

// Gives `visit` each name that `folder` lists, in the listing's order, until it returns true.
// False where the folder cannot be listed.
template<typename Visit>
bool visitListedNames(const char *folder, Visit &&visit)
{
    DIR *listing = ::opendir(folder);
    if (!listing)
        return false;
    while (const dirent *entry = ::readdir(listing))
        if (visit(std::string_view(entry->d_name)))
            break;
    ::closedir(listing);
    return true;
}

} // namespace tarvelo
