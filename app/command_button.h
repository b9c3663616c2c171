#pragma once

#include <QPushButton>

namespace tarvelo {

// A command button that Enter and keypad Enter press when it has the focus, as Space does. It is
// never a default button: Enter elsewhere in the window presses nothing.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    CommandButton(const QString &caption, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tarvelo
