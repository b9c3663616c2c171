#pragma once

#include "app/error_presenter.h"

namespace tarvelo {

// A modal critical message box on the window, captioned with the program's name.
class MessageBoxErrorPresenter : public ErrorPresenter
{
public:
    void present(QWidget *window, const QString &message) override;
};

} // namespace tarvelo
