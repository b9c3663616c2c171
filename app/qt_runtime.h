#pragma once

#include "app/error_presenter.h"
#include "interface/error_rule.h"

#include <QCoreApplication>

namespace tarvelo {

// The Qt window's runtime adapter: its click handlers run under the error rule, a failure is
// shown by its presenter, and the program ends as Qt's event loop returns the status.
class QtRuntime : public HandlerRunner<QWidget *>
{
public:
    // The presenter must outlive the runtime.
    explicit QtRuntime(ErrorPresenter &presenter)
        : HandlerRunner(presenter, [](int status) { QCoreApplication::exit(status); })
    { }
};

} // namespace tarvelo
