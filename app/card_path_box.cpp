#include "app/card_path_box.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tarvelo {

namespace {

// The local path of the first file a drop carries, or an empty string when it carries none.
QString droppedFilePath(const QDropEvent &event)
{
    const QList<QUrl> urls = event.mimeData()->urls();
    return urls.isEmpty() ? QString() : urls.constFirst().toLocalFile();
}

// Takes a file drop as a copy: the path is only read, and a move could make the source remove
// the file.
bool acceptAsFileDrop(QDropEvent *event)
{
    if (droppedFilePath(*event).isEmpty() || !(event->possibleActions() & Qt::CopyAction))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

CardPathBox::CardPathBox(const QString &text, QWidget *parent) : QLineEdit(parent)
{
    setPath(text);
}

void CardPathBox::setPath(const QString &path)
{
    setText(path);
    setCursorPosition(0);
}

void CardPathBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptAsFileDrop(event))
        QLineEdit::dragEnterEvent(event);
}

void CardPathBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptAsFileDrop(event))
        QLineEdit::dragMoveEvent(event);
}

void CardPathBox::dropEvent(QDropEvent *event)
{
    if (acceptAsFileDrop(event))
        setPath(droppedFilePath(*event));
    else
        QLineEdit::dropEvent(event);
}

} // namespace tarvelo
