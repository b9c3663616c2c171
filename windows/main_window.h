#pragma once

#include "cards/double_click_filter.h"
#include "cards/system_path.h"
#include "interface/error_rule.h"
#include "interface/window_form.h"
#include "windows/accessible_names.h"
#include "windows/error_presenter.h"

#include <array>
#include <cstddef>
#include <string>

#include <windows.h>

namespace tarvelo {

class FileOpenDialog;
struct CardKindSettings;

// Form1, the program's one window: two card path boxes with their "?" browse buttons, Convert
// and Exit, and the two pictures with the label "2" as decoration.
class MainWindow
{
public:
    MainWindow(FileOpenDialog &dialog, ErrorPresenter &presenter);
    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;
    ~MainWindow();

    // Creates the window with its controls at the design's places, scaled to the screen's
    // resolution, and shows it with the focus in the Psemu path box.
    HWND create(HINSTANCE instance);
    // The VGS path box starts with `path` rather than its prompt, unless `path` is empty. Set
    // before create().
    void setVgsCardPath(const std::wstring &path) { m_vgsCardPath = path; }
    // Runs the message loop until the program ends and answers its exit status.
    int run();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls(HINSTANCE instance);
    // Places the window (at its design place, or in `suggestedFrame`) and every control, with
    // fonts, for `dpi` dots per inch.
    void layOut(int dpi, const RECT *suggestedFrame = nullptr);
    bool pressFocusedButton(const MSG &message);
    void paintDecoration(const DRAWITEMSTRUCT &item) const;
    // The form control's own font, or the standard one.
    HFONT fontOfControl(std::size_t index) const;

    // Runs the action of the button with the id `control` under the error rule.
    void pressed(int control);
    // The handler of each button's action.
    void press(const FormButton &button);
    void browse(int box, const CardKindSettings &kind);
    void convert();

    FileOpenDialog &m_dialog;
    HWND m_window = nullptr;
    HFONT m_font = nullptr; // the standard font
    std::array<HFONT, formControlCount> m_formFonts{}; // null where a control has none
    std::array<HBITMAP, pictureCount> m_pictures{};
    // The controls' accessible names, kept for m_accessibleNames.
    std::array<std::wstring, formControlCount> m_accessibleNameTexts;
    HWND m_focus = nullptr; // the control that had the focus when the window lost it
    // Ending the program closes the window; the message loop then ends with the status.
    HandlerRunner<HWND> m_handlers;
    std::wstring m_vgsCardPath;
    // Relative card paths point into the folder the program started in, by its path: the
    // file-open dialog may change the current folder, and the folder may be deleted.
    SystemPath m_startFolder;
    DoubleClickFilter m_doubleClick;
    AccessibleNames m_accessibleNames;
};

} // namespace tarvelo
