#pragma once

#include <QPushButton>

#include <chrono>
#include <optional>

namespace tarvelo {

// A command button that Enter and keypad Enter press when it has the focus, as Space does. It is
// never a default button: Enter elsewhere in the window presses nothing.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    CommandButton(const QString &caption, QWidget *parent);

    // While clicked() is handled, the time of the input event that made the click, on the window
    // system's clock; none for a click without one (an assistive tool's action, say).
    std::optional<std::chrono::milliseconds> clickEventTime() const { return m_clickEventTime; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<std::chrono::milliseconds> m_clickEventTime;
};

} // namespace tarvelo
