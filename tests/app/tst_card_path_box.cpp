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
std::pair<bool, Qt::DropAction> dragAndDrop(CardPathBox &box, const QMimeData &data)
{
    const QPointF middle = box.rect().center();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(middle.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    if (!enter.isAccepted())
        return {false, Qt::IgnoreAction};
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
        QTest::newRow("one file") << QList<QUrl>{QUrl::fromLocalFile("/cards/my card.mem")}
                                  << "/cards/my card.mem";
        QTest::newRow("several files: the first")
                << QList<QUrl>{QUrl::fromLocalFile("/cards/a.mem"),
                               QUrl::fromLocalFile("/cards/b.mem")}
                << "/cards/a.mem";
    }

    void aDroppedFileReplacesTheTextWithItsPath()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, expected);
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
    }

    void droppedOrPastedTextIsInsertedAsTyped()
    {
        CardPathBox box("", nullptr);
        QMimeData data;
        data.setText("/cards/typed.mem");
        QVERIFY(dragAndDrop(box, data).first);
        QCOMPARE(box.text(), QString("/cards/typed.mem"));

        box.setText("/cards/");
        box.end(false);
        QApplication::clipboard()->setText("pasted.mem");
        box.paste();
        QCOMPARE(box.text(), QString("/cards/pasted.mem"));
    }
};

QTEST_MAIN(TestCardPathBox)
#include "tst_card_path_box.moc"
