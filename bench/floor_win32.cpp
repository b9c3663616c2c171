// The floor the Windows front-end is measured against: the least a Win32 program can do to show
// a tool window of the same size, with the same styles and the same controls as tarvelo.exe's
// (two edit boxes, four buttons and three statics, with the same texts, the system's message
// font and the label's bold Arial), in the common controls of version 6 that its manifest asks
// for (floor_win32.rc). It has no pictures, no icon, no command line, no COM, no accessible
// names and no keyboard handling of its own. Built by bench/run.sh with MinGW-w64.

#include <windows.h>

#include <commctrl.h>

namespace {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Control
{
    const wchar_t *windowClass;
    const wchar_t *text;
    RECT place; // left, top, width, height at 96 dots per inch
    DWORD style;
    DWORD exStyle;
};

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"Floor";
    RegisterClassW(&windowClass);

    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD extendedStyle = WS_EX_TOOLWINDOW;
    RECT frame{156, 111, 156 + 183, 111 + 102};
    AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    HWND window = CreateWindowExW(extendedStyle, L"Floor", L"Floor", style, frame.left, frame.top,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    LOGFONTW arial{};
    arial.lfHeight = -13; // 9.75 pt at 96 dots per inch
    arial.lfWeight = FW_BOLD;
    arial.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(arial.lfFaceName, L"Arial", LF_FACESIZE);
    HFONT labelFont = CreateFontIndirectW(&arial);

    const DWORD box = WS_TABSTOP | ES_AUTOHSCROLL;
    const DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
    const Control controls[] = {
            {WC_EDITW, L"Select Psemu Card>>", {40, 40, 113, 25}, box, WS_EX_CLIENTEDGE},
            {WC_BUTTONW, L"?", {152, 8, 25, 25}, button, 0},
            {WC_EDITW, L"Select VGS Card >>>>", {40, 8, 113, 25}, box, WS_EX_CLIENTEDGE},
            {WC_BUTTONW, L"?", {152, 40, 25, 25}, button, 0},
            {WC_BUTTONW, L"Convert", {40, 72, 65, 25}, button, 0},
            {WC_BUTTONW, L"Exit", {104, 72, 65, 25}, button, 0},
            {WC_STATICW, L"2", {32, 24, 9, 17}, 0, 0},
            {WC_STATICW, L"", {0, 0, 46, 41}, 0, 0},
            {WC_STATICW, L"", {0, 40, 41, 33}, 0, 0},
    };
    for (const Control &control : controls) {
        HWND child = CreateWindowExW(control.exStyle, control.windowClass, control.text,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | control.style,
                                     control.place.left, control.place.top, control.place.right,
                                     control.place.bottom, window, nullptr, instance, nullptr);
        SendMessageW(child, WM_SETFONT,
                     reinterpret_cast<WPARAM>(control.text[0] == L'2' ? labelFont : font), FALSE);
    }
    ShowWindow(window, show);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
