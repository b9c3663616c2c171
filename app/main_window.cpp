#include "app/main_window.h"

#include "app/card_path_box.h"
#include "app/command_button.h"
#include "app/path_text.h"
#include "app/picture_pixels.h"
#include "app/twips.h"
#include "cards/card_conversion.h"
#include "cards/card_selection.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>

namespace tarvelo {

namespace {

// Where the inside of the window stands on the screen, and its size.
constexpr QRect windowGeometry = rectFromTwips(2340, 1665, 2745, 1530);

QLabel *addPicture(QWidget *window, const char *name, const PicturePixels &pixels,
                   const QRect &geometry)
{
    auto *picture = new QLabel(window);
    picture->setObjectName(QLatin1String(name));
    // The image only borrows the pixels; the pixmap takes them in the same format, unconverted.
    const QImage image(reinterpret_cast<const uchar *>(pixels.pixels), pixels.width, pixels.height,
                       qsizetype(pixels.width) * qsizetype(sizeof(*pixels.pixels)),
                       QImage::Format_RGB32);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setScaledContents(true);
    picture->setGeometry(geometry);
    return picture;
}

// A plain widget is announced as a client area; the window is announced as a window.
QAccessibleInterface *accessibleMainWindow(const QString &className, QObject *object)
{
    if (className != QLatin1String(MainWindow::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}

} // namespace

MainWindow::MainWindow(FileOpenDialog &dialog, ErrorPresenter &presenter)
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_dialog(dialog),
      m_runtime(presenter),
      m_doubleClick(
              std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval()))
{
    m_clock.start();
    static const bool accessibleAsWindow
            = (QAccessible::installFactory(accessibleMainWindow), true);
    Q_UNUSED(accessibleAsWindow);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tarvelo"));
    setAccessibleName(QStringLiteral("Tarvelo"));
    setGeometry(windowGeometry);
    setFixedSize(windowGeometry.size());

    // Siblings created later are drawn above earlier ones: the decoration first, bottom up,
    // then the controls, which lie above everything.
    createDecoration();
    createControls();
    setTabOrderAndFocus();
}

void MainWindow::createDecoration()
{
    addPicture(this, "Image2", psemuEmblemPixels, rectFromTwips(0, 600, 615, 495))
            ->setAccessibleName(QStringLiteral("Psemu emblem"));
    addPicture(this, "Image1", vgsFigurePixels, rectFromTwips(0, 0, 690, 615))
            ->setAccessibleName(QStringLiteral("VGS figure"));

    auto *label1 = new QLabel(QStringLiteral("2"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setAccessibleName(QStringLiteral("to"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    label1->setFont(font);
    label1->setAttribute(Qt::WA_TranslucentBackground);
    label1->setAutoFillBackground(false);
    label1->setGeometry(rectFromTwips(480, 360, 135, 255));
}

void MainWindow::createControls()
{
    const QString questionMark = QStringLiteral("?");
    m_text2 = addPathBox("Text2", QStringLiteral("Select VGS Card >>>>"),
                         rectFromTwips(600, 120, 1695, 375), QStringLiteral("VGS card path"));
    m_command1 = addButton("Command1", questionMark, rectFromTwips(2280, 120, 375, 375),
                           QStringLiteral("Browse for the VGS card"), &MainWindow::command1Click);
    m_text1 = addPathBox("Text1", QStringLiteral("Select Psemu Card>>"),
                         rectFromTwips(600, 600, 1695, 375), QStringLiteral("Psemu card path"));
    m_command2 = addButton("Command2", questionMark, rectFromTwips(2280, 600, 375, 375),
                           QStringLiteral("Browse for the Psemu card"), &MainWindow::command2Click);
    m_command3 = addButton(
            "Command3", QStringLiteral("Convert"), rectFromTwips(600, 1080, 975, 375),
            QStringLiteral("Convert the VGS card to a Psemu card"), &MainWindow::command3Click);
    m_command4 = addButton("Command4", QStringLiteral("Exit"), rectFromTwips(1560, 1080, 975, 375),
                           QStringLiteral("Exit"), &MainWindow::command4Click);
}

void MainWindow::setTabOrderAndFocus()
{
    setTabOrder(m_text1, m_command1);
    setTabOrder(m_command1, m_text2);
    setTabOrder(m_text2, m_command2);
    setTabOrder(m_command2, m_command3);
    setTabOrder(m_command3, m_command4);
    m_text1->setFocus();
    // Typing straight after start replaces the prompt instead of running on into it; the
    // selection runs backwards so that the box still shows the beginning of its text.
    m_text1->setSelection(int(m_text1->text().size()), -int(m_text1->text().size()));
}

QPushButton *MainWindow::addButton(const char *name, const QString &caption, const QRect &geometry,
                                   const QString &accessibleName, void (MainWindow::*handler)())
{
    auto *button = new CommandButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(accessibleName);
    button->setGeometry(geometry);
    connect(button, &QPushButton::clicked, this, [this, button, handler] {
        m_runtime.runHandler(this, [this, handler] { (this->*handler)(); });
        returnFocusTo(button);
    });
    return button;
}

CardPathBox *MainWindow::addPathBox(const char *name, const QString &text, const QRect &geometry,
                                    const QString &accessibleName)
{
    auto *box = new CardPathBox(text, this);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleName);
    box->setGeometry(geometry);
    return box;
}

void MainWindow::setVgsCardPath(const QString &path)
{
    m_text2->setPath(path);
}

void MainWindow::returnFocusTo(QWidget *control)
{
    // When a dialog closes, some window managers (and no window manager at all) leave the
    // keyboard nowhere: the window takes it back, for the control that opened the dialog.
    if (!isVisible())
        return;
    activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

void MainWindow::command1Click()
{
    m_text2->setPath(textFromPath(browseForCard(m_dialog, vgsCardSettings())));
}

void MainWindow::command2Click()
{
    m_text1->setPath(textFromPath(browseForCard(m_dialog, psemuCardSettings())));
}

void MainWindow::command3Click()
{
    const auto now = [this] {
        return std::chrono::milliseconds(m_clock.elapsed());
    };
    if (m_doubleClick.ignores(now()))
        return;
    const auto vgsPath = cardPathFromText(m_text2->path());
    const auto psemuPath = cardPathFromText(m_text1->path());
    ConvertCard(vgsPath, psemuPath);
    // Counted from the conversion's end: a second click that waited in the queue behind a slow
    // conversion belongs to the same double-click.
    m_doubleClick.converted(now());
}

void MainWindow::command4Click()
{
    close();
    m_runtime.end(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A tool window does not count as the last window for Qt, so closing it would leave the
    // event loop running.
    event->accept();
    m_runtime.end(0);
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Some window managers offer minimise and maximise whatever the window asks for. Having no
    // task-bar entry, a minimised window could not be brought back, so the window undoes both.
    constexpr Qt::WindowStates refused
            = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & refused))
        QTimer::singleShot(0, this, &MainWindow::restoreNormalState);
}

void MainWindow::restoreNormalState()
{
    if (!isVisible() && !isMinimized())
        return; // closed meanwhile
    setWindowState(Qt::WindowNoState);
    show();
    activateWindow();
}

} // namespace tarvelo
