#include "app/main_window.h"

#include "app/card_path_box.h"
#include "app/command_button.h"
#include "app/path_text.h"
#include "app/picture_pixmap.h"
#include "app/text_size_layout.h"
#include "cards/card_conversion.h"
#include "cards/card_selection.h"
#include "interface/exit_status.h"
#include "interface/window_form.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvelo {

namespace {

constexpr std::size_t vgsCardBoxIndex = formControlIndex(vgsCardBox);
constexpr std::size_t psemuCardBoxIndex = formControlIndex(psemuCardBox);

// Qt scales device-independent pixels to the screen itself; `dpi` is above the standard only
// where the user's text needs a larger layout.
QRect geometryOf(const TwipsRect &place, int dpi)
{
    const PixelRect pixels = pixelsFromTwips(place, dpi);
    return {pixels.left, pixels.top, pixels.width, pixels.height};
}

QLabel *addPicture(QWidget *window, const PicturePixels &pixels)
{
    auto *picture = new QLabel(window);
    picture->setPixmap(pixmapOf(pixels, QImage::Format_RGB32));
    picture->setScaledContents(true);
    return picture;
}

QLabel *addLabel(QWidget *window, const FormControl &control)
{
    auto *label = new QLabel(QString::fromUtf8(control.text), window);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    return label;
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
      m_handlers(presenter),
      m_doubleClick(
              std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval()))
{
    static const bool accessibleAsWindow
            = (QAccessible::installFactory(accessibleMainWindow), true);
    Q_UNUSED(accessibleAsWindow);
    setObjectName(QString::fromUtf8(formWindow.objectName));
    setWindowTitle(QString::fromUtf8(formWindow.title));
    setAccessibleName(QString::fromUtf8(formWindow.title));
    createControls();
    layOut();
    // The place on the screen is the design's whatever the text size.
    setGeometry(QRect(geometryOf(formWindow.inside, standardDpi).topLeft(), size()));
    setTabOrderAndFocus();
}

void MainWindow::layOut()
{
    std::array<PlacedControl, formControlCount> placed{};
    for (std::size_t index = 0; index < formControlCount; ++index)
        placed[index] = {m_controls[index], formControls[index].place};
    const int dpi = layoutDpiForText(placed);
    for (std::size_t index = 0; index < formControlCount; ++index) {
        const FormControl &control = formControls[index];
        if (control.font) {
            QFont font(QString::fromUtf8(control.font->family));
            font.setPointSizeF(control.font->points * dpi / standardDpi);
            font.setBold(control.font->bold);
            m_controls[index]->setFont(font);
        }
        m_controls[index]->setGeometry(geometryOf(control.place, dpi));
    }
    const TwipsRect inside = formWindow.inside;
    setFixedSize(geometryOf({0, 0, inside.width, inside.height}, dpi).size());
}

void MainWindow::createControls()
{
    // Siblings created later are drawn above earlier ones. The label and the pictures come
    // first, bottom up, then the path boxes and buttons, which lie above everything. These
    // overlap their neighbours by one pixel, each lying over the one to its left and the row
    // above it: they are made in reading order.
    std::vector<std::size_t> decoration;
    std::vector<std::size_t> controls;
    for (std::size_t index = 0; index < formControlCount; ++index)
        (takesFocus(formControls[index].kind) ? controls : decoration).push_back(index);
    std::ranges::reverse(decoration);
    std::ranges::stable_sort(controls, {}, [](std::size_t index) {
        const TwipsRect &place = formControls[index].place;
        return std::pair(place.top, place.left);
    });
    for (const auto *order : {&decoration, &controls})
        for (const std::size_t index : *order)
            m_controls[index] = createControl(index);
}

QWidget *MainWindow::createControl(std::size_t index)
{
    const FormControl &control = formControls[index];
    QWidget *widget = nullptr;
    switch (control.kind) {
    case ControlKind::pathBox:
        widget = new CardPathBox(QString::fromUtf8(control.text), this);
        break;
    case ControlKind::button:
        widget = addButton(control, *formButtonOf(control.objectName));
        break;
    case ControlKind::label:
        widget = addLabel(this, control);
        break;
    case ControlKind::picture:
        widget = addPicture(this, picturePixels[int(control.picture)]);
        break;
    }
    widget->setObjectName(QString::fromUtf8(control.objectName));
    widget->setAccessibleName(QString::fromUtf8(control.accessibleName));
    if (control.ink) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText,
                         QColor(control.ink->red, control.ink->green, control.ink->blue));
        widget->setPalette(palette);
    }
    return widget;
}

void MainWindow::setTabOrderAndFocus()
{
    QWidget *previous = nullptr;
    for (std::size_t index = 0; index < formControlCount; ++index) {
        if (!takesFocus(formControls[index].kind))
            continue;
        if (previous)
            setTabOrder(previous, m_controls[index]);
        previous = m_controls[index];
    }
    CardPathBox &box = pathBoxAt(formControlIndex(startFocus.control));
    box.setFocus();
    if (startFocus.textSelectedBackwards)
        box.setSelection(int(box.text().size()), -int(box.text().size()));
}

QPushButton *MainWindow::addButton(const FormControl &control, const FormButton &formButton)
{
    auto *button = new CommandButton(QString::fromUtf8(control.text), this);
    connect(button, &QPushButton::clicked, this, [this, button, &formButton] {
        m_handlers.run(this, [this, button, &formButton] { press(formButton, *button); });
        returnFocusTo(button);
    });
    return button;
}

void MainWindow::press(const FormButton &formButton, const CommandButton &button)
{
    switch (formButton.action) {
    case ButtonAction::browseForVgsCard:
        browse(*formButton.box, vgsCardSettings());
        break;
    case ButtonAction::browseForPsemuCard:
        browse(*formButton.box, psemuCardSettings());
        break;
    case ButtonAction::convert:
        convert(button);
        break;
    case ButtonAction::exit:
        close();
        m_handlers.end(exitStatus::done);
        break;
    }
}

CardPathBox &MainWindow::pathBoxAt(std::size_t index) const
{
    return *static_cast<CardPathBox *>(m_controls[index]);
}

void MainWindow::setVgsCardPath(const QString &path)
{
    pathBoxAt(vgsCardBoxIndex).setPath(path);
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

void MainWindow::browse(std::size_t box, const CardKindSettings &kind)
{
    pathBoxAt(box).setPath(textFromPath(browseForCard(m_dialog, kind)));
}

void MainWindow::convert(const CommandButton &button)
{
    if (m_doubleClick.ignores(button.clickEventTime()))
        return;
    const auto vgsPath = cardPathFromText(pathBoxAt(vgsCardBoxIndex).path());
    const auto psemuPath = cardPathFromText(pathBoxAt(psemuCardBoxIndex).path());
    ConvertCard(vgsPath, psemuPath);
    m_doubleClick.converted();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A tool window does not count as the last window for Qt, so closing it would leave the
    // event loop running.
    event->accept();
    m_handlers.end(exitStatus::done);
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
    // The user's text size changed while the program runs.
    if (event->type() == QEvent::FontChange && m_controls.back())
        layOut();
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
