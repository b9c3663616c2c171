#include "app/message_box_error_presenter.h"

#include "app/error_box.h"

namespace tarvelo {

void MessageBoxErrorPresenter::present(QWidget *window, const QString &message)
{
    ErrorBox box(window, message);
    box.exec();
}

} // namespace tarvelo
