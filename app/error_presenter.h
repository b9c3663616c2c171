#pragma once

#include <QString>

class QWidget;

namespace tarvelo {

// Tells the user about a failure. Returns once the user has dismissed the message.
class ErrorPresenter
{
public:
    virtual ~ErrorPresenter() = default;
    virtual void present(QWidget *window, const QString &message) = 0;
};

} // namespace tarvelo
