/*
 * Builds a dialog with an icon, a read-only message and an OK button, and fixes its size to suit
 * the message and the screen. The constructor puts all widgets into the layout before
 * fitToScreen() runs, because that method measures the layout to learn what room is left for the
 * text. The message is kept only in the text widget, from which message() reads it back for
 * assistive tools. They reach it through an accessible interface whose factory the constructor
 * installs, and showEvent() raises the alert that announces it.
 */
#include "app/error_box.h"

#include "interface/window_form.h"

#include <QAccessibleWidget>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvelo {

namespace {

// The widest the message is laid out, as a message box would: wider lines are hard to read.
constexpr int widestText = 500;
// Short messages still get this width, unless the screen leaves less.
constexpr int narrowestText = 250;

// Announced as a standard message box is: an alert, whose description is its message, which a
// screen reader reads out when it appears.
class AccessibleErrorBox : public QAccessibleWidget
{
public:
    explicit AccessibleErrorBox(ErrorBox *box) : QAccessibleWidget(box, QAccessible::AlertMessage)
    { }

    // Name and description are read from the live widget at each call; other kinds of text keep
    // the base class's answer.
    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return widget()->windowTitle();
        case QAccessible::Description:
            return static_cast<const ErrorBox *>(widget())->message();
        default:
            return QAccessibleWidget::text(kind);
        }
    }
};

// Returning null leaves objects of other classes to the other factories. The name comparison is
// what makes the cast to ErrorBox valid.
QAccessibleInterface *accessibleErrorBox(const QString &className, QObject *object)
{
    if (className != QLatin1String(ErrorBox::staticMetaObject.className()))
        return nullptr;
    return new AccessibleErrorBox(static_cast<ErrorBox *>(object));
}

} // namespace

ErrorBox::ErrorBox(QWidget *parent, const QString &message)
    : QDialog(parent), m_text(new QPlainTextEdit(this))
{
    // A static local is initialised once, so the factory is installed with the first box and not
    // again for later ones.
    static const bool accessibleAsAlert = (QAccessible::installFactory(accessibleErrorBox), true);
    Q_UNUSED(accessibleAsAlert);
    setObjectName(QStringLiteral("ErrorBox"));
    // Captioned with the program's name, as the window is.
    setWindowTitle(QString::fromUtf8(formWindow.title));

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ErrorIcon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                            .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);

    m_text->setObjectName(QStringLiteral("ErrorText"));
    m_text->setReadOnly(true);
    m_text->setPlainText(message);
    // Breaking anywhere keeps a long path without spaces readable, as there is no horizontal
    // scroll bar to reach its end.
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->viewport()->setAutoFillBackground(false);
    m_text->setAccessibleName(QStringLiteral("Message"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);

    fitToScreen(message);
    // Focus on OK lets the keyboard dismiss the box at once, rather than starting in the text.
    m_ok->setFocus();
}

QString ErrorBox::message() const
{
    return m_text->toPlainText();
}

void ErrorBox::showEvent(QShowEvent *event)
{
    // The alert follows the base class's handling, once for each show event.
    QDialog::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void ErrorBox::fitToScreen(const QString &message)
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);

    // Everything around the text: the icon, margins and spacing, the button row, the frame.
    const QSize around = sizeHint() - m_text->sizeHint();
    // The window frame is not part of the size hint, so two title bar heights are set aside for
    // it.
    const int frameAllowance = 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    // With 80 pixels around the text, a screen 400 wide allows 400 - 80 - 16 = 304, and one 1920
    // wide the full 500. The outer max keeps the width positive on a tiny screen.
    const int maxTextWidth
            = std::max(1, std::min(widestText, available.width() - around.width() - 16));
    const int maxTextHeight = std::max(1, available.height() - around.height() - frameAllowance);

    // The text laid out as the box will lay it out, at the width it needs up to the widest.
    QTextDocument textLayout;
    // Font, wrapping and margin must match the visible widget, or the measured height would not be
    // the one it needs.
    textLayout.setDefaultFont(m_text->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textLayout.setDefaultTextOption(option);
    textLayout.setDocumentMargin(m_text->document()->documentMargin());
    textLayout.setPlainText(message);
    // The cast drops the fraction, so one is added: 312.4 becomes 313, and the longest line does
    // not wrap for want of part of a pixel.
    const int natural = int(textLayout.idealWidth()) + 1;
    // With a limit of 500, a natural width of 120 gives 250, 313 stays 313 and 700 gives 500. The
    // limit is applied last, so a narrow screen overrides the minimum.
    const int textWidth = std::min(maxTextWidth, std::max(narrowestText, natural));
    textLayout.setTextWidth(textWidth);
    const int textHeight = std::min(maxTextHeight, int(textLayout.size().height()) + 2);
    // Text that reaches the height limit may scroll, so the bar's width is added to keep the
    // wrapping width that was measured.
    m_text->setFixedSize(textWidth
                                 + m_text->verticalScrollBar()->sizeHint().width()
                                         * (textHeight == maxTextHeight ? 1 : 0),
                         textHeight);
    // The layout must take in the text's new fixed size before sizeHint() is read for the whole
    // box.
    layout()->activate();
    setFixedSize(sizeHint().boundedTo(available.size()));
}

} // namespace tarvelo
