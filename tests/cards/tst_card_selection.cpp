#include "cards/card_selection.h"

#include <QTest>

using namespace tarvelo;

Q_DECLARE_METATYPE(tarvelo::CardKindSettings)

namespace {

// Records every call made on it, and answers ShowOpen with a scripted result.
class RecordingDialog : public FileOpenDialog
{
public:
    QStringList calls;
    QString chosen; // what the user picks; empty means a cancel

    void setFilter(const QString &filter) override { calls << "Filter=" + filter; }
    void setFileName(const QString &fileName) override
    {
        calls << "FileName=" + fileName;
        m_fileName = fileName;
    }
    void setDefaultExt(const QString &defaultExt) override { calls << "DefaultExt=" + defaultExt; }
    void showOpen() override
    {
        calls << "ShowOpen";
        if (!chosen.isEmpty())
            m_fileName = chosen;
    }
    QString fileName() const override
    {
        const_cast<RecordingDialog *>(this)->calls << "get FileName";
        return m_fileName;
    }

private:
    QString m_fileName;
};

} // namespace

class TestCardSelection : public QObject
{
    Q_OBJECT

private slots:
    void browseSetsUpTheDialogInOrder_data()
    {
        QTest::addColumn<CardKindSettings>("kind");
        QTest::addColumn<QStringList>("expectedCalls");
        QTest::newRow("VGS card") << vgsCardSettings()
                                  << QStringList{"Filter=*.mem [VGS MemoryCard File]",
                                                 "FileName=*.mem", "DefaultExt=mem", "ShowOpen",
                                                 "get FileName"};
        QTest::newRow("Psemu card")
                << psemuCardSettings()
                << QStringList{"Filter=*.mcr [Psemu MemoryCard File]", "FileName=*.mcr",
                               "DefaultExt=", "ShowOpen", "get FileName"};
    }

    void browseSetsUpTheDialogInOrder()
    {
        QFETCH(CardKindSettings, kind);
        QFETCH(QStringList, expectedCalls);
        RecordingDialog dialog;
        dialog.chosen = "/cards/chosen";
        QCOMPARE(browseForCard(dialog, kind), QString("/cards/chosen"));
        QCOMPARE(dialog.calls, expectedCalls);
    }

    void nothingCarriesOverBetweenKinds_data()
    {
        QTest::addColumn<CardKindSettings>("first");
        QTest::addColumn<CardKindSettings>("second");
        QTest::addColumn<QStringList>("secondSetUp");
        QTest::newRow("VGS after Psemu") << psemuCardSettings() << vgsCardSettings()
                                         << QStringList{"Filter=*.mem [VGS MemoryCard File]",
                                                        "FileName=*.mem", "DefaultExt=mem"};
        QTest::newRow("Psemu after VGS") << vgsCardSettings() << psemuCardSettings()
                                         << QStringList{"Filter=*.mcr [Psemu MemoryCard File]",
                                                        "FileName=*.mcr", "DefaultExt="};
    }

    void nothingCarriesOverBetweenKinds()
    {
        QFETCH(CardKindSettings, first);
        QFETCH(CardKindSettings, second);
        QFETCH(QStringList, secondSetUp);
        RecordingDialog dialog;
        dialog.chosen = "/cards/first choice";
        browseForCard(dialog, first);
        dialog.calls.clear();
        dialog.chosen.clear();
        QCOMPARE(browseForCard(dialog, second), second.initialFileName);
        QCOMPARE(dialog.calls.mid(0, 3), secondSetUp);
    }

    void aCancelStillYieldsTheDialogsFileName()
    {
        RecordingDialog dialog; // chooses nothing
        QCOMPARE(browseForCard(dialog, vgsCardSettings()), QString("*.mem"));
        QCOMPARE(browseForCard(dialog, psemuCardSettings()), QString("*.mcr"));
    }
};

QTEST_GUILESS_MAIN(TestCardSelection)
#include "tst_card_selection.moc"
