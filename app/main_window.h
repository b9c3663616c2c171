#pragma once

#include "app/error_presenter.h"
#include "app/qt_runtime.h"
#include "cards/double_click_filter.h"
#include "interface/window_form.h"

#include <QWidget>

#include <array>
#include <cstddef>

class QPushButton;

namespace tarvelo {

class CardPathBox;
class CommandButton;
class FileOpenDialog;
struct CardKindSettings;

// The program's only window: two card path boxes with their browse buttons, Convert and Exit,
// and a small decoration of two pictures and a label.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // The dialog and the presenter must outlive the window.
    MainWindow(FileOpenDialog &dialog, ErrorPresenter &presenter);

    // Puts `path` into the VGS card path box, as if it had been chosen there.
    void setVgsCardPath(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    // Places and sizes the window and its controls by the user's text size.
    void layOut();
    QWidget *createControl(std::size_t index);
    void setTabOrderAndFocus();
    void restoreNormalState();
    void returnFocusTo(QWidget *control);

    QPushButton *addButton(const FormControl &control, const FormButton &formButton);
    // The handler of each button's action, `button` the one pressed.
    void press(const FormButton &formButton, const CommandButton &button);
    void browse(std::size_t box, const CardKindSettings &kind);
    // The path box at `index` in the form's order.
    CardPathBox &pathBoxAt(std::size_t index) const;
    void convert(const CommandButton &button);

    FileOpenDialog &m_dialog;
    QtRuntime m_handlers;

    // The rule that takes the clicks of a burst on Convert after a conversion for part of the
    // same press.
    DoubleClickFilter m_doubleClick;

    // The form's controls, in its order.
    std::array<QWidget *, formControlCount> m_controls{};
};

} // namespace tarvelo
