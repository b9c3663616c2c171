#include "windows/error_presenter.h"

#include "windows/wide_text.h"

namespace tarvelo {

void MessageBoxErrorPresenter::present(HWND window, const std::string &message)
{
    ::MessageBoxW(window, wideFromUtf8(message).c_str(), L"Tarvelo", MB_OK | MB_ICONERROR);
}

} // namespace tarvelo
