#include "app/card_path_box.h"

namespace tarvelo {

CardPathBox::CardPathBox(const QString &text, QWidget *parent) : QLineEdit(parent)
{
    setPath(text);
}

void CardPathBox::setPath(const QString &path)
{
    setText(path);
    setCursorPosition(0);
}

} // namespace tarvelo
