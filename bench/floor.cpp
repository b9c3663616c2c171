// The floor the start-up is measured against: the least a Qt program can do to show a tool
// window of the same size, with the same window flags, the same number of plain controls and
// the same fonts (the label's bold Arial), so that its first paint draws what tarvelo's does.
// It has no pictures, no display check and no window-manager hints.
// Its upper "?" opens the same file dialog, set up the same way, as tarvelo's.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);

    QWidget window(nullptr,
                   Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setGeometry(156, 111, 183, 102);
    window.setFixedSize(183, 102);

    (new QLabel(&window))->setGeometry(0, 40, 41, 33);
    (new QLabel(&window))->setGeometry(0, 0, 46, 41);
    auto *label = new QLabel(QStringLiteral("2"), &window);
    label->setGeometry(32, 24, 9, 17);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(9.75);
    labelFont.setBold(true);
    label->setFont(labelFont);
    (new QLineEdit(QStringLiteral("Select VGS Card >>>>"), &window))->setGeometry(40, 8, 113, 25);
    auto *browse = new QPushButton(QStringLiteral("?"), &window);
    browse->setGeometry(152, 8, 25, 25);
    (new QLineEdit(QStringLiteral("Select Psemu Card>>"), &window))->setGeometry(40, 40, 113, 25);
    (new QPushButton(QStringLiteral("?"), &window))->setGeometry(152, 40, 25, 25);
    (new QPushButton(QStringLiteral("Convert"), &window))->setGeometry(40, 72, 65, 25);
    (new QPushButton(QStringLiteral("Exit"), &window))->setGeometry(104, 72, 65, 25);

    QObject::connect(browse, &QPushButton::clicked, &window, [&window] {
        QFileDialog dialog(&window, QStringLiteral("Find File..."), QDir::currentPath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters({QStringLiteral("*.mem [VGS MemoryCard File] (*.mem)")});
        dialog.setDefaultSuffix(QStringLiteral("mem"));
        dialog.selectFile(QStringLiteral("*.mem"));
        dialog.exec();
    });

    window.show();
    return QApplication::exec();
}
