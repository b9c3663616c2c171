// A file dropped on a path box, as Explorer hands it over: a drop list made here, sent to a real
// edit control (Wine gives no way to drag from outside the process).
#include "windows/dropped_file.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <shlobj.h>

#include <cstring>
#include <initializer_list>
#include <string>

using namespace tarvelo;

namespace {

// The HDROP the shell builds for `paths`: DROPFILES, then the wide paths, each ended by a null,
// and one more null.
HDROP dropOf(std::initializer_list<std::wstring> paths)
{
    std::wstring list;
    for (const std::wstring &path : paths)
        list += path + L'\0';
    list += L'\0';
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    REQUIRE(memory);
    auto *files = static_cast<DROPFILES *>(::GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(files + 1, list.data(), list.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

std::wstring textOf(HWND window)
{
    std::wstring text(size_t(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(::GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

} // namespace

TEST_CASE("a file dropped on a path box replaces its text with the file's path")
{
    HWND box
            = ::CreateWindowExW(0, L"Edit", L"Select VGS Card >>>>", WS_POPUP | ES_AUTOHSCROLL, 0,
                                0, 200, 25, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    REQUIRE(box);
    acceptDroppedFile(box);
    CHECK((::GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0);

    // The first file of several, whole: spaces, characters outside any code page, a long path.
    const std::wstring card = L"C:\\Cartes m\u00e9moire\\carte n\u00b0 1 \u2605.mem";
    ::SendMessageW(box, WM_DROPFILES, WPARAM(dropOf({card, L"C:\\other.mem"})), 0);
    CHECK((textOf(box) == card));
    const std::wstring longPath = L"\\\\?\\C:\\" + std::wstring(300, L'x') + L"\\card.mem";
    ::SendMessageW(box, WM_DROPFILES, WPARAM(dropOf({longPath})), 0);
    CHECK((textOf(box) == longPath));

    // A drop with no file leaves the text.
    ::SendMessageW(box, WM_DROPFILES, WPARAM(dropOf({})), 0);
    CHECK((textOf(box) == longPath));
    ::DestroyWindow(box);
}
