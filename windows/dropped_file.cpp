#include "windows/dropped_file.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>

namespace tarvelo {

namespace {

constexpr UINT_PTR subclassId = 1;

LRESULT CALLBACK boxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_DROPFILES) {
        auto *drop = reinterpret_cast<HDROP>(wParam);
        // Only the first file counts, as on Linux; a drop without one changes nothing.
        if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
            std::wstring path(size_t(::DragQueryFileW(drop, 0, nullptr, 0)) + 1, L'\0');
            path.resize(::DragQueryFileW(drop, 0, path.data(), UINT(path.size())));
            if (!path.empty())
                ::SetWindowTextW(box, path.c_str());
        }
        ::DragFinish(drop);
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
    ::DragAcceptFiles(box, TRUE);
}

} // namespace tarvelo
