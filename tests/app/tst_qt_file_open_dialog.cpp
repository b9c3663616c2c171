#include "app/linux/process_setup.h"
#include "app/qt_file_open_dialog.h"
#include "cards/card_selection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>

using namespace tarvelo;

Q_DECLARE_METATYPE(tarvelo::CardKindSettings)

namespace {

using DialogStep = std::function<void(QFileDialog &)>;

QLineEdit *fileNameField(QFileDialog &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// Types `name` into the file-name field and presses Enter.
void typeAndConfirm(QFileDialog &dialog, const QString &name)
{
    QLineEdit *field = fileNameField(dialog);
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
}

// The names the dialog lists in its current folder, in the order shown.
QStringList listedNames(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QAbstractItemView *>(QStringLiteral("listView"));
    QStringList result;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        result << view->model()->index(row, 0, root).data().toString();
    return result;
}

} // namespace

class TestQtFileOpenDialog : public QObject
{
    Q_OBJECT

public:
    explicit TestQtFileOpenDialog(const QString &home) : m_home(home) { }

private:
    const QString m_home;
    QString m_startFolder;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QtFileOpenDialog> m_dialog;
    QStringList m_loadedFolders; // as the dialogs' models report them read

    // Learns of each dialog the moment it is first shown, before its event loop runs and so
    // before its folder can have been read (the entries arrive from a background thread).
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            auto *dialog = qobject_cast<QFileDialog *>(static_cast<QChildEvent *>(event)->child());
            if (auto *model = dialog ? dialog->findChild<QFileSystemModel *>() : nullptr)
                connect(model, &QFileSystemModel::directoryLoaded, this,
                        [this](const QString &folder) { m_loadedFolders << folder; });
        }
        return QObject::eventFilter(watched, event);
    }

    // Waits until the dialog has read its current folder, then lists it.
    QStringList listedOnceRead(QFileDialog &dialog)
    {
        const QString folder = dialog.directory().absolutePath();
        if (!QTest::qWaitFor([&] { return m_loadedFolders.contains(folder); }, 3000))
            qWarning("the dialog never read %s", qPrintable(folder));
        return listedNames(dialog);
    }

    // Shows the dialog for `kind` the way a browse command does, runs `step` on it from inside
    // its event loop as soon as it is up, and returns the dialog's answer. Whatever the step
    // leaves open is closed afterwards, and anything still open after a few seconds (a message
    // box the step did not expect) is rejected, so that a failing check cannot hang the test.
    QString browse(const CardKindSettings &kind, const DialogStep &step)
    {
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&poll, &step] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            step(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start(10);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [] {
            while (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
        });
        watchdog.start(5000);
        return QString::fromStdString(browseForCard(*m_dialog, kind));
    }

    QString inFolder(const QString &name) const { return QDir::currentPath() + '/' + name; }

private slots:
    void initTestCase() { m_startFolder = QDir::currentPath(); }

    // Each test starts in a folder of its own holding two cards, a file without an extension
    // and a subfolder.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        QVERIFY(QDir::setCurrent(m_folder->path()));
        for (const char *name : {"a.mem", "b.mcr", "MemoryCard"}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir().mkdir("cards"));
        m_window = std::make_unique<QWidget>();
        m_window->installEventFilter(this);
        m_loadedFolders.clear();
        m_window->show();
        m_dialog = std::make_unique<QtFileOpenDialog>();
        m_dialog->setParentWindow(m_window.get());
    }

    void cleanup()
    {
        m_dialog.reset();
        m_window.reset();
        QDir::setCurrent(m_startFolder);
        m_folder.reset();
    }

    void opensSetUpForTheKind_data()
    {
        QTest::addColumn<CardKindSettings>("kind");
        QTest::newRow("VGS card") << vgsCardSettings();
        QTest::newRow("Psemu card") << psemuCardSettings();
    }

    void opensSetUpForTheKind()
    {
        QFETCH(CardKindSettings, kind);
        const QString folder = QDir::currentPath();
        browse(kind, [&](QFileDialog &dialog) {
            QCOMPARE(dialog.windowTitle(), QString("Find File..."));
            QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
            auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types && types->isVisible());
            QCOMPARE(types->count(), 1);
            QCOMPARE(types->currentText(), QString::fromStdString(kind.filter));
            // The wildcard pattern stands in the field as it is, not as a path.
            QCOMPARE(fileNameField(dialog)->text(), QString::fromStdString(kind.initialFileName));
            // Modal on the main window.
            QCOMPARE(dialog.parentWidget(), m_window.get());
            QVERIFY(dialog.isModal());
            QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
            QCOMPARE(dialog.directory().absolutePath(), folder);
        });
    }

    void confirmingHandsBackTheFullPath_data()
    {
        QTest::addColumn<CardKindSettings>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("VGS card, no extension") << vgsCardSettings() << "card"
                                                << "card.mem";
        QTest::newRow("VGS card, other extension") << vgsCardSettings() << "card.mcr"
                                                   << "card.mcr";
        QTest::newRow("VGS card, existing file") << vgsCardSettings() << "a.mem"
                                                 << "a.mem";
        QTest::newRow("Psemu card, no extension") << psemuCardSettings() << "card"
                                                  << "card";
        QTest::newRow("Psemu card, other extension") << psemuCardSettings() << "card.txt"
                                                     << "card.txt";
        QTest::newRow("Psemu card, existing file") << psemuCardSettings() << "a.mem"
                                                   << "a.mem";
        // Quotes are part of the name, not the bounds of several names.
        QTest::newRow("VGS card, a quote") << vgsCardSettings() << "it\"s.mem"
                                           << "it\"s.mem";
        QTest::newRow("VGS card, a quote, no extension") << vgsCardSettings() << "it\"s"
                                                         << "it\"s.mem";
        QTest::newRow("Psemu card, quoted") << psemuCardSettings() << R"("a" "b")"
                                            << R"("a" "b")";
        // A dot counts only in the last name, a final one too, and both ways of taking a name
        // (Qt's own, and the one for a name with a quote) go by it.
        QTest::newRow("VGS card, a final dot") << vgsCardSettings() << "card."
                                               << "card.";
        QTest::newRow("VGS card, a folder with a dot") << vgsCardSettings() << "old.cards/card"
                                                       << "old.cards/card.mem";
        QTest::newRow("VGS card, a quote in a folder with a dot")
                << vgsCardSettings() << "old.cards/it\"s"
                << "old.cards/it\"s.mem";
    }

    void confirmingHandsBackTheFullPath()
    {
        QFETCH(CardKindSettings, kind);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QVERIFY(QDir().mkpath("old.cards"));
        bool closedAtOnce = false;
        const QString answer = browse(kind, [&](QFileDialog &dialog) {
            typeAndConfirm(dialog, typed);
            // No question about a missing or an existing file.
            closedAtOnce = !dialog.isVisible() && !QApplication::activeModalWidget();
        });
        QVERIFY(closedAtOnce);
        QCOMPARE(answer, inFolder(expected));
        QVERIFY(!QFile::exists("card") && !QFile::exists("card.mem")); // nothing is created
    }

    // A name's byte that is not UTF-8 stands in the field as a lone surrogate: it is no
    // wildcard, and it comes back as the byte it was.
    void aByteThatIsNotUtf8IsNoWildcard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("expected");
        const QChar byteE9(0xDCE9);
        QTest::newRow("a name") << QString("karte") + byteE9 << QByteArray("karte\xe9.mem");
        QTest::newRow("a name with a quote")
                << QString("it\"s") + byteE9 << QByteArray("it\"s\xe9.mem");
    }

    void aByteThatIsNotUtf8IsNoWildcard()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        bool closedAtOnce = false;
        browse(vgsCardSettings(), [&](QFileDialog &dialog) {
            typeAndConfirm(dialog, typed);
            closedAtOnce = !dialog.isVisible();
        });
        QVERIFY(closedAtOnce);
        QCOMPARE(QByteArray::fromStdString(m_dialog->fileName()),
                 QFile::encodeName(QDir::currentPath()) + '/' + expected);
    }

    void cancellingHandsBackThePattern_data() { opensSetUpForTheKind_data(); }

    void cancellingHandsBackThePattern()
    {
        QFETCH(CardKindSettings, kind);
        const QString answer = browse(kind, [](QFileDialog &dialog) {
            fileNameField(dialog)->setText("typed then cancelled");
            QTest::keyClick(fileNameField(dialog), Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(answer, QString::fromStdString(kind.initialFileName));
    }

    void listsOnlyFilesMatchingTheWildcardWords_data()
    {
        QTest::addColumn<CardKindSettings>("kind");
        QTest::addColumn<QStringList>("listed");
        // Folders first, as without the filter.
        QTest::newRow("VGS card") << vgsCardSettings() << QStringList{"cards", "a.mem"};
        QTest::newRow("Psemu card") << psemuCardSettings() << QStringList{"cards", "b.mcr"};
    }

    void listsOnlyFilesMatchingTheWildcardWords()
    {
        QFETCH(CardKindSettings, kind);
        QFETCH(QStringList, listed);
        QStringList shown;
        browse(kind, [&](QFileDialog &dialog) { shown = listedOnceRead(dialog); });
        QCOMPARE(shown, listed);
    }

    void aConfirmedPatternFiltersTheListingAndKeepsTheDialogOpen_data()
    {
        QTest::addColumn<CardKindSettings>("kind");
        QTest::addColumn<QString>("pattern"); // empty: the initial pattern, untouched
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("untouched *.mcr")
                << psemuCardSettings() << "" << QStringList{"cards", "b.mcr"};
        QTest::newRow("*") << vgsCardSettings() << "*"
                           << QStringList{"cards", "a.mem", "b.mcr", "MemoryCard"};
        QTest::newRow("?.mem") << psemuCardSettings() << "?.mem" << QStringList{"cards", "a.mem"};
        QTest::newRow("two patterns") << vgsCardSettings() << "*.mcr;Memory*"
                                      << QStringList{"cards", "b.mcr", "MemoryCard"};
    }

    void aConfirmedPatternFiltersTheListingAndKeepsTheDialogOpen()
    {
        QFETCH(CardKindSettings, kind);
        QFETCH(QString, pattern);
        QFETCH(QStringList, listed);
        const QString answer = browse(kind, [&](QFileDialog &dialog) {
            QLineEdit *field = fileNameField(dialog);
            if (!pattern.isEmpty())
                field->setText(pattern);
            const QString shownPattern = field->text();
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            QCOMPARE(field->text(), shownPattern);
            listedOnceRead(dialog);
            // The model applies a new filter on its next turn of the event loop.
            QTRY_COMPARE(listedNames(dialog), listed);
            auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            QCOMPARE(types->currentText(), QString::fromStdString(kind.filter));
            typeAndConfirm(dialog, "chosen.mcr"); // and a name still closes it
        });
        QCOMPARE(answer, inFolder("chosen.mcr"));
    }

    // A folder's name typed and confirmed enters that folder, and leaves the name field empty
    // with no completion list open: the next name typed is a name in that folder, and the first
    // Escape closes the dialog.
    void enteringATypedFolderLeavesNoNameAndNoCompletionList_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("answer");
        QTest::newRow("then a name") << "picked"
                                     << "cards/picked.mem";
        QTest::newRow("then Escape") << ""
                                     << "*.mem";
    }

    void enteringATypedFolderLeavesNoNameAndNoCompletionList()
    {
        QFETCH(QString, then);
        QFETCH(QString, answer);
        bool closedByEscape = false;
        const QString chosen = browse(vgsCardSettings(), [&](QFileDialog &dialog) {
            QLineEdit *field = fileNameField(dialog);
            field->clear();
            QTest::keyClicks(field, "cards"); // typed, so that completion runs
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(dialog.directory().dirName(), QString("cards"));
            QVERIFY(field->completer());
            QAbstractItemView *completions = field->completer()->popup();
            // The list opens again once the folder has been read; it must not stay open.
            listedOnceRead(dialog);
            QTest::qWait(100);
            QTRY_VERIFY(!completions->isVisible());
            QCOMPARE(field->text(), QString());
            // Keys go where the window system sends them: to an open list first.
            const auto typeKey = [field](Qt::Key key) {
                QWidget *popup = QApplication::activePopupWidget();
                QTest::keyClick(popup ? popup : field, key);
            };
            if (then.isEmpty()) {
                typeKey(Qt::Key_Escape);
                closedByEscape = !dialog.isVisible();
                return;
            }
            QTest::keyClicks(field, then);
            typeKey(Qt::Key_Return);
        });
        QCOMPARE(chosen, then.isEmpty() ? answer : inFolder(answer));
        QCOMPARE(closedByEscape, then.isEmpty());
    }

    // In the detail view, at the dialog's first size, the size, type and date columns are as
    // wide as their headings and what they show, and all fit in the view. CTest runs this again
    // on a screen of 192 dpi.
    void theDetailColumnsShowWhatTheyHoldUnclipped()
    {
        QFile card("Memory card with a long name.mem");
        QVERIFY(card.open(QIODevice::WriteOnly));
        card.write(QByteArray(qsizetype(128) * 1024, '\0'));
        card.close();
        browse(vgsCardSettings(), [&](QFileDialog &dialog) {
            auto *details = dialog.findChild<QToolButton *>(QStringLiteral("detailModeButton"));
            QVERIFY(details);
            details->click();
            listedOnceRead(dialog);
            auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
            QTRY_VERIFY(tree->isVisible());
            const QHeaderView *header = tree->header();
            const QAbstractItemView &view = *tree;
            QCOMPARE(header->count(), 4);
            for (int column = 1; column < header->count(); ++column) {
                const QString name = view.model()->headerData(column, Qt::Horizontal).toString();
                QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                         qPrintable(name + " clips its heading"));
                QVERIFY2(header->sectionSize(column) >= view.sizeHintForColumn(column),
                         qPrintable(name + " clips what it shows"));
            }
            QVERIFY2(header->length() <= tree->viewport()->width(),
                     qPrintable(QStringLiteral("%1 px of columns in %2 px at %3 dpi")
                                        .arg(header->length())
                                        .arg(tree->viewport()->width())
                                        .arg(dialog.devicePixelRatio() * 96)));
        });
    }

    void opensInTheCurrentFolderEachTimeAndNeverChangesIt()
    {
        const QString folder = QDir::currentPath();
        const QString answer = browse(vgsCardSettings(), [&](QFileDialog &dialog) {
            // Enter on a folder's name opens that folder, as the user would move around.
            typeAndConfirm(dialog, "cards");
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.directory().absolutePath(), folder + "/cards");
            QCOMPARE(QDir::currentPath(), folder);
            typeAndConfirm(dialog, "new");
        });
        QCOMPARE(answer, folder + "/cards/new.mem");
        QCOMPARE(QDir::currentPath(), folder);

        QString openedIn;
        browse(psemuCardSettings(),
               [&](QFileDialog &dialog) { openedIn = dialog.directory().absolutePath(); });
        QCOMPARE(openedIn, folder);
        QCOMPARE(QDir::currentPath(), folder);
    }

    // Qt's widget file dialog saves its history, last folder and view when it is destroyed.
    void keepsNothingInTheUsersSettings()
    {
        browse(vgsCardSettings(), [](QFileDialog &dialog) {
            typeAndConfirm(dialog, "cards");
            dialog.setViewMode(QFileDialog::Detail);
        });
        QStringList written;
        QDirIterator it(m_home,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            written << it.next();
        QCOMPARE(written, QStringList());
    }
};

int main(int argc, char *argv[])
{
    // A dialog that kept anything would write it into this home, never into the real one.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(".config").toLocal8Bit());
    QTemporaryDir runtime; // made private to the user, as the runtime folder must be
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    if (!home.isValid() || !runtime.isValid())
        qFatal("cannot make the temporary folders");
    keepNoSettings(); // as the program does at start
    QApplication application(argc, argv);
    TestQtFileOpenDialog test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qt_file_open_dialog.moc"
