#include "app/card_path_box.h"

#include "app/path_text.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tarvelo {

namespace {

// The local path of the first file a drop carries, or an empty string when it carries none.
QString droppedFilePath(const QDropEvent &event)
{
    const QList<QUrl> urls = event.mimeData()->urls();
    return urls.isEmpty() ? QString() : textFromFileUrl(urls.constFirst());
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
    if (droppedFilePath(*event).isEmpty())
        QLineEdit::dragEnterEvent(event);
    else
        event->accept();
    takeAsCopy(event);
}

void CardPathBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (droppedFilePath(*event).isEmpty())
        QLineEdit::dragMoveEvent(event);
    else
        event->accept();
    takeAsCopy(event);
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
