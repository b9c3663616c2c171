#include "app/command_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace tarvelo {

namespace {

// Hands `event`'s time to the button's clicked() that `handle` may emit.
template<typename Handle>
void withEventTime(std::optional<std::chrono::milliseconds> &time, const QInputEvent *event,
                   Handle &&handle)
{
    time = std::chrono::milliseconds(event->timestamp());
    std::forward<Handle>(handle)();
    time.reset();
}

} // namespace

CommandButton::CommandButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    // One press a key stroke: holding the key down does not repeat the command.
    if (!event->isAutoRepeat())
        withEventTime(m_clickEventTime, event, [this] { click(); });
}

void CommandButton::keyReleaseEvent(QKeyEvent *event)
{
    // Space clicks on its release.
    withEventTime(m_clickEventTime, event, [this, event] { QPushButton::keyReleaseEvent(event); });
}

void CommandButton::mouseReleaseEvent(QMouseEvent *event)
{
    withEventTime(m_clickEventTime, event,
                  [this, event] { QPushButton::mouseReleaseEvent(event); });
}

} // namespace tarvelo
