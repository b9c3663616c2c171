/*
 * Shows a failure in a box that lives only for the call, which returns once the user closes it.
 */
#include "app/error_box_presenter.h"

#include "app/error_box.h"
#include "app/platform_start.h"

#include <QString>

namespace tarvelo {

void ErrorBoxPresenter::present(QWidget *window, const std::string &message)
{
    ErrorBox box(window, QString::fromStdString(message));
    hintMessageWindow(box);
    box.exec();
}

} // namespace tarvelo
