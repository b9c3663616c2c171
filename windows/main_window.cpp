#include "windows/main_window.h"

#include "cards/card_conversion.h"
#include "cards/card_selection.h"
#include "cards/utf8_path.h"
#include "interface/exit_status.h"
#include "interface/twips.h"
#include "interface/window_form.h"
#include "windows/current_folder.h"
#include "windows/dropped_file.h"
#include "windows/error_presenter.h"
#include "windows/resource_ids.h"

#include <commctrl.h>

#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>

namespace tarvelo {

namespace {

constexpr wchar_t windowClass[] = L"TarveloWindow";
constexpr DWORD windowStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD windowExStyle = WS_EX_TOOLWINDOW;

// The controls' ids follow the form's order. None is IDOK or IDCANCEL: the dialog manager sends
// those for Enter and Escape.
constexpr int firstControlId = 101;

constexpr int controlId(std::size_t index)
{
    return firstControlId + int(index);
}

constexpr int vgsCardBoxId = controlId(formControlIndex(vgsCardBox));
constexpr int psemuCardBoxId = controlId(formControlIndex(psemuCardBox));

// What draws each kind of control.
struct ControlClass
{
    const wchar_t *windowClass;
    DWORD style;
    DWORD exStyle;
};

constexpr ControlClass controlClass(ControlKind kind)
{
    switch (kind) {
    case ControlKind::pathBox:
        return {WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::button:
        // A plain push button: none is a default button.
        return {WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::label:
    case ControlKind::picture:
        // The window paints the decoration itself (paintDecoration).
        return {WC_STATICW, SS_OWNERDRAW, 0};
    }
    return {};
}

RECT toRect(const PixelRect &rect)
{
    return {rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
}

std::wstring windowText(HWND window)
{
    std::wstring text(size_t(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(::GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

[[noreturn]] void throwSystemFailure(const char *what)
{
    throw std::runtime_error(std::string(what) + " failed (error "
                             + std::to_string(::GetLastError()) + ").");
}

HFONT messageFont(int dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0,
                                      UINT(dpi)))
        return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    return ::CreateFontIndirectW(&metrics.lfMessageFont);
}

HFONT fontOf(const FormFont &design, int dpi)
{
    LOGFONTW font{};
    font.lfHeight = -pixelsFromPoints(design.points, dpi);
    font.lfWeight = design.bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    ::lstrcpynW(font.lfFaceName, wideFromUtf8(design.family).c_str(), LF_FACESIZE);
    return ::CreateFontIndirectW(&font);
}

void deleteFont(HFONT font)
{
    if (font && font != ::GetStockObject(DEFAULT_GUI_FONT))
        ::DeleteObject(font);
}

// Draws `bitmap` stretched to fill `place`, pixel for pixel like the pictures on Linux.
void drawStretched(HDC dc, HBITMAP bitmap, const RECT &place)
{
    BITMAP size{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(size), &size))
        return;
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ previous = ::SelectObject(source, bitmap);
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 source, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    ::SelectObject(source, previous);
    ::DeleteDC(source);
}

} // namespace

MainWindow::MainWindow(FileOpenDialog &dialog, ErrorPresenter &presenter)
    : m_dialog(dialog),
      m_handlers(presenter,
                 [this](int) {
                     if (m_window)
                         ::DestroyWindow(m_window);
                 }),
      m_startFolder(currentFolder()),
      m_doubleClick(std::chrono::milliseconds(::GetDoubleClickTime()))
{ }

MainWindow::~MainWindow()
{
    if (m_window)
        ::DestroyWindow(m_window);
    deleteFont(m_font);
    for (HFONT font : m_formFonts)
        deleteFont(font);
    for (HBITMAP bitmap : m_pictures)
        if (bitmap)
            ::DeleteObject(bitmap);
}

HWND MainWindow::create(HINSTANCE instance)
{
    WNDCLASSEXW windowClassInfo{};
    windowClassInfo.cbSize = sizeof(windowClassInfo);
    windowClassInfo.lpfnWndProc = &MainWindow::windowProc;
    windowClassInfo.hInstance = instance;
    // The program's own icon, at the sizes the system shows a window's icons in.
    const auto programIcon = [instance](int width, int height) {
        return static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(TARVELO_PROGRAM_ICON),
                                               IMAGE_ICON, ::GetSystemMetrics(width),
                                               ::GetSystemMetrics(height), LR_SHARED));
    };
    windowClassInfo.hIcon = programIcon(SM_CXICON, SM_CYICON);
    windowClassInfo.hIconSm = programIcon(SM_CXSMICON, SM_CYSMICON);
    windowClassInfo.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClassInfo.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClassInfo.lpszClassName = windowClass;
    if (!::RegisterClassExW(&windowClassInfo))
        throwSystemFailure("Registering the window class");

    for (int picture = 0; picture < pictureCount; ++picture)
        m_pictures[size_t(picture)] = static_cast<HBITMAP>(
                ::LoadImageW(instance, MAKEINTRESOURCEW(TARVELO_FIRST_PICTURE_BITMAP + picture),
                             IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));

    // Created hidden and unsized: its place depends on the resolution of the screen it is on.
    if (!::CreateWindowExW(windowExStyle, windowClass, wideFromUtf8(formWindow.title).c_str(),
                           windowStyle, 0, 0, 0, 0, nullptr, nullptr, instance, this))
        throwSystemFailure("Creating the window");
    createControls(instance);
    layOut(int(::GetDpiForWindow(m_window)));

    ::ShowWindow(m_window, SW_SHOWNORMAL);
    ::UpdateWindow(m_window);
    HWND focus = ::GetDlgItem(m_window, controlId(formControlIndex(startFocus.control)));
    ::SetFocus(focus);
    if (startFocus.textSelectedBackwards)
        ::SendMessageW(focus, EM_SETSEL, WPARAM(::GetWindowTextLengthW(focus)), 0);
    return m_window;
}

void MainWindow::createControls(HINSTANCE instance)
{
    // Controls are stacked in the order they are created, each below the ones before, and the
    // dialog manager tabs through them in that order: the form's.
    for (size_t index = 0; index < formControlCount; ++index) {
        const FormControl &control = formControls[index];
        const int id = controlId(index);
        const std::wstring text = id == vgsCardBoxId && !m_vgsCardPath.empty()
                ? m_vgsCardPath
                : wideFromUtf8(control.text);
        const ControlClass drawnBy = controlClass(control.kind);
        if (!::CreateWindowExW(drawnBy.exStyle, drawnBy.windowClass, text.c_str(),
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | drawnBy.style, 0, 0, 0, 0,
                               m_window, reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr))
            throwSystemFailure("Creating the window's controls");
        HWND created = ::GetDlgItem(m_window, id);
        // What a screen reader calls it, as on Linux.
        m_accessibleNameTexts[index] = wideFromUtf8(control.accessibleName);
        m_accessibleNames.name(created, m_accessibleNameTexts[index].c_str());
        if (control.kind == ControlKind::pathBox)
            acceptDroppedFile(created);
    }
}

void MainWindow::layOut(int dpi, const RECT *suggestedFrame)
{
    RECT frame = toRect(pixelsFromTwips(formWindow.inside, dpi));
    ::AdjustWindowRectExForDpi(&frame, windowStyle, FALSE, windowExStyle, UINT(dpi));
    if (suggestedFrame)
        frame = *suggestedFrame;
    ::SetWindowPos(m_window, nullptr, frame.left, frame.top, frame.right - frame.left,
                   frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);

    HFONT oldFont = m_font;
    const auto oldFormFonts = m_formFonts;
    m_font = messageFont(dpi);
    for (size_t index = 0; index < formControlCount; ++index) {
        const FormControl &control = formControls[index];
        HWND window = ::GetDlgItem(m_window, controlId(index));
        const PixelRect place = pixelsFromTwips(control.place, dpi);
        ::SetWindowPos(window, nullptr, place.left, place.top, place.width, place.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        m_formFonts[index] = control.font ? fontOf(*control.font, dpi) : nullptr;
        ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fontOfControl(index)), TRUE);
    }
    deleteFont(oldFont);
    for (HFONT font : oldFormFonts)
        deleteFont(font);
}

HFONT MainWindow::fontOfControl(size_t index) const
{
    return m_formFonts[index] ? m_formFonts[index] : m_font;
}

int MainWindow::run()
{
    MSG message;
    BOOL received;
    while ((received = ::GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (received == -1)
            return exitStatus::failed;
        // The dialog manager gives Tab and Shift+Tab, and takes Enter and Escape, which press
        // nothing here: no button is a default or a cancel button.
        if (pressFocusedButton(message) || (m_window && ::IsDialogMessageW(m_window, &message)))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return int(message.wParam);
}

// Enter on a focused button presses it. Outside a dialog box the dialog manager would send
// IDOK instead, since no button becomes the default one on taking the focus.
bool MainWindow::pressFocusedButton(const MSG &message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !m_window)
        return false;
    HWND focus = ::GetFocus();
    if (!focus || !::IsChild(m_window, focus)
        || !(::SendMessageW(focus, WM_GETDLGCODE, 0, 0)
             & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return false;
    ::SendMessageW(focus, BM_CLICK, 0, 0);
    return true;
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *self = static_cast<MainWindow *>(
                reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->m_window = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<MainWindow *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
    }
    return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // Only a button's own click: Enter and Escape come as IDOK and IDCANCEL with no control.
        if (HIWORD(wParam) == BN_CLICKED && lParam)
            pressed(LOWORD(wParam));
        return 0;
    case WM_DRAWITEM:
        paintDecoration(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
        return TRUE;
    case WM_ACTIVATE:
        // A plain window forgets which control had the focus when another window (the dialog,
        // say) takes over; the dialog manager's windows keep it, and so does this one.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = ::GetFocus();
            if (focus && ::IsChild(m_window, focus))
                m_focus = focus;
        } else if (m_focus && ::IsWindow(m_focus)) {
            ::SetFocus(m_focus);
            return 0;
        }
        break;
    case WM_SIZE:
        // Without a task-bar entry a minimised window could not be brought back, and it has
        // no maximised form: whoever offers either, the window undoes it.
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED)
            ::PostMessageW(m_window, WM_SYSCOMMAND, SC_RESTORE, 0);
        return 0;
    case WM_DPICHANGED:
        // Moved to a screen of another resolution: the system proposes where the window goes.
        layOut(HIWORD(wParam), reinterpret_cast<const RECT *>(lParam));
        return 0;
    case WM_GETOBJECT:
        // A screen reader asks: the controls get their names before it reads them.
        m_accessibleNames.give();
        break;
    case WM_DESTROY:
        m_accessibleNames.clear();
        ::PostQuitMessage(m_handlers.status());
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(m_window, message, wParam, lParam);
}

// Each picture and the label paint what shows through them: the pictures and the label, bottom
// up, the label's text on a transparent ground. Where controls lie above them the system clips.
void MainWindow::paintDecoration(const DRAWITEMSTRUCT &item) const
{
    auto placeOf = [this](int id) {
        RECT place{};
        HWND control = ::GetDlgItem(m_window, id);
        ::GetWindowRect(control, &place);
        ::MapWindowPoints(HWND_DESKTOP, m_window, reinterpret_cast<POINT *>(&place), 2);
        return place;
    };
    const RECT itemPlace = placeOf(int(item.CtlID));
    POINT previousOrigin;
    ::SetViewportOrgEx(item.hDC, -itemPlace.left, -itemPlace.top, &previousOrigin);

    ::FillRect(item.hDC, &itemPlace, ::GetSysColorBrush(COLOR_BTNFACE));
    for (size_t index = formControlCount; index-- > 0;) {
        const FormControl &control = formControls[index];
        RECT place = placeOf(controlId(index));
        if (control.kind == ControlKind::picture) {
            drawStretched(item.hDC, m_pictures[size_t(control.picture)], place);
        } else if (control.kind == ControlKind::label) {
            const std::wstring text = windowText(::GetDlgItem(m_window, controlId(index)));
            HGDIOBJ previousFont = ::SelectObject(item.hDC, fontOfControl(index));
            ::SetBkMode(item.hDC, TRANSPARENT);
            ::SetTextColor(item.hDC,
                           control.ink
                                   ? RGB(control.ink->red, control.ink->green, control.ink->blue)
                                   : ::GetSysColor(COLOR_BTNTEXT));
            ::DrawTextW(item.hDC, text.c_str(), int(text.size()), &place,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            ::SelectObject(item.hDC, previousFont);
        }
    }
    ::SetViewportOrgEx(item.hDC, previousOrigin.x, previousOrigin.y, nullptr);
}

void MainWindow::pressed(int control)
{
    const std::size_t index = std::size_t(control - firstControlId);
    const FormButton *button
            = index < formControlCount ? formButtonOf(formControls[index].objectName) : nullptr;
    if (!button)
        return;
    m_handlers.run(m_window, [this, button] { press(*button); });
}

void MainWindow::press(const FormButton &button)
{
    switch (button.action) {
    case ButtonAction::browseForVgsCard:
        browse(controlId(*button.box), vgsCardSettings());
        break;
    case ButtonAction::browseForPsemuCard:
        browse(controlId(*button.box), psemuCardSettings());
        break;
    case ButtonAction::convert:
        convert();
        break;
    case ButtonAction::exit:
        m_handlers.end(exitStatus::done);
        break;
    }
}

void MainWindow::browse(int box, const CardKindSettings &kind)
{
    ::SetDlgItemTextW(m_window, box, wideFromUtf8(browseForCard(m_dialog, kind)).c_str());
}

void MainWindow::convert()
{
    // GetMessageTime: the time of the input message that made the click.
    if (m_doubleClick.ignores(std::chrono::milliseconds(DWORD(::GetMessageTime()))))
        return;
    // The boxes' UTF-16 texts are the paths' native form: they go to the rename unchanged.
    const SystemPath vgsPath(windowText(::GetDlgItem(m_window, vgsCardBoxId)));
    const SystemPath psemuPath(windowText(::GetDlgItem(m_window, psemuCardBoxId)));
    ConvertCard(vgsPath, psemuPath, m_startFolder);
    m_doubleClick.converted();
}

} // namespace tarvelo
