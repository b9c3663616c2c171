#include "windows/dropped_file.h"

#include "windows/system_function.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>

namespace tarvelo {

namespace {

constexpr UINT_PTR subclassId = 1;

using DropFunctions = SystemFunctions<decltype(&::DragQueryFileW), decltype(&::DragFinish)>;

// The shell's drop calls, loaded with the shell's DLLs on the first drop rather than at start.
const DropFunctions &dropFunctions()
{
    static const DropFunctions functions(L"shell32.dll", {"DragQueryFileW", "DragFinish"});
    return functions;
}

LRESULT CALLBACK boxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_DROPFILES && dropFunctions().loaded()) {
        const auto [dragQueryFile, dragFinish] = dropFunctions().functions();
        auto *drop = reinterpret_cast<HDROP>(wParam);
        // Only the first file counts, as on Linux; a drop without one changes nothing.
        if (dragQueryFile(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
            std::wstring path(size_t(dragQueryFile(drop, 0, nullptr, 0)) + 1, L'\0');
            path.resize(dragQueryFile(drop, 0, path.data(), UINT(path.size())));
            if (!path.empty())
                ::SetWindowTextW(box, path.c_str());
        }
        dragFinish(drop);
        return 0;
    }
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(box, &boxProc, subclassId);
    return ::DefSubclassProc(box, message, wParam, lParam);
}

} // namespace

void acceptDroppedFile(HWND box)
{
    ::SetWindowSubclass(box, &boxProc, subclassId, 0);
    // What DragAcceptFiles does, without loading the shell at start.
    ::SetWindowLongPtrW(box, GWL_EXSTYLE,
                        ::GetWindowLongPtrW(box, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
}

} // namespace tarvelo
