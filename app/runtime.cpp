#include "app/runtime.h"

#include "app/error_presenter.h"

#include <QCoreApplication>
#include <QString>

#include <exception>

namespace tarvelo {

void Runtime::runHandler(QWidget *window, const std::function<void()> &handler)
{
    if (m_ending)
        return;
    QString message;
    try {
        handler();
        return;
    } catch (const std::exception &error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("An unknown error occurred.");
    }
    m_presenter.present(window, message);
    end(1);
}

void Runtime::end(int status)
{
    m_ending = true;
    QCoreApplication::exit(status);
}

} // namespace tarvelo
