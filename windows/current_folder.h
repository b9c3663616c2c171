#pragma once

#include <string>

#include <windows.h>

namespace tarvelo {

// The process's current folder, as the system keeps its path (also once the folder is gone).
inline std::wstring currentFolder()
{
    std::wstring folder(::GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(::GetCurrentDirectoryW(DWORD(folder.size()), folder.data()));
    return folder;
}

} // namespace tarvelo
