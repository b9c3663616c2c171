#include "app/card_path_box.h"

#include "app/path_text.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <utility>

namespace tarvelo {

namespace {

// The path in a dropped text, as a terminal or an editor drags one: a file URL or an absolute
// path, on a line of its own; an empty string for any other text.
QString pathInText(QString text)
{
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.endsWith(u'\r'))
        text.chop(1);
    if (text.isEmpty() || text.contains(u'\n') || text.contains(u'\r'))
        return {};
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return textFromFileUrl(QUrl(text, QUrl::StrictMode));
    return QDir::isAbsolutePath(text) ? text : QString();
}

// The path a drop carries: the local path of the first file, or a path dropped as text; an
// empty string when it carries none.
QString droppedFilePath(const QDropEvent &event)
{
    const QMimeData &data = *event.mimeData();
    const QList<QUrl> urls = data.urls();
    if (!urls.isEmpty())
        return textFromFileUrl(urls.constFirst());
    return data.hasText() ? pathInText(data.text()) : QString();
}

// Every drop is taken as a copy, whatever the source prefers: the box only reads what it is
// given, and after a move the source would delete it. A source that offers no copy is refused.
void takeAsCopy(QDropEvent *event)
{
    if (!event->isAccepted())
        return;
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

// A drag that carries a path is taken; any other is the line edit's to answer, as text it
// would insert. Either way, it is taken only as a copy.
template<typename LineEditAnswer>
void answerDrag(QDragMoveEvent *event, LineEditAnswer &&lineEditAnswer)
{
    if (droppedFilePath(*event).isEmpty())
        std::forward<LineEditAnswer>(lineEditAnswer)();
    else
        event->accept();
    takeAsCopy(event);
}

} // namespace

CardPathBox::CardPathBox(const QString &text, QWidget *parent) : QLineEdit(parent)
{
    setPath(text);
}

void CardPathBox::setPath(const QString &path)
{
    m_path = path;
    m_shown = tarvelo::displayText(path);
    setText(m_shown);
    setCursorPosition(0);
}

QString CardPathBox::path() const
{
    return text() == m_shown ? m_path : text();
}

void CardPathBox::dragEnterEvent(QDragEnterEvent *event)
{
    answerDrag(event, [this, event] { QLineEdit::dragEnterEvent(event); });
}

void CardPathBox::dragMoveEvent(QDragMoveEvent *event)
{
    answerDrag(event, [this, event] { QLineEdit::dragMoveEvent(event); });
}

void CardPathBox::dropEvent(QDropEvent *event)
{
    if (!(event->possibleActions() & Qt::CopyAction)) {
        takeAsCopy(event);
        return;
    }
    const QString path = droppedFilePath(*event);
    if (path.isEmpty()) {
        // The line edit inserts the text; offered only a copy, it treats the drop as one.
        QDropEvent copy(event->position(), Qt::CopyAction, event->mimeData(), event->buttons(),
                        event->modifiers());
        QLineEdit::dropEvent(&copy);
        event->setAccepted(copy.isAccepted());
    } else {
        setPath(path);
        event->accept();
    }
    takeAsCopy(event);
}

} // namespace tarvelo
