#pragma once

#include "interface/error_presenter.h"

class QWidget;

namespace tarvelo {

// Tells the user about a failure, on the Qt window.
using ErrorPresenter = ErrorPresenterOf<QWidget *>;

} // namespace tarvelo
