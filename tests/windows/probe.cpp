// Looks at and works Tarvelo's windows from outside, as a user's tools would: finds them by
// caption, reads places, styles and texts, and presses their buttons. One command a run; it
// prints what it found on stdout (UTF-8, one item a line) and ends with status 1 when the window
// it needs does not turn up within 15 seconds.
//
//   probe window            the main window and its controls, top of the stacking first
//   probe focus             the number of the control that has the keyboard focus (0: none)
//   probe text N            the text of control N
//   probe set-text N TEXT   replaces the text of control N, as a paste would
//   probe center N          the screen point in the middle of control N
//   probe close-box         a screen point inside the main window's close box
//   probe close             asks the main window to close (WM_CLOSE), as End task does
//   probe dialog            the file-open dialog's title, file types and file name
//   probe dialog-open NAME  types NAME into the dialog's file name and presses Open
//   probe dialog-cancel     presses the dialog's Cancel
//   probe message           the message box's caption, text and icon
//   probe message-ok        presses the message box's OK
//   probe modules           the DLLs loaded into the program, one path a line
//   probe nothing-but-main  succeeds if the main window is the program's only visible window
//   probe version FILE      the version resource of FILE: its numbers and its texts
//   probe icons FILE        the images of FILE's first icon, one "WIDTHxHEIGHT BITS-bit" a line
//   probe manifest FILE     the manifest resource of FILE, as it is stored
//   probe shortcut FILE     the target and the working folder of the shortcut FILE (a .lnk)
//   probe documents         the user's Documents folder
//   probe accessible-names  each control's accessible name, as a screen reader asks for it
//   probe run EXE ARG...    runs EXE with no standard handles and no console, as a shortcut
//                           starts it, and ends with its exit status
//   probe keep-desktop      holds a hidden window until it is ended, which keeps Wine's desktop
//                           up; prints "ready" once the window is there
#include "cards/utf8_path.h"

#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>
#include <oleacc.h>
#include <psapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring &text)
{
    return tarvelo::utf8FromPath(std::filesystem::path(text));
}

void print(const std::string &line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "probe: %s\n", why.c_str());
    std::exit(1);
}

std::wstring textOf(HWND window)
{
    // WM_GETTEXT rather than GetWindowText, which does not ask another process's controls.
    const LRESULT length = ::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(size_t(length) + 1, L'\0');
    const LRESULT copied
            = ::SendMessageW(window, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()));
    text.resize(size_t(copied));
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

std::string inQuotes(const std::wstring &text)
{
    return '"' + utf8(text) + '"';
}

std::string place(const RECT &rect, POINT origin)
{
    char text[64];
    std::snprintf(text, sizeof text, "%ld,%ld %ldx%ld", rect.left - origin.x, rect.top - origin.y,
                  rect.right - rect.left, rect.bottom - rect.top);
    return text;
}

// Polls for a visible top-level window with `caption` (and, unless empty, of `windowClass`).
HWND waitForWindow(const std::wstring &caption, const std::wstring &windowClass, bool mustBeDialog)
{
    for (int attempt = 0; attempt < 300; ++attempt) {
        struct Search
        {
            const std::wstring &caption;
            bool mustBeDialog;
            HWND found;
        } search{caption, mustBeDialog, nullptr};
        ::EnumWindows(
                [](HWND window, LPARAM data) -> BOOL {
                    auto &search = *reinterpret_cast<Search *>(data);
                    if (!::IsWindowVisible(window) || textOf(window) != search.caption)
                        return TRUE;
                    if ((classOf(window) == L"#32770") != search.mustBeDialog)
                        return TRUE;
                    search.found = window;
                    return FALSE;
                },
                LPARAM(&search));
        if (search.found && (windowClass.empty() || classOf(search.found) == windowClass))
            return search.found;
        ::Sleep(50);
    }
    fail("no window \"" + utf8(caption) + "\" appeared");
}

HWND mainWindow()
{
    return waitForWindow(L"Tarvelo", L"", false);
}

std::vector<HWND> controlsOf(HWND window)
{
    std::vector<HWND> controls;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    return controls;
}

HWND control(const char *number)
{
    const std::vector<HWND> controls = controlsOf(mainWindow());
    const int index = std::atoi(number);
    if (index < 1 || size_t(index) > controls.size())
        fail(std::string("no control ") + number);
    return controls[size_t(index) - 1];
}

struct Flag
{
    LONG_PTR bits;
    LONG_PTR mask;
    const char *name;
};

std::string flags(LONG_PTR value, std::initializer_list<Flag> known)
{
    std::string names;
    for (const Flag &flag : known)
        if ((value & flag.mask) == flag.bits)
            names += std::string(" ") + flag.name;
    return names;
}

void printWindow()
{
    HWND window = mainWindow();
    RECT inside;
    ::GetClientRect(window, &inside);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    ::OffsetRect(&inside, origin.x, origin.y);
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    print("window " + inQuotes(textOf(window)) + " inside " + place(inside, {0, 0})
          + flags(style,
                  {{WS_CAPTION, WS_CAPTION, "caption"},
                   {WS_SYSMENU, WS_SYSMENU, "system-menu"},
                   {WS_THICKFRAME, WS_THICKFRAME, "sizing-frame"},
                   {WS_MINIMIZEBOX, WS_MINIMIZEBOX, "minimize-box"},
                   {WS_MAXIMIZEBOX, WS_MAXIMIZEBOX, "maximize-box"},
                   {WS_MINIMIZE, WS_MINIMIZE, "minimized"},
                   {WS_MAXIMIZE, WS_MAXIMIZE, "maximized"},
                   {WS_DISABLED, WS_DISABLED, "disabled"}})
          + flags(exStyle,
                  {{WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW, "tool-window"},
                   {WS_EX_APPWINDOW, WS_EX_APPWINDOW, "app-window"},
                   {WS_EX_TOPMOST, WS_EX_TOPMOST, "topmost"}}));
    int number = 0;
    for (HWND child : controlsOf(window)) {
        RECT rect;
        ::GetWindowRect(child, &rect);
        const LONG_PTR childStyle = ::GetWindowLongPtrW(child, GWL_STYLE);
        const std::wstring kind = classOf(child);
        std::string details = flags(childStyle,
                                    {{WS_TABSTOP, WS_TABSTOP, "tab-stop"},
                                     {0, WS_VISIBLE, "hidden"},
                                     {WS_DISABLED, WS_DISABLED, "disabled"}});
        if (kind == L"Button")
            details += flags(childStyle,
                             {{BS_PUSHBUTTON, BS_TYPEMASK, "push-button"},
                              {BS_DEFPUSHBUTTON, BS_TYPEMASK, "default-button"}});
        if (kind == L"Edit")
            details += flags(childStyle,
                             {{ES_MULTILINE, ES_MULTILINE, "multi-line"},
                              {ES_READONLY, ES_READONLY, "read-only"},
                              {ES_PASSWORD, ES_PASSWORD, "password"}})
                    + flags(::GetWindowLongPtrW(child, GWL_EXSTYLE),
                            {{WS_EX_ACCEPTFILES, WS_EX_ACCEPTFILES, "accepts-files"}});
        if (kind == L"Static")
            details += flags(childStyle, {{SS_NOTIFY, SS_NOTIFY, "clickable"}});
        print(std::to_string(++number) + " " + utf8(kind) + " " + inQuotes(textOf(child)) + " "
              + place(rect, origin) + details);
    }
}

int focusNumber()
{
    HWND window = mainWindow();
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info))
        fail("no thread information");
    int number = 0;
    for (HWND child : controlsOf(window)) {
        ++number;
        if (child == info.hwndFocus)
            return number;
    }
    return 0;
}

HWND fileDialog()
{
    return waitForWindow(L"Find File...", L"#32770", true);
}

// The dialog's file-name field: an edit box of its own, or the one inside its combo box.
HWND fileNameField(HWND dialog)
{
    HWND field = ::GetDlgItem(dialog, edt1);
    if (HWND combo = ::GetDlgItem(dialog, cmb13); !field && combo)
        ::EnumChildWindows(
                combo,
                [](HWND child, LPARAM found) -> BOOL {
                    if (classOf(child) != L"Edit")
                        return TRUE;
                    *reinterpret_cast<HWND *>(found) = child;
                    return FALSE;
                },
                LPARAM(&field));
    if (!field)
        fail("the dialog has no file-name field");
    return field;
}

void printDialog()
{
    HWND dialog = fileDialog();
    HWND types = ::GetDlgItem(dialog, cmb1);
    std::string entries;
    const LRESULT count = types ? ::SendMessageW(types, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring entry(size_t(::SendMessageW(types, CB_GETLBTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
        entry.resize(size_t(::SendMessageW(types, CB_GETLBTEXT, WPARAM(i), LPARAM(entry.data()))));
        entries += ' ';
        entries += inQuotes(entry);
    }
    const bool owned = ::GetWindow(dialog, GW_OWNER) == mainWindow();
    print("dialog " + inQuotes(textOf(dialog)) + (owned ? " owned-by-main" : " not-owned"));
    print("types" + entries);
    print("name " + inQuotes(textOf(fileNameField(dialog))));
    print(std::string("main-window ") + (::IsWindowEnabled(mainWindow()) ? "enabled" : "disabled"));
}

void press(HWND dialog, int button)
{
    HWND control = ::GetDlgItem(dialog, button);
    if (!control)
        fail("no button " + std::to_string(button));
    ::PostMessageW(control, BM_CLICK, 0, 0);
}

void printMessage()
{
    HWND box = waitForWindow(L"Tarvelo", L"#32770", true);
    // The message text is the box's static control with id 0xFFFF, as in the system's own.
    std::string text;
    bool icon = false;
    for (HWND child : controlsOf(box)) {
        if (classOf(child) != L"Static")
            continue;
        if (::GetDlgCtrlID(child) == 0xFFFF)
            text = utf8(textOf(child));
        else if (::SendMessageW(child, STM_GETICON, 0, 0))
            icon = true;
    }
    print("message " + inQuotes(textOf(box)) + (icon ? " icon" : " no-icon"));
    print(text);
}

void printCloseBox()
{
    HWND window = mainWindow();
    RECT frame;
    ::GetWindowRect(window, &frame);
    POINT inside{0, 0};
    ::ClientToScreen(window, &inside);
    for (LONG y = frame.top; y < inside.y; ++y)
        for (LONG x = frame.right - 1; x > frame.left; --x)
            if (::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                print(std::to_string(x - 2) + " " + std::to_string(y + 2));
                return;
            }
    fail("the window has no close box");
}

void printModules()
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(mainWindow(), &processId);
    HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    HMODULE modules[512];
    DWORD bytes = 0;
    if (!process || !::EnumProcessModules(process, modules, sizeof(modules), &bytes))
        fail("cannot list the program's modules");
    for (DWORD i = 0; i < bytes / sizeof(HMODULE); ++i) {
        wchar_t path[MAX_PATH] = {};
        ::GetModuleFileNameExW(process, modules[i], path, MAX_PATH);
        print(utf8(path));
    }
    ::CloseHandle(process);
}

bool onlyMainWindowVisible()
{
    HWND window = mainWindow();
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    struct Search
    {
        DWORD processId;
        HWND main;
        int others;
    } search{processId, window, 0};
    ::EnumWindows(
            [](HWND candidate, LPARAM data) -> BOOL {
                auto &search = *reinterpret_cast<Search *>(data);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(candidate, &owner);
                if (owner == search.processId && candidate != search.main
                    && ::IsWindowVisible(candidate))
                    ++search.others;
                return TRUE;
            },
            LPARAM(&search));
    return search.others == 0;
}

void printVersion(const wchar_t *file)
{
    std::vector<char> data(::GetFileVersionInfoSizeW(file, nullptr));
    if (data.empty() || !::GetFileVersionInfoW(file, 0, DWORD(data.size()), data.data()))
        fail("no version resource");
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT size = 0;
    if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &size))
        fail("no fixed version information");
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "file %lu.%lu.%lu.%lu product %lu.%lu.%lu.%lu",
                  fixed->dwFileVersionMS >> 16, fixed->dwFileVersionMS & 0xFFFF,
                  fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF,
                  fixed->dwProductVersionMS >> 16, fixed->dwProductVersionMS & 0xFFFF,
                  fixed->dwProductVersionLS >> 16, fixed->dwProductVersionLS & 0xFFFF);
    print(numbers);
    for (const wchar_t *name :
         {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
          L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
        wchar_t *value = nullptr;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (::VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void **>(&value), &size))
            print(utf8(name) + " " + inQuotes(value));
    }
}

// FILE's resources, read as data: nothing of it runs.
HMODULE resourcesOf(const wchar_t *file)
{
    HMODULE module = ::LoadLibraryExW(file, nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        fail("cannot read the resources of " + utf8(file));
    return module;
}

// The bytes of resource `name` of `type`, the first one found when `name` is null.
std::string resourceBytes(HMODULE module, const wchar_t *type, const wchar_t *name)
{
    if (!name)
        ::EnumResourceNamesW(
                module, type,
                [](HMODULE, LPCWSTR, LPWSTR found, LONG_PTR first) -> BOOL {
                    *reinterpret_cast<LPCWSTR *>(first) = found;
                    return FALSE;
                },
                LONG_PTR(&name));
    HRSRC resource = name ? ::FindResourceW(module, name, type) : nullptr;
    HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    if (!loaded)
        fail("no such resource");
    return {static_cast<const char *>(::LockResource(loaded)), ::SizeofResource(module, resource)};
}

// The directory of an icon resource: a header, then one entry for each image.
#pragma pack(push, 2)
struct IconGroupEntry
{
    BYTE width; // 0 for 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

void printIcons(const wchar_t *file)
{
    const std::string group = resourceBytes(resourcesOf(file), RT_GROUP_ICON, nullptr);
    const size_t count = group.size() >= 6 ? *reinterpret_cast<const WORD *>(&group[4]) : 0;
    if (group.size() < 6 + count * sizeof(IconGroupEntry))
        fail("the icon's directory is cut short");
    for (size_t i = 0; i < count; ++i) {
        IconGroupEntry entry;
        std::memcpy(&entry, &group[6 + i * sizeof(entry)], sizeof(entry));
        print(std::to_string(entry.width ? entry.width : 256) + "x"
              + std::to_string(entry.height ? entry.height : 256) + " "
              + std::to_string(entry.bitCount) + "-bit");
    }
}

void printManifest(const wchar_t *file)
{
    print(resourceBytes(resourcesOf(file), RT_MANIFEST, MAKEINTRESOURCEW(1)));
}

void printShortcut(const wchar_t *file)
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW *link = nullptr;
    IPersistFile *persisted = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void **>(&link)))
        || FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&persisted)))
        || FAILED(persisted->Load(file, STGM_READ)))
        fail("cannot read the shortcut " + utf8(file));
    wchar_t target[MAX_PATH] = {};
    wchar_t folder[MAX_PATH] = {};
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetWorkingDirectory(folder, MAX_PATH);
    print("target " + inQuotes(target));
    print("folder " + inQuotes(folder));
    persisted->Release();
    link->Release();
}

void printDocuments()
{
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder)))
        fail("no Documents folder");
    print(utf8(folder));
}

void printAccessibleNames()
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int number = 0;
    for (HWND child : controlsOf(mainWindow())) {
        IAccessible *object = nullptr;
        BSTR name = nullptr;
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        if (FAILED(::AccessibleObjectFromWindow(child, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                reinterpret_cast<void **>(&object))))
            fail("control " + std::to_string(number + 1) + " has no accessible object");
        object->get_accName(self, &name);
        print(std::to_string(++number) + " " + inQuotes(name ? name : L""));
        ::SysFreeString(name);
        object->Release();
    }
}

// Runs `program` with `arguments` as Explorer starts a program: no standard handles, no console.
int runWithoutHandles(int count, wchar_t **arguments)
{
    std::wstring commandLine;
    for (int i = 0; i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (argument.find_first_of(L" \t\"") != std::wstring::npos || argument.empty())
            commandLine += L'"' + argument + L'"';
        else
            commandLine += argument;
        commandLine += L' ';
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(arguments[0], commandLine.data(), nullptr, nullptr, FALSE,
                          DETACHED_PROCESS, nullptr, nullptr, &startup, &process))
        fail("cannot start " + utf8(arguments[0]));
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return int(status);
}

// Wine takes its desktop down when the last window is gone, and bringing it up again waits for
// a service that never answers (some 10 seconds); one window that is never shown keeps it up.
[[noreturn]] void keepDesktop()
{
    if (!::CreateWindowExW(0, L"STATIC", L"keep-desktop", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           nullptr, nullptr))
        fail("cannot make a window");
    print("ready");
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&message);
    std::exit(0);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    // Places in physical pixels, whatever the resolution of the screen.
    ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // Lines end in "\n" alone, as the shell that reads them expects.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    const std::string command = argc > 1 ? utf8(argv[1]) : "";
    const std::string argument = argc > 2 ? utf8(argv[2]) : "";
    if (command == "window")
        printWindow();
    else if (command == "focus")
        print(std::to_string(focusNumber()));
    else if (command == "text" && argc > 2)
        print(utf8(textOf(control(argument.c_str()))));
    else if (command == "set-text" && argc > 3)
        ::SendMessageW(control(argument.c_str()), WM_SETTEXT, 0, LPARAM(argv[3]));
    else if (command == "center" && argc > 2) {
        RECT rect;
        ::GetWindowRect(control(argument.c_str()), &rect);
        print(std::to_string((rect.left + rect.right) / 2) + " "
              + std::to_string((rect.top + rect.bottom) / 2));
    } else if (command == "close-box")
        printCloseBox();
    else if (command == "close")
        ::PostMessageW(mainWindow(), WM_CLOSE, 0, 0);
    else if (command == "dialog")
        printDialog();
    else if (command == "dialog-open" && argc > 2) {
        HWND dialog = fileDialog();
        ::SendMessageW(fileNameField(dialog), WM_SETTEXT, 0, LPARAM(argv[2]));
        press(dialog, IDOK);
    } else if (command == "dialog-cancel")
        press(fileDialog(), IDCANCEL);
    else if (command == "message")
        printMessage();
    else if (command == "message-ok")
        press(waitForWindow(L"Tarvelo", L"#32770", true), IDOK);
    else if (command == "modules")
        printModules();
    else if (command == "version" && argc > 2)
        printVersion(argv[2]);
    else if (command == "icons" && argc > 2)
        printIcons(argv[2]);
    else if (command == "manifest" && argc > 2)
        printManifest(argv[2]);
    else if (command == "shortcut" && argc > 2)
        printShortcut(argv[2]);
    else if (command == "documents")
        printDocuments();
    else if (command == "accessible-names")
        printAccessibleNames();
    else if (command == "run" && argc > 2)
        return runWithoutHandles(argc - 2, argv + 2);
    else if (command == "keep-desktop")
        keepDesktop();
    else if (command == "nothing-but-main")
        return onlyMainWindowVisible() ? 0 : 1;
    else
        fail("unknown command; see the top of probe.cpp");
    return 0;
}
