#include "app/card_path_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace tarvelo;

namespace {

// Drags `data` onto the middle of `box` and drops it there, as a file manager or another
// program would. Returns whether the box took the drop, and the action it took it with.
std::pair<bool, Qt::DropAction> dragAndDrop(CardPathBox &box, const QMimeData &data,
                                            Qt::DropActions offered
                                            = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
{
    const QPointF middle = box.rect().center();
    QDragEnterEvent enter(middle.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    if (!enter.isAccepted() || enter.dropAction() != Qt::CopyAction)
        return {false, enter.dropAction()};
    QDragMoveEvent move(middle.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    if (!move.isAccepted() || move.dropAction() != Qt::CopyAction)
        return {false, move.dropAction()};
    QDropEvent drop(middle, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &drop);
    return {drop.isAccepted(), drop.dropAction()};
}

} // namespace

class TestCardPathBox : public QObject
{
    Q_OBJECT

private slots:
    void aDroppedFileReplacesTheTextWithItsPath_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("path");
        QTest::newRow("one file") << QList<QUrl>{QUrl::fromLocalFile("/cards/my card.mem")}
                                  << "/cards/my card.mem"
                                  << "/cards/my card.mem";
        QTest::newRow("several files: the first")
                << QList<QUrl>{QUrl::fromLocalFile("/cards/a.mem"),
                               QUrl::fromLocalFile("/cards/b.mem")}
                << "/cards/a.mem"
                << "/cards/a.mem";
        // The box shows what it can, and keeps the bytes for the conversion.
        QTest::newRow("a name that is not UTF-8")
                << QList<QUrl>{QUrl::fromEncoded("file:///cards/%FF%FE.mem")}
                << QString::fromUtf8("/cards/\xef\xbf\xbd\xef\xbf\xbd.mem")
                << (QStringLiteral("/cards/") + QChar(0xdcff) + QChar(0xdcfe)
                    + QStringLiteral(".mem"));
    }

    void aDroppedFileReplacesTheTextWithItsPath()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, expected);
        QFETCH(QString, path);
        CardPathBox box("Select VGS Card >>>>", nullptr);
        QMimeData data;
        data.setUrls(urls); // also sets the text a line edit would insert: the file:// URLs
        QVERIFY(data.hasText());

        const auto [taken, action] = dragAndDrop(box, data);

        QVERIFY(taken);
        // A move could make the file manager remove the file.
        QCOMPARE(action, Qt::CopyAction);
        QCOMPARE(box.text(), expected);
        QCOMPARE(box.cursorPosition(), 0);
        QCOMPARE(box.path(), path);
        // Once the user changes what it shows, the box names what it shows.
        box.end(false);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.path(), expected.chopped(1));
    }

    // A terminal or an editor drags a path as text: a file URL or an absolute path on a line of
    // its own replaces the text, as a dropped file does. Other text is inserted where it falls.
    void aPathDroppedAsTextReplacesTheText_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("expected"); // empty where the text is inserted as typed
        QTest::newRow("an absolute path") << "/home/me/b.mem"
                                          << "/home/me/b.mem";
        QTest::newRow("a path and its line break") << "/home/me/b.mem\n"
                                                   << "/home/me/b.mem";
        QTest::newRow("blanks kept") << " /x/ b.mem "
                                     << "";
        QTest::newRow("an absolute path with blanks in it") << "/home/me/my card.mem "
                                                            << "/home/me/my card.mem ";
        QTest::newRow("a file URL") << "file:///home/me/my%20card.mem"
                                    << "/home/me/my card.mem";
        QTest::newRow("a relative name") << "b.mem"
                                         << "";
        QTest::newRow("two paths") << "/home/me/a.mem\n/home/me/b.mem"
                                   << "";
        QTest::newRow("a web address") << "https://example.org/b.mem"
                                       << "";
    }

    void aPathDroppedAsTextReplacesTheText()
    {
        QFETCH(QString, dropped);
        QFETCH(QString, expected);
        const QString placeholder = "Select VGS Card >>>>";
        CardPathBox box(placeholder, nullptr);
        QMimeData data;
        data.setText(dropped);

        const auto [taken, action] = dragAndDrop(box, data);

        QVERIFY(taken);
        QCOMPARE(action, Qt::CopyAction);
        if (expected.isEmpty()) {
            QCOMPARE(box.text().size(), placeholder.size() + dropped.size());
            QVERIFY2(box.text().contains(dropped), qPrintable(box.text()));
        } else {
            QCOMPARE(box.text(), expected);
            QCOMPARE(box.path(), expected);
            QCOMPARE(box.cursorPosition(), 0);
        }
    }

    // Whatever the source offers, a drop is never a move: after a move the source would delete
    // what it dragged, a file or a text. Offered a copy, the box takes the drop as one.
    void aDropIsACopyOrNothing_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<Qt::DropActions>("offered");
        QTest::addColumn<bool>("taken");
        for (const bool file : {true, false}) {
            const char *kind = file ? "file" : "text";
            QTest::addRow("%s, move preferred", kind)
                    << file << (Qt::MoveAction | Qt::CopyAction) << true;
            QTest::addRow("%s, copy or link", kind)
                    << file << (Qt::LinkAction | Qt::CopyAction) << true;
            QTest::addRow("%s, move only", kind)
                    << file << Qt::DropActions(Qt::MoveAction) << false;
            QTest::addRow("%s, move or link", kind)
                    << file << (Qt::MoveAction | Qt::LinkAction) << false;
        }
    }

    void aDropIsACopyOrNothing()
    {
        QFETCH(bool, file);
        QFETCH(Qt::DropActions, offered);
        QFETCH(bool, taken);
        CardPathBox box("", nullptr);
        QMimeData data;
        if (file)
            data.setUrls({QUrl::fromLocalFile("/cards/a.mem")});
        else
            data.setText("/cards/typed.mem");
        const auto [accepted, action] = dragAndDrop(box, data, offered);
        QCOMPARE(accepted, taken);
        QCOMPARE(action, taken ? Qt::CopyAction : Qt::IgnoreAction);
        const QString dropped = file ? QString("/cards/a.mem") : QString("/cards/typed.mem");
        QCOMPARE(box.text(), taken ? dropped : QString());
    }

    void droppedOrPastedTextIsInsertedAsTyped()
    {
        CardPathBox box("", nullptr);
        QMimeData data;
        data.setText("cards/typed.mem");
        QVERIFY(dragAndDrop(box, data).first);
        QCOMPARE(box.text(), QString("cards/typed.mem"));

        box.setText("/cards/");
        box.end(false);
        QApplication::clipboard()->setText("pasted.mem");
        box.paste();
        QCOMPARE(box.text(), QString("/cards/pasted.mem"));
    }
};

QTEST_MAIN(TestCardPathBox)
#include "tst_card_path_box.moc"
