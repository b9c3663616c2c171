#include "fuzz/fuzz_paths.h"
#include "fuzz/scratch_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tarvelo::fuzz;

namespace {

// What the system would be given: the path up to its first NUL.
QString asSeenBySystem(const QString &path)
{
    const qsizetype nul = path.indexOf(QChar(0));
    return nul < 0 ? path : path.left(nul);
}

} // namespace

// The fuzzer renames files as root: no path it builds may name anything outside its folder,
// whatever the bytes. Checked both with and without the part after a NUL, lexically, and by
// resolving the path in a real scratch folder with its symlinks.
class TestFuzzPaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_parent.isValid());
        m_folder = std::make_unique<ScratchFolder>(m_parent.path().toStdString());
        m_root = QString::fromStdString(m_folder->root().string());
    }

    void componentsAreSafeNames()
    {
        for (const QString &component : pathComponents()) {
            QVERIFY2(!component.isEmpty(), "an empty name would let a path start with a slash");
            QVERIFY(!component.contains(QLatin1Char('/')));
            QVERIFY(component != QLatin1String(".."));
            QVERIFY(asSeenBySystem(component) != QLatin1String(".."));
        }
    }

    // A link's target is taken against the folder the link is in, wherever a rename moves it:
    // relative and without "..", it can only point further in.
    void scratchLinksPointFurtherIn()
    {
        int links = 0;
        for (const auto &[path, entry] : m_folder->snapshot()) {
            if (!entry.starts_with("link:"))
                continue;
            ++links;
            const QString target = QString::fromStdString(entry.substr(5));
            QVERIFY2(!target.startsWith(QLatin1Char('/')), qPrintable(target));
            QVERIFY2(!target.split(QLatin1Char('/')).contains(QLatin1String("..")),
                     qPrintable(target));
        }
        QCOMPARE(links, 2);
    }

    void adversarialBytesStayInside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("parent folders") << QByteArray("../../etc/x");
        QTest::newRow("absolute path") << QByteArray("/usr/bin/y");
        QTest::newRow("dots") << QByteArray(300, '.');
        QTest::newRow("slashes") << QByteArray(300, '/');
        QTest::newRow("NULs") << QByteArray(64, '\0');
        QTest::newRow("all ones") << QByteArray(64, '\xff');
        QByteArray everyByte;
        for (int value = 0; value < 256; ++value)
            everyByte.append(static_cast<char>(value));
        QTest::newRow("every byte") << everyByte;
    }

    void adversarialBytesStayInside()
    {
        QFETCH(QByteArray, bytes);
        checkEveryPathOf(bytes);
    }

    void everyShapeAndNamePairStaysInside()
    {
        // The low four bits of the first byte give a path's shape; 0xff is the empty path.
        const int names = static_cast<int>(pathComponents().size());
        for (const int shape : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xf0, 0xff}) {
            for (int first = 0; first < names; ++first) {
                for (int second = 0; second < names; ++second) {
                    const char bytes[] = {static_cast<char>(shape), static_cast<char>(first),
                                          static_cast<char>(second), static_cast<char>(second),
                                          static_cast<char>(first)};
                    checkEveryPathOf(QByteArray(bytes, sizeof bytes));
                    if (QTest::currentTestFailed())
                        return;
                }
            }
        }
    }

    void randomBytesStayInside()
    {
        QRandomGenerator random(20261220);
        for (int round = 0; round < 5000; ++round) {
            QByteArray bytes(random.bounded(64), '\0');
            for (char &byte : bytes)
                byte = static_cast<char>(random.bounded(256));
            checkEveryPathOf(bytes);
            if (QTest::currentTestFailed())
                return;
        }
    }

private:
    void checkEveryPathOf(const QByteArray &bytes)
    {
        FuzzBytes reader(reinterpret_cast<const uint8_t *>(bytes.constData()),
                         static_cast<size_t>(bytes.size()));
        do {
            const QString path = buildPath(reader);
            checkInside(path);
            if (QTest::currentTestFailed())
                return;
        } while (!reader.atEnd());
    }

    void checkInside(const QString &path)
    {
        for (const QString &form : {path, asSeenBySystem(path)}) {
            QVERIFY2(!form.startsWith(QLatin1Char('/')), qPrintable(form));
            QVERIFY2(!form.split(QLatin1Char('/')).contains(QLatin1String("..")), qPrintable(form));
            const QString lexical = QDir::cleanPath(m_root + QLatin1Char('/') + form);
            QVERIFY2(lexical == m_root || lexical.startsWith(m_root + QLatin1Char('/')),
                     qPrintable(form));
        }
        // Through the folder's symlinks: the longest part of the path that exists resolves to
        // somewhere inside the folder.
        QString existing = m_root;
        for (const QString &component : asSeenBySystem(path).split(QLatin1Char('/'))) {
            const QString longer = existing + QLatin1Char('/') + component;
            if (component.isEmpty() || !QFileInfo::exists(longer))
                break;
            existing = longer;
        }
        const QString resolved = QFileInfo(existing).canonicalFilePath();
        QVERIFY2(resolved == m_root || resolved.startsWith(m_root + QLatin1Char('/')),
                 qPrintable(path));
    }

    QTemporaryDir m_parent;
    std::unique_ptr<ScratchFolder> m_folder;
    QString m_root;
};

QTEST_GUILESS_MAIN(TestFuzzPaths)
#include "tst_fuzz_paths.moc"
