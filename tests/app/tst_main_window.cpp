/*
 * Drives a real MainWindow through Qt's test library and checks its layout, theming, focus,
 * browsing and conversion from outside, finding the controls by object name. Two doubles passed to
 * the window replace what would need a user: one answers the file dialog, the other collects error
 * messages. A fresh window is built before every test row and destroyed after it. Tests about the
 * program's end run their clicks inside a real event loop through exitStatusOf and read its
 * status: 0 for Exit or close, 1 for a failed Convert, -1 when the program would have gone on.
 * Tests that change the application's font or palette, or the current folder, change state shared
 * by the whole process, so it is put back afterwards.
 */
#include "app/card_path_box.h"
#include "app/error_presenter.h"
#include "app/main_window.h"
#include "cards/card_selection.h"

#include <QAccessible>
#include <QApplication>
#include <QColorSpace>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tarvelo;

namespace {

// Answers the window's file dialog without showing one. A test sets `answer` before it clicks a
// browse button, and the window then reads that text back through fileName().
class FakeDialog : public FileOpenDialog
{
public:
    QString answer;
    int shown = 0;
    // Runs while the dialog counts as open, so a test can disturb the focus or activation as a
    // real dialog would. Empty by default, in which case showOpen() skips it.
    std::function<void()> whileShown;
    void setFilter(const std::string &) override { }
    void setFileName(const std::string &fileName) override { m_fileName = fileName; }
    void setDefaultExt(const std::string &) override { }
    void showOpen() override
    {
        ++shown;
        if (whileShown)
            whileShown();
        // The answer replaces whatever setFileName() stored, so a test that leaves `answer` empty
        // ends up with an empty file name.
        m_fileName = answer.toStdString();
    }
    std::string fileName() const override { return m_fileName; }

private:
    std::string m_fileName;
};

// Collects error messages and returns at once, so a failing Convert does not wait in a modal box
// that nobody would close.
class RecordingPresenter : public ErrorPresenter
{
public:
    QStringList messages;
    // The window passed with the latest message. The pointer is not owned and is meant for
    // comparing while that window lives; init() clears it for the next test.
    QWidget *shownOn = nullptr;
    void present(QWidget *window, const std::string &message) override
    {
        shownOn = window;
        messages << QString::fromStdString(message);
    }
};

// Runs `action` from inside the application's event loop and returns the status that loop
// ended with, or -1 when nothing ended it once everything the action queued has run.
int exitStatusOf(const std::function<void()> &action)
{
    // The outer timer fires only once exec() is running, because exit() has no effect before the
    // loop has started. The inner timer is started after `action` has returned, so an exit that
    // `action` itself asks for comes first: a click on Exit yields 0, not -1.
    QTimer::singleShot(0, qApp, [action] {
        action();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(-1); });
    });
    return QApplication::exec();
}

// A click of the left button on `button`, its press and release stamped `time`.
void clickAt(QWidget *button, quint64 time)
{
    const QPointF at = QRectF(button->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt's convention for the buttons argument is the state after the event: the press lists
        // the left button as held, the release lists none.
        QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        // The stamp is set by hand, so a test can place two clicks any number of milliseconds
        // apart without waiting. sendEvent() delivers directly, so the button has handled the
        // press before the release is built.
        event.setTimestamp(time);
        QApplication::sendEvent(button, &event);
    }
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. init() and cleanup() surround every row, so rows share no window.
class TestMainWindow : public QObject
{
    Q_OBJECT

    FakeDialog dialog;
    RecordingPresenter presenter;
    // Declared after the dialog and the presenter, so it is destroyed before the two objects it
    // was given.
    std::unique_ptr<MainWindow> window;
    QString startFolder;

    // Finds a control by object name and type. A missing name or a wrong type stops the whole run
    // through qFatal, so callers can use the result without checking for null.
    template<typename T>
    T *child(const char *name)
    {
        auto *widget = window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }

private slots:
    void initTestCase() { startFolder = QDir::currentPath(); }

    void init()
    {
        // Both doubles are reset in place before the new window receives them. This clears old
        // messages, the dialog count, the answer and any whileShown hook, which might otherwise
        // run in a later test.
        presenter = {};
        dialog = {};
        window = std::make_unique<MainWindow>(dialog, presenter);
        window->show();
        // A failure here makes Qt Test skip the test function, so no test works on a window that
        // never appeared.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Tests that convert move into a folder of their own; the next starts where all began.
    void cleanup()
    {
        window.reset();
        // The test's own QTemporaryDir has already been deleted when this runs, so a test that
        // moved into it has left the process in a removed folder until now.
        QDir::setCurrent(startFolder);
    }

    void windowIsAFixedToolWindowAtItsPlace()
    {
        QCOMPARE(window->objectName(), QString("Form1"));
        QCOMPARE(window->windowTitle(), QString("Tarvelo"));
        QCOMPARE(window->geometry(), QRect(156, 111, 183, 102));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(window->minimumSize(), QSize(183, 102));
        QCOMPARE(window->maximumSize(), QSize(183, 102));
        const Qt::WindowFlags flags = window->windowFlags();
        // Window types share bits: Qt::Tool contains those of Qt::Dialog and Qt::Popup. The whole
        // masked value is therefore compared, as testing for a common bit would also accept a
        // plain dialog.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    }

    void controlsStandAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // Neighbours overlap by one pixel on purpose of the layout: Text2 covers x 40 to 152 and
        // Command1 starts at 152. Command3 and Command4 meet in the same way at x 104.
        QTest::newRow("Text2") << "Text2" << QRect(40, 8, 113, 25) << "Select VGS Card >>>>";
        QTest::newRow("Command1") << "Command1" << QRect(152, 8, 25, 25) << "?";
        QTest::newRow("Text1") << "Text1" << QRect(40, 40, 113, 25) << "Select Psemu Card>>";
        QTest::newRow("Command2") << "Command2" << QRect(152, 40, 25, 25) << "?";
        QTest::newRow("Command3") << "Command3" << QRect(40, 72, 65, 25) << "Convert";
        QTest::newRow("Command4") << "Command4" << QRect(104, 72, 65, 25) << "Exit";
        QTest::newRow("Label1") << "Label1" << QRect(32, 24, 9, 17) << "2";
        QTest::newRow("Image1") << "Image1" << QRect(0, 0, 46, 41) << "";
        QTest::newRow("Image2") << "Image2" << QRect(0, 40, 41, 33) << "";
    }

    void controlsStandAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        auto *widget = window->findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        // Pictures and the "?" buttons have no telling caption, so every control must carry an
        // accessible name of its own.
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(name));
        QString shown;
        if (auto *box = qobject_cast<QLineEdit *>(widget))
            shown = box->text();
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            shown = button->text();
        else if (auto *label = qobject_cast<QLabel *>(widget))
            shown = label->text();
        QCOMPARE(shown, text);
    }

    void boxesShowTheBeginningOfTheirText()
    {
        // QLineEdit scrolls to keep its cursor visible, and setText() leaves the cursor at the
        // end. Only with the cursor at 0 does a text wider than the box show its beginning.
        for (const char *name : {"Text1", "Text2"})
            QCOMPARE(child<QLineEdit>(name)->cursorPosition(), 0);
    }

    void typingStraightAfterStartReplacesThePsemuPrompt()
    {
        // The keys go to whichever widget has the focus, so this needs Text1 to have it and its
        // prompt to be selected; without the selection the typed text would be added to the
        // prompt.
        QTest::keyClicks(QApplication::focusWidget(), "card.mcr");
        QCOMPARE(child<QLineEdit>("Text1")->text(), QString("card.mcr"));
        QCOMPARE(child<QLineEdit>("Text2")->text(), QString("Select VGS Card >>>>"));
    }

    void label1IsBoldArialOverTransparentGround()
    {
        auto *label = child<QLabel>("Label1");
        // font() holds the family that was asked for, while QFontInfo names the face the system
        // found for it. Both are checked, since the request stays "Arial" even where another face
        // is drawn.
        QCOMPARE(label->font().family(), QString("Arial"));
        QCOMPARE(label->font().pointSizeF(), 9.75);
        QVERIFY(label->font().bold());
        // Arial itself is not free; the face drawn must be one with its metrics.
        QVERIFY2(QStringList({"Arial", "Liberation Sans"})
                         .contains(QFontInfo(label->font()).family()),
                 qPrintable(QFontInfo(label->font()).family()));
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }

    // The window and its controls grow with the user's text size, as with the resolution, so
    // that no caption is cut and every box and button is as high as its text; at the standard
    // size and below it the window is the design's to the pixel.
    void anyTextSizeFits_data()
    {
        QTest::addColumn<qreal>("points");
        // True demands exactly 183 by 102. False merely drops that check; the remaining checks on
        // fit and proportion apply to every row.
        QTest::addColumn<bool>("standardLayout");
        const qreal standard = QApplication::font().pointSizeF();
        QTest::newRow("8 points") << qreal(8) << true;
        QTest::addRow("the standard %g points", standard) << standard << true;
        for (const qreal points : {11, 12, 16, 20})
            QTest::addRow("%g points", points) << qreal(points) << false;
    }

    void anyTextSizeFits()
    {
        QFETCH(qreal, points);
        QFETCH(bool, standardLayout);
        const QFont standard = QApplication::font();
        QFont font = standard;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        MainWindow sized(dialog, presenter);
        sized.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sized));
        // No events are processed between this and the checks below.
        // theWindowFollowsAChangeOfTextSize shows a window returning to the standard layout once
        // they are.
        QApplication::setFont(standard);

        if (standardLayout)
            QCOMPARE(sized.size(), QSize(183, 102));
        QCOMPARE(sized.minimumSize(), sized.size());
        QCOMPARE(sized.maximumSize(), sized.size());
        // The place on the screen stays.
        QCOMPARE(sized.geometry().topLeft(), QPoint(156, 111));
        for (QPushButton *button : sized.findChildren<QPushButton *>()) {
            // initFrom() fills in just the general fields such as state, rectangle and font
            // metrics, so the caption is added by hand. The style then reports the area left
            // inside the frame and margins, which must hold the caption in width and height.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents,
                                                                   &option, button);
            const QFontMetrics metrics = button->fontMetrics();
            QVERIFY2(contents.width() >= metrics.horizontalAdvance(button->text())
                             && contents.height() >= metrics.height(),
                     qPrintable(button->objectName()));
        }
        for (QLineEdit *box : sized.findChildren<QLineEdit *>())
            QVERIFY2(box->height() >= box->minimumSizeHint().height(),
                     qPrintable(box->objectName()));
        // Scaled as a whole: each control as far inside the window as in the design, the
        // neighbours still overlapping, and the label's font grown with the rest.
        const qreal scale = sized.width() / 183.0;
        // Rounding to whole pixels keeps the two factors from matching exactly; 0.02 of 102 allows
        // the height about two pixels.
        QVERIFY(qAbs(sized.height() / 102.0 - scale) < 0.02);
        const auto *convert = sized.findChild<QPushButton *>("Command3");
        const auto *exit = sized.findChild<QPushButton *>("Command4");
        // QRect::right() is x + width - 1. In the design Command3 ends at 40 + 65 - 1 = 104,
        // exactly where Command4 starts, so a single pixel lost in scaling would open a gap.
        QVERIFY(convert->geometry().right() >= exit->geometry().left());
        // 169 is the right edge of Command4 in the design, 104 + 65.
        QVERIFY(qAbs(exit->geometry().x() + exit->width() - 169 * scale) <= 1);
        QVERIFY(qAbs(sized.findChild<QLabel *>("Label1")->font().pointSizeF() - 9.75 * scale)
                < 0.1);
    }

    // The user's text size may change while the program runs.
    void theWindowFollowsAChangeOfTextSize()
    {
        const QFont standard = QApplication::font();
        QFont large = standard;
        large.setPointSizeF(16);
        QApplication::setFont(large);
        QCoreApplication::processEvents();
        // The size is copied while the large font is in force, and the standard font is restored
        // before the first check, so a failed check does not leave the large font to later tests.
        const QSize grown = window->size();
        QApplication::setFont(standard);
        QCoreApplication::processEvents();
        QVERIFY2(grown.width() > 183 && grown.height() > 102,
                 qPrintable(QString("%1x%2").arg(grown.width()).arg(grown.height())));
        QCOMPARE(window->size(), QSize(183, 102));
        QCOMPARE(child<QPushButton>("Command3")->geometry(), QRect(40, 72, 65, 25));
    }

    // The "2" stands on the light ground of the pictures, not on the window's: in a dark theme,
    // whose text is near-white, it must still be drawn dark. Its glyph is what changes where the
    // label is hidden.
    void label1ReadsInEveryTheme_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("the standard palette") << QApplication::palette();
        // Qt derives the other roles from this one dark colour. The text roles are then set by
        // hand to make the near-white text of a dark theme.
        QPalette dark(QColor(32, 32, 32));
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, QColor(240, 240, 240));
        QTest::newRow("a dark palette") << dark;
    }

    void label1ReadsInEveryTheme()
    {
        QFETCH(QPalette, palette);
        const QPalette standard = QApplication::palette();
        QApplication::setPalette(palette);
        // As the program starts in the theme.
        MainWindow themed(dialog, presenter);
        themed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&themed));
        auto *label = themed.findChild<QLabel *>("Label1");
        const QRect place = label->geometry();
        // The same rectangle is drawn twice, with the label and without it. Pixels that differ
        // belong to the "2", so the pictures behind it do not enter the measurement.
        const QImage withLabel = themed.grab(place).toImage();
        label->hide();
        const QImage withoutLabel = themed.grab(place).toImage();
        QApplication::setPalette(standard);

        int glyphPixels = 0;
        int greySum = 0;
        for (int y = 0; y < withLabel.height(); ++y)
            for (int x = 0; x < withLabel.width(); ++x)
                if (withLabel.pixel(x, y) != withoutLabel.pixel(x, y)) {
                    ++glyphPixels;
                    greySum += qGray(withLabel.pixel(x, y));
                }
        // Besides proving that a glyph was drawn, this returns from the test when the count is 0,
        // before the division below.
        QVERIFY2(glyphPixels >= 10, qPrintable(QString::number(glyphPixels)));
        // The pictures' ground is RGB 192,192,192: a glyph near it, or lighter, does not read.
        QVERIFY2(greySum / glyphPixels < 96, qPrintable(QString::number(greySum / glyphPixels)));
    }

    // The toolkit's standard font must resolve to a proportional face: with only a fixed-pitch
    // face installed, the boxes would show too little of their text.
    void boxesAndButtonsUseAProportionalFont()
    {
        for (const char *name : {"Text1", "Text2", "Command3"}) {
            const QFontInfo resolved(child<QWidget>(name)->font());
            QVERIFY2(!resolved.fixedPitch(), qPrintable(name + (": " + resolved.family())));
        }
    }

    void picturesAreStretchedArtworkOfTheirOwnSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("pixmapSize");
        QTest::addColumn<QString>("artwork");
        // The artwork differs in size from its label, so it must be stretched: 46 by 49 is drawn
        // in 46 by 41, and 37 by 35 in 41 by 33.
        QTest::newRow("Image1") << "Image1" << QSize(46, 49) << "image1.png";
        QTest::newRow("Image2") << "Image2" << QSize(37, 35) << "image2.png";
    }

    void picturesAreStretchedArtworkOfTheirOwnSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, pixmapSize);
        QFETCH(QString, artwork);
        auto *picture = window->findChild<QLabel *>(name);
        QVERIFY(picture);
        QVERIFY(picture->hasScaledContents());
        QCOMPARE(picture->pixmap().size(), pixmapSize);
        QVERIFY(!picture->pixmap().hasAlphaChannel());
        // The pixels built into the program are the artwork's, pixel for pixel (the file's
        // colour-space tag is not drawn, so it is not compared).
        QImage expected(QStringLiteral(TARVELO_ARTWORK_DIR "/") + artwork);
        QVERIFY(!expected.isNull());
        expected.setColorSpace(QColorSpace());
        // Both images are brought to one format, so the way each is stored cannot make equal
        // pixels differ. No transparency is lost on the pixmap's side, as it was just shown to
        // have no alpha channel.
        QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 expected.convertToFormat(QImage::Format_RGB32));
    }

    void stackingRunsFromImage2UpToTheControls()
    {
        // children() lists siblings from the bottom of the stack to its top.
        QStringList order;
        for (QObject *object : window->children())
            if (object->isWidgetType())
                order << object->objectName();
        const auto below = [&order](const QString &lower, const QString &upper) {
            return order.indexOf(lower) < order.indexOf(upper);
        };
        QVERIFY(below("Image2", "Image1"));
        QVERIFY(below("Image1", "Label1"));
        for (const char *control :
             {"Text1", "Text2", "Command1", "Command2", "Command3", "Command4"})
            QVERIFY2(below("Label1", control), control);
        // Where Text2 overlaps the label, Text2 is hit and drawn.
        QCOMPARE(window->childAt(40, 26)->objectName(), QString("Text2"));
        // Points are picked where the controls meet. (36, 30) lies in both Label1 and Image1, and
        // the label wins. Image1 covers y 0 to 40 and Image2 starts at 40, so (10, 40) lies in
        // both and hits Image1, while one pixel lower only Image2 is left.
        QCOMPARE(window->childAt(36, 30)->objectName(), QString("Label1"));
        QCOMPARE(window->childAt(10, 40)->objectName(), QString("Image1"));
        QCOMPARE(window->childAt(10, 41)->objectName(), QString("Image2"));
    }

    void focusStartsInText1AndTabsInOrder()
    {
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Text1"));
        QStringList visited;
        // Each name is noted before Tab is pressed, so six steps list all six stops and the last
        // Tab must lead back to Text1.
        for (int step = 0; step < 6; ++step) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited,
                 (QStringList{"Text1", "Command1", "Text2", "Command2", "Command3", "Command4"}));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Text1"));
    }

    void enterAndEscapeInABoxPressNoButton()
    {
        for (const char *name : {"Command1", "Command2", "Command3", "Command4"})
            QVERIFY(!child<QPushButton>(name)->isDefault());
        // A status of -1 shows that no key reached Exit or Convert. The browse buttons would not
        // end the program, so the dialog count covers them.
        const int status = exitStatusOf([this] {
            for (const char *name : {"Text1", "Text2"}) {
                auto *box = child<QWidget>(name);
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Return);
                QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        QCOMPARE(status, -1);
        QVERIFY(window->isVisible());
        QVERIFY(presenter.messages.isEmpty());
        QCOMPARE(dialog.shown, 0);
    }

    void enterOnAFocusedButtonPressesIt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expectedStatus"); // -1: the program goes on
        QTest::addColumn<int>("expectedDialogs");
        for (const auto &[keyName, key] :
             {std::pair{"Return", Qt::Key_Return}, std::pair{"keypad Enter", Qt::Key_Enter}}) {
            QTest::addRow("%s on Command1", keyName) << "Command1" << int(key) << -1 << 1;
            QTest::addRow("%s on Command2", keyName) << "Command2" << int(key) << -1 << 1;
            // Convert with the placeholder texts fails, which ends the program.
            QTest::addRow("%s on Command3", keyName) << "Command3" << int(key) << 1 << 0;
            QTest::addRow("%s on Command4", keyName) << "Command4" << int(key) << 0 << 0;
        }
    }

    void enterOnAFocusedButtonPressesIt()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, expectedStatus);
        QFETCH(int, expectedDialogs);
        QTemporaryDir folder;
        // In an empty folder the placeholder texts, taken as relative paths, name no file, so
        // Convert is sure to fail.
        QDir::setCurrent(folder.path());
        const int status = exitStatusOf([this, button, key] {
            auto *widget = child<QPushButton>(qPrintable(button));
            widget->setFocus();
            const auto modifier = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
            QTest::keyClick(widget, Qt::Key(key), modifier);
        });
        QCOMPARE(status, expectedStatus);
        QCOMPARE(dialog.shown, expectedDialogs);
        QCOMPARE(presenter.messages.size(), expectedStatus == 1 ? 1 : 0);
    }

    void theFocusReturnsToTheBrowseButtonAfterItsDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Command1") << "Command1";
        QTest::newRow("Command2") << "Command2";
    }

    void theFocusReturnsToTheBrowseButtonAfterItsDialog()
    {
        QFETCH(QString, button);
        // The dialog takes the keyboard while it is up, as a real one does.
        dialog.whileShown = [] {
            QDialog other;
            other.show();
            other.activateWindow();
            // Inside a lambda a failed check returns from the lambda alone; the test is marked as
            // failed but runs on. `other` is destroyed on leaving, which gives the activation
            // back.
            QTRY_VERIFY(other.isActiveWindow());
        };
        auto *opener = child<QPushButton>(qPrintable(button));
        opener->setFocus();
        QTest::keyClick(opener, Qt::Key_Space);
        QCOMPARE(dialog.shown, 1);
        // The window system hands the activation back in its own time, so the test waits for it
        // before asking which widget has the focus.
        QTRY_VERIFY(window->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), opener);
    }

    void screenReadersAnnounceAWindowNamedTarvelo()
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(window.get());
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QString("Tarvelo"));
        QVERIFY2(accessible->role() == QAccessible::Window
                         || accessible->role() == QAccessible::Dialog,
                 qPrintable(QString::number(accessible->role())));
    }

    void windowCannotBeMinimisedOrMaximised_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("minimised") << Qt::WindowMinimized;
        QTest::newRow("maximised") << Qt::WindowMaximized;
        QTest::newRow("full screen") << Qt::WindowFullScreen;
    }

    void windowCannotBeMinimisedOrMaximised()
    {
        QFETCH(Qt::WindowState, state);
        window->setWindowState(state);
        // The window system may apply the requested state first and the window undo it later, so
        // the normal state is waited for rather than read at once.
        QTRY_COMPARE(window->windowState(), Qt::WindowNoState);
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), QRect(156, 111, 183, 102));
    }

    void exitAndCloseBoxEndTheProgram_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Exit") << false;
        QTest::newRow("close box") << true;
    }

    void exitAndCloseBoxEndTheProgram()
    {
        QFETCH(bool, byCloseBox);
        // Changed text must not hold up the end of the program: the window closes with status 0
        // and no message.
        child<QLineEdit>("Text1")->setText("unsaved text");
        const int status = exitStatusOf([this, byCloseBox] {
            if (byCloseBox)
                window->close();
            else
                QTest::mouseClick(child<QPushButton>("Command4"), Qt::LeftButton);
        });
        QCOMPARE(status, 0);
        QVERIFY(!window->isVisible());
        QVERIFY(presenter.messages.isEmpty());
    }

    void browseWritesOnlyItsOwnBox()
    {
        auto *text1 = child<QLineEdit>("Text1");
        auto *text2 = child<QLineEdit>("Text2");
        dialog.answer = "/cards/a.mem";
        // The buttons and boxes are numbered crosswise: Command1 stands beside Text2 and fills it,
        // Command2 fills Text1.
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(text2->text(), QString("/cards/a.mem"));
        QCOMPARE(text1->text(), QString("Select Psemu Card>>"));
        dialog.answer = "/cards/b.mcr";
        QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
        QCOMPARE(text1->text(), QString("/cards/b.mcr"));
        QCOMPARE(text2->text(), QString("/cards/a.mem"));
    }

    void aCardGivenAtStartFillsOnlyText2AndLeavesTheFocusInText1()
    {
        const QString path = "/cards/Mémoire de carte 1.mem";
        window->setVgsCardPath(path);
        auto *text2 = child<QLineEdit>("Text2");
        QCOMPARE(text2->text(), path);
        QCOMPARE(text2->cursorPosition(), 0);
        QCOMPARE(child<QLineEdit>("Text1")->text(), QString("Select Psemu Card>>"));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("Text1"));
        // Typing must still replace the prompt, so setVgsCardPath() may disturb neither the focus
        // nor the selection in Text1.
        QTest::keyClicks(QApplication::focusWidget(), "card.mcr");
        QCOMPARE(child<QLineEdit>("Text1")->text(), QString("card.mcr"));
    }

    void convertRenamesAndLeavesTheWindowAsItWas()
    {
        QTemporaryDir folder;
        QFile card(folder.filePath("card.mem"));
        QVERIFY(card.open(QIODevice::WriteOnly));
        card.write("contents");
        card.close();
        child<QLineEdit>("Text2")->setText(folder.filePath("card.mem"));
        child<QLineEdit>("Text1")->setText(folder.filePath("card.mcr"));

        const int status = exitStatusOf(
                [this] { QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton); });

        QCOMPARE(status, -1);
        QVERIFY(presenter.messages.isEmpty());
        QVERIFY(window->isVisible());
        QVERIFY(!QFile::exists(folder.filePath("card.mem")));
        QVERIFY(QFile::exists(folder.filePath("card.mcr")));
        // The box keeps the old path although the file has moved, which is why a second, separate
        // press of Convert finds no file.
        QCOMPARE(child<QLineEdit>("Text2")->text(), folder.filePath("card.mem"));
    }

    // Each click on Convert that comes within the double-click time of the click before it is
    // part of the same press: the card is converted once, and the program goes on. A press after
    // the double-click time is a new one, and fails, as the card has moved. The times are the
    // events' own, as the window system stamps them.
    void everyClickOfABurstIsPartOfTheSamePress_data()
    {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<int>("status");
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QTest::newRow("a double-click") << QList<int>{0, interval / 4} << -1;
        QTest::newRow("four clicks 70 ms apart") << QList<int>{0, 70, 140, 210} << -1;
        // Each click is near the one before it, though the last is far from the first.
        QTest::newRow("a burst longer than the double-click time")
                << QList<int>{0, interval * 4 / 5, interval * 8 / 5, interval * 12 / 5} << -1;
        QTest::newRow("a later press") << QList<int>{0, interval + 100} << 1;
        // The gap counts from the latest click, not the first: the third click comes interval + 1
        // after the one at 70, just past the limit. In the long burst above, an interval of 400
        // gives 0, 320, 640 and 960, each 320 after the last and so one press.
        QTest::newRow("a press after a burst") << QList<int>{0, 70, 70 + interval + 1} << 1;
    }

    void everyClickOfABurstIsPartOfTheSamePress()
    {
        QFETCH(QList<int>, times);
        QFETCH(int, status);
        QTemporaryDir folder;
        QFile card(folder.filePath("card.mem"));
        QVERIFY(card.open(QIODevice::WriteOnly));
        card.close();
        child<QLineEdit>("Text2")->setText(folder.filePath("card.mem"));
        child<QLineEdit>("Text1")->setText(folder.filePath("card.mcr"));
        auto *convert = child<QPushButton>("Command3");
        QSignalSpy clicks(convert, &QPushButton::clicked);

        const int ended = exitStatusOf([convert, &times] {
            // Far from zero, as a window system's clock is.
            constexpr quint64 start = 1'000'000;
            for (const int time : times)
                clickAt(convert, start + quint64(time));
        });

        // Every click must still emit clicked(). The repeats are thus ignored by the window's
        // handling of the signal and not lost on their way to the button.
        QCOMPARE(clicks.size(), times.size());
        QCOMPARE(ended, status);
        QVERIFY(QFile::exists(folder.filePath("card.mcr")));
        QCOMPARE(presenter.messages.size(), status == 1 ? 1 : 0);
        // The message proves that the late press really tried to convert: its source is missing
        // because the first click had renamed it.
        if (status == 1)
            QVERIFY2(presenter.messages.first().startsWith("There is no file at"),
                     qPrintable(presenter.messages.first()));
    }

    void aFailedConvertIsShownAndEndsTheProgramWithStatus1()
    {
        // Pressing Convert straight after start passes the placeholder texts as paths.
        QTemporaryDir folder;
        QDir::setCurrent(folder.path());
        const int status = exitStatusOf(
                [this] { QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton); });
        QCOMPARE(status, 1);
        QCOMPARE(presenter.messages.size(), 1);
        QVERIFY2(presenter.messages.first().contains("Select VGS Card >>>>"),
                 qPrintable(presenter.messages.first()));
        QCOMPARE(presenter.shownOn, window.get());
    }

    void noHandlerRunsOnceTheProgramIsEnding()
    {
        QTemporaryDir folder;
        QDir::setCurrent(folder.path());
        // The first click fails and asks the program to end, but the loop cannot return before
        // this action does. The other two clicks therefore arrive while the program is ending, and
        // must add neither a message nor a dialog.
        const int status = exitStatusOf([this] {
            QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        });
        QCOMPARE(status, 1);
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(dialog.shown, 0);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc file is included below because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
