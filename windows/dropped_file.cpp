#include "windows/dropped_file.h"

#include "windows/system_function.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>

namespace tarvelo {

namespace {

constexpr UINT_PTR subclassId = 1;

// The shell's drop calls, loaded with the shell's DLLs on the first drop rather than at start.
struct DropFunctions
{
    decltype(&::DragQueryFileW) dragQueryFile;
    decltype(&::DragFinish) dragFinish;
};

const DropFunctions &dropFunctions()
{
    static const DropFunctions functions{
            systemFunction<decltype(&::DragQueryFileW)>(L"shell32.dll", "DragQueryFileW"),
            systemFunction<decltype(&::DragFinish)>(L"shell32.dll", "DragFinish")};
    return functions;
}

LRESULT CALLBACK boxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    const DropFunctions *drops = message == WM_DROPFILES ? &dropFunctions() : nullptr;
    if (drops && drops->dragQueryFile && drops->dragFinish) {
        auto *drop = reinterpret_cast<HDROP>(wParam);
        // Only the first file counts, as on Linux; a drop without one changes nothing.
        if (drops->dragQueryFile(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
            std::wstring path(size_t(drops->dragQueryFile(drop, 0, nullptr, 0)) + 1, L'\0');
            path.resize(drops->dragQueryFile(drop, 0, path.data(), UINT(path.size())));
            if (!path.empty())
                ::SetWindowTextW(box, path.c_str());
        }
        drops->dragFinish(drop);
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
