/*
 * Builds a new modal box for each message, hinted before exec() shows it and blocks.
 */
#include "app/message_box_error_presenter.h"

#include "app/error_box.h"
#include "app/platform_start.h"

namespace tarvelo {

void MessageBoxErrorPresenter::present(QWidget *window, const QString &message)
{
    ErrorBox box(window, message);
    hintMessageWindow(box);
    box.exec();
}

} // namespace tarvelo
