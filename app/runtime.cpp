/*
 * Handler failures go to the presenter on the handler's window, while both ways of ending the
 * program meet in end().
 */
#include "app/runtime.h"

#include "app/error_presenter.h"

#include <QCoreApplication>
#include <QString>

namespace tarvelo {

void Runtime::runHandler(QWidget *window, const std::function<void()> &handler)
{
    runUnderErrorRule(
            m_end, handler,
            [this, window](const std::string &message) {
                m_presenter.present(window, QString::fromStdString(message));
            },
            [this](int status) { end(status); });
}

void Runtime::end(int status)
{
    // Recorded first, since exit() only asks the event loop to return.
    m_end.begin(status);
    QCoreApplication::exit(status);
}

} // namespace tarvelo
