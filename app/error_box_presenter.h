#pragma once

#include "app/error_presenter.h"

namespace tarvelo {

// Shows the failure in a modal error box (see error_box.h) on the window.
class ErrorBoxPresenter : public ErrorPresenter
{
public:
    void present(QWidget *window, const std::string &message) override;
};

} // namespace tarvelo
