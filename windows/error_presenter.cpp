/*
 * Converts UTF-8 failure texts to UTF-16 for a system message box.
 */
#include "windows/error_presenter.h"

#include "cards/utf8_path.h"
#include "interface/window_form.h"

namespace tarvelo {

// Blocks until the user dismisses the box; a null `window` leaves it without an owner.
void MessageBoxErrorPresenter::present(HWND window, const std::string &message)
{
    ::MessageBoxW(window, wideFromUtf8(message).c_str(), wideFromUtf8(formWindow.title).c_str(),
                  MB_OK | MB_ICONERROR);
}

} // namespace tarvelo
