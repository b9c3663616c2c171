#include "app/error_box.h"
#include "app/error_box_presenter.h"
#include "app/main_window.h"
#include "cards/card_selection.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tarvelo;

namespace {

class NoDialog : public FileOpenDialog
{
public:
    void setFilter(const std::string &) override { }
    void setFileName(const std::string &) override { }
    void setDefaultExt(const std::string &) override { }
    void showOpen() override { }
    std::string fileName() const override { return {}; }
};

} // namespace

class TestErrorBox : public QObject
{
    Q_OBJECT

private slots:
    // Paths are shown exactly as typed: markup is not taken as markup, and nothing it names is
    // loaded. The picture named here exists, so a box that read it would show it.
    void theMessageIsShownCharacterForCharacter_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("bold") << QStringLiteral("<b>old</b>.mem");
        QTest::newRow("a picture") << QStringLiteral("<img src=\"%1\">.mcr");
        QTest::newRow("an entity") << QStringLiteral("card&amp;.mcr");
        QTest::newRow("blanks kept") << QStringLiteral("  two  blanks  ");
        QTest::newRow("a line break") << QStringLiteral("card\nx.mcr");
    }

    void theMessageIsShownCharacterForCharacter()
    {
        QFETCH(QString, path);
        QTemporaryDir folder;
        const QString picture = folder.filePath("pic.png");
        QImage(8, 8, QImage::Format_RGB32).save(picture);
        const QString message = QStringLiteral("Something already exists at \"%1\".")
                                        .arg(path.contains("%1") ? path.arg(picture) : path);

        ErrorBox box(nullptr, message);
        box.show();

        const auto *text = box.findChild<QPlainTextEdit *>("ErrorText");
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), message);
        QVERIFY(text->isReadOnly());
        QCOMPARE(box.windowTitle(), QString("Tarvelo"));
    }

    // A long path without a blank wraps instead of widening the box: the box fits the screen,
    // the whole text can be reached, and OK is inside the box.
    void aLongPathWrapsAndOkStaysInView_data()
    {
        QTest::addColumn<QString>("message");
        const QString longPath = "/" + QString(300, u'x') + "/" + QString(300, u'y') + ".mcr";
        QTest::newRow("a long path")
                << QStringLiteral("Something already exists at \"%1\".").arg(longPath);
        QTest::newRow("a path longer than the screen holds")
                << QStringLiteral("There is no file at \"%1\".").arg(QString(40000, u'z'));
        QTest::newRow("a short message") << QStringLiteral("There is no file at \"a.mem\".");
    }

    void aLongPathWrapsAndOkStaysInView()
    {
        QFETCH(QString, message);
        ErrorBox box(nullptr, message);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        const QRect screen = box.screen()->availableGeometry();
        QVERIFY2(box.frameGeometry().width() <= screen.width(),
                 qPrintable(QString::number(box.frameGeometry().width())));
        QVERIFY(box.frameGeometry().height() <= screen.height());
        const auto *text = box.findChild<QPlainTextEdit *>("ErrorText");
        QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
        // Every line of the text is on screen, or a scroll bar reaches it.
        QVERIFY(text->verticalScrollBar()->maximum() == 0
                || text->verticalScrollBar()->isVisible());
        const auto *ok = box.findChild<QPushButton *>("OK");
        QVERIFY(ok && ok->isVisible());
        QVERIFY(box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size())));
        QVERIFY(ok->hasFocus());
    }

    // Through the window: a VGS path typed with markup fails to convert, and the box shows it
    // exactly as typed.
    void theWindowShowsAMarkupPathAsTyped()
    {
        QTemporaryDir folder;
        const QString saved = QDir::currentPath();
        QDir::setCurrent(folder.path());
        NoDialog dialog;
        ErrorBoxPresenter presenter;
        MainWindow window(dialog, presenter);
        window.show();
        const QString typed = QStringLiteral("<b>old</b> <i>card</i>.mem");
        window.findChild<QLineEdit *>("Text2")->setText(typed);
        window.findChild<QLineEdit *>("Text1")->setText(QStringLiteral("new.mcr"));

        QString shown;
        QTimer::singleShot(0, this, [&shown] {
            auto *box = qobject_cast<ErrorBox *>(QApplication::activeModalWidget());
            if (box) {
                shown = box->findChild<QPlainTextEdit *>("ErrorText")->toPlainText();
                box->accept();
            }
        });
        window.findChild<QPushButton *>("Command3")->click();
        QDir::setCurrent(saved);

        QCOMPARE(shown,
                 QStringLiteral("There is no file at \"%1\". \"%1\" is a relative path, taken in "
                                "the folder \"%2\".")
                         .arg(typed, QDir(folder.path()).canonicalPath()));
    }

    // Screen readers read the box as an alert whose description is its message, as for a
    // standard message box (the desktop test error_box_alert.sh reads it over AT-SPI).
    void theBoxIsAnAlertWithItsMessage()
    {
        const QString message = QStringLiteral("There is no file at \"a.mem\".");
        ErrorBox box(nullptr, message);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::AlertMessage);
        QCOMPARE(accessible->text(QAccessible::Name), QString("Tarvelo"));
        QCOMPARE(accessible->text(QAccessible::Description), message);
    }

    void okAndEnterCloseTheBox()
    {
        ErrorBox box(nullptr, QStringLiteral("There is no file at \"a.mem\"."));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(box.findChild<QPlainTextEdit *>("ErrorText"), Qt::Key_Return);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
    }
};

QTEST_MAIN(TestErrorBox)
#include "tst_error_box.moc"
