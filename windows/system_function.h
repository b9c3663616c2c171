#pragma once

#include <windows.h>

#include <array>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace tarvelo {

// Functions of one of the system's DLLs, loaded together when this is made rather than at
// start: each DLL the program imports, with all it imports in turn, is loaded before the window
// shows. Made as a function's static, it loads on that function's first use. Only the system's
// own copy of the DLL is taken, never one from the program's or the current folder, and the DLL
// stays loaded.
template<typename... Functions>
class SystemFunctions
{
public:
    SystemFunctions(const wchar_t *library,
                    const std::array<const char *, sizeof...(Functions)> &names)
    {
        const HMODULE module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        // The module is not freed: the functions live in it.
        // cppcheck-suppress resourceLeak
        load(module, names, std::index_sequence_for<Functions...>());
        if (!loaded())
            m_error = ::GetLastError();
    }

    // Whether every one of the functions could be had.
    bool loaded() const
    {
        return std::apply([](auto... function) { return (... && bool(function)); }, m_functions);
    }
    // The functions in the order of their names; null where one could not be had.
    const std::tuple<Functions...> &functions() const { return m_functions; }
    // The failure of a program part that cannot do without them: "`part` could not be loaded
    // (error N).", with the system's error code of the load.
    std::runtime_error failure(const std::string &part) const
    {
        return std::runtime_error(part + " could not be loaded (error " + std::to_string(m_error)
                                  + ").");
    }

private:
    template<size_t... Index>
    void load(HMODULE module, const std::array<const char *, sizeof...(Functions)> &names,
              std::index_sequence<Index...>)
    {
        // Through a generic function pointer: FARPROC itself cannot be cast to another signature
        // without a warning.
        ((std::get<Index>(m_functions) = reinterpret_cast<Functions>(reinterpret_cast<void (*)()>(
                  module ? ::GetProcAddress(module, names[Index]) : nullptr))),
         ...);
    }

    std::tuple<Functions...> m_functions{};
    DWORD m_error = 0;
};

} // namespace tarvelo
