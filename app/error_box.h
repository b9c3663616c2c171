#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tarvelo {

// The window that tells of a failure: an error icon, the message and OK, captioned with the
// program's name. The message is plain text, shown character for character (nothing in it is
// taken as markup, so nothing it names is ever read), and wraps anywhere, so that a long path
// without blanks breaks over lines. The box is never larger than the screen: a message too long
// for it scrolls, and OK stays in view.
class ErrorBox : public QDialog
{
    Q_OBJECT

public:
    ErrorBox(QWidget *parent, const QString &message);

    QString message() const;

protected:
    // Screen readers hear an alert with the message, as for a standard message box.
    void showEvent(QShowEvent *event) override;

private:
    void fitToScreen(const QString &message);

    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace tarvelo
