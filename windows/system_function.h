#pragma once

#include <windows.h>

namespace tarvelo {

// A function of one of the system's DLLs, loaded on first use rather than at start: each DLL
// the program imports, with all it imports in turn, is loaded before the window shows. Only the
// system's own copy of the DLL is taken, never one from the program's or the current folder.
// The DLL stays loaded. Null when the function cannot be had (GetLastError says why).
template<typename Function>
Function systemFunction(const wchar_t *library, const char *name)
{
    const HMODULE module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const FARPROC function = module ? ::GetProcAddress(module, name) : nullptr;
    // Through a generic function pointer: FARPROC itself cannot be cast to another signature
    // without a warning. The module is not freed: the function lives in it.
    // cppcheck-suppress resourceLeak
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(function));
}

} // namespace tarvelo
