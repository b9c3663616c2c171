#include "app/linux/platform_start_guard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace tarvelo {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // The library would abort once this returns.
        std::fprintf(stderr, "tarvelo: cannot reach a display: %s\n",
                     qPrintable(text.section(QLatin1Char('\n'), 0, 0)));
        std::fflush(stderr);
        std::_Exit(2);
    }
    heldMessages.append(
            {type, context.file, context.line, context.function, context.category, text});
}

} // namespace

PlatformStartGuard::PlatformStartGuard()
{
    previousHandler = qInstallMessageHandler(holdMessage);
}

void PlatformStartGuard::end()
{
    if (m_ended)
        return;
    m_ended = true;
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &message : std::as_const(heldMessages)) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
}

void PlatformStartGuard::reportFailure(const QString &problem)
{
    heldMessages.clear();
    end();
    std::fprintf(stderr, "tarvelo: %s\n", qPrintable(problem));
}

} // namespace tarvelo
