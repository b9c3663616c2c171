/*
 * Swaps Qt's message handler for one that stores messages, and later either replays or drops them.
 * The handler is a plain function without an object to refer to, so the store and the previous
 * handler are shared by the whole file, and only one guard may be active at a time.
 */
#include "app/linux/platform_start_guard.h"

#include "interface/exit_status.h"
#include "interface/program_name.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tarvelo {

namespace {

// The message context holds bare pointers, so its strings are copied to last until the replay.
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
        const std::string reason(qPrintable(text.section(QLatin1Char('\n'), 0, 0)));
        // Only the first line of the library's text is kept. _Exit() runs no destructors and need
        // not flush streams, hence the explicit flush before it.
        printProgramMessage(std::string(cannotReachADisplay) + reason);
        std::fflush(stderr);
        std::_Exit(exitStatus::cannotStart);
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
    // The destructor calls this again after an explicit end(), which must then change nothing.
    if (m_ended)
        return;
    m_ended = true;
    // The previous handler goes back first: otherwise the replay would reach holdMessage() and
    // append to the list being walked.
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
    // Emptied before end(), which then has nothing to replay.
    heldMessages.clear();
    end();
    printProgramMessage(qPrintable(problem));
}

} // namespace tarvelo
