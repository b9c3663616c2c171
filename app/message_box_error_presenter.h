#pragma once

#include "app/error_presenter.h"

namespace tarvelo {

// A modal error box (see error_box.h) on the window.
class MessageBoxErrorPresenter : public ErrorPresenter
{
public:
    void present(QWidget *window, const QString &message) override;
};

} // namespace tarvelo
