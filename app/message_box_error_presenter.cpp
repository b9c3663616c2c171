#include "app/message_box_error_presenter.h"

#include <QMessageBox>

namespace tarvelo {

void MessageBoxErrorPresenter::present(QWidget *window, const QString &message)
{
    QMessageBox::critical(window, QStringLiteral("Tarvelo"), message);
}

} // namespace tarvelo
