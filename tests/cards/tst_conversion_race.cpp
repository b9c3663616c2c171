#include "card_folder.h"
#include "cards/card_conversion.h"
#include "cards/posix_fallback_rename.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvelo;
using namespace tarvelo::test;

enum class Attempt { Moved, Refused, Unexpected };
using Rename = std::function<Attempt(const QString &from, const QString &to)>;

Q_DECLARE_METATYPE(Rename)

namespace {

// Enough attempts, and enough of each outcome, for the racer to have met the conversions often;
// on a single busy core the time limit ends it first.
constexpr int attempts = 2000;
constexpr int eachOutcome = 20;
constexpr int timeLimitMs = 3000;

Attempt byConvertCard(const QString &from, const QString &to)
{
    try {
        ConvertCard(from, to);
        return Attempt::Moved;
    } catch (const ConversionError &error) {
        if (error.failure() == ConversionFailure::AlreadyExists)
            return Attempt::Refused;
        qWarning("ConvertCard failed unexpectedly: %s", error.what());
        return Attempt::Unexpected;
    }
}

Attempt byFallback(const QString &from, const QString &to, const FileSystemCalls &calls)
{
    const int error = renameByLinkOrPlaceholder(QFile::encodeName(from).constData(),
                                                QFile::encodeName(to).constData(), calls);
    if (error == 0)
        return Attempt::Moved;
    if (error == EEXIST)
        return Attempt::Refused;
    qWarning("the fallback failed unexpectedly: %s", qPrintable(qt_error_string(error)));
    return Attempt::Unexpected;
}

// A file system without hard links, as far as the fallback can tell.
class NoHardLinks : public FileSystemCalls
{
public:
    int link(const char *, const char *) const override { return EPERM; }
};

// Shared between the test and the racing child process.
struct RaceBoard
{
    std::atomic<bool> stop{false};
    std::atomic<int> created{0};
    std::atomic<int> replaced{0};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// The child's whole life, in system calls only: it keeps creating its own file at `path` and
// removing it again. A file of its that has been replaced is counted and left alone.
[[noreturn]] void race(const char *path, RaceBoard &board)
{
    while (!board.stop.load()) {
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        const bool written = ::write(fd, "racer", 5) == 5;
        struct stat own = {};
        struct stat there = {};
        const bool stillOurs = ::fstat(fd, &own) == 0 && ::lstat(path, &there) == 0
                && own.st_ino == there.st_ino && own.st_dev == there.st_dev;
        if (stillOurs && written)
            ::unlink(path);
        else
            board.replaced.fetch_add(1);
        ::close(fd);
        board.created.fetch_add(1);
    }
    ::_exit(0);
}

// Runs the racer in a child process for as long as it lives.
class Racer
{
public:
    explicit Racer(const QString &path) : m_path(QFile::encodeName(path))
    {
        void *shared = ::mmap(nullptr, sizeof(RaceBoard), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED)
            qFatal("cannot share memory with the racer");
        m_board = new (shared) RaceBoard;
        m_child = ::fork();
        if (m_child == 0)
            race(m_path.constData(), *m_board);
        if (m_child < 0)
            qFatal("cannot start the racer");
    }
    ~Racer()
    {
        stop();
        ::munmap(m_board, sizeof(RaceBoard));
    }
    // One child and one mapping each: a copy would stop and unmap them twice.
    Racer(const Racer &) = delete;
    Racer &operator=(const Racer &) = delete;

    void stop()
    {
        if (m_child <= 0)
            return;
        m_board->stop.store(true);
        int status = 0;
        ::waitpid(m_child, &status, 0);
        m_child = 0;
    }
    const RaceBoard &board() const { return *m_board; }

private:
    QByteArray m_path;
    RaceBoard *m_board = nullptr;
    pid_t m_child = -1;
};

// The inode and bytes at `path`, or nothing.
QString fileAt(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    return QStringLiteral("inode %1: %2")
            .arg(status.st_ino)
            .arg(QString::fromLatin1(file.readAll()));
}

} // namespace

class TestConversionRace : public QObject
{
    Q_OBJECT

private slots:
    // Another process keeps creating and removing a file at the Psemu path while cards are
    // converted again and again: a conversion either moves its card there or is refused, and
    // neither the racer's file nor a card is ever replaced or lost.
    void nothingIsReplacedWhileAnotherProcessRaces_data()
    {
        QTest::addColumn<Volume>("volume");
        QTest::addColumn<Rename>("rename");

        QTest::newRow("ConvertCard") << Volume::Local << Rename(byConvertCard);
        QTest::newRow("ConvertCard on bindfs") << Volume::Bindfs << Rename(byConvertCard);
        QTest::newRow("fallback by hard link")
                << Volume::Local << Rename([](const QString &from, const QString &to) {
                       return byFallback(from, to, FileSystemCalls());
                   });
        QTest::newRow("fallback by placeholder")
                << Volume::Local << Rename([](const QString &from, const QString &to) {
                       return byFallback(from, to, NoHardLinks());
                   });
    }

    void nothingIsReplacedWhileAnotherProcessRaces()
    {
        QFETCH(Volume, volume);
        QFETCH(Rename, rename);
        const CardFolder cards(volume);
        if (!cards.skipReason().isEmpty())
            QSKIP(qPrintable(cards.skipReason()));
        const QString vgsPath = cards.path() + "/card.mem";
        const QString psemuPath = cards.path() + "/card.mcr";

        int moved = 0;
        int refused = 0;
        QString card; // what is at the VGS path, while there is a card there
        Racer racer(psemuPath);
        QElapsedTimer timer;
        timer.start();
        const auto enough = [&] {
            return moved + refused >= attempts && moved >= eachOutcome && refused >= eachOutcome;
        };
        while (!enough() && timer.elapsed() < timeLimitMs) {
            if (card.isEmpty()) {
                writeFile(vgsPath, QByteArray("card ") + QByteArray::number(moved));
                card = fileAt(vgsPath);
            }
            switch (rename(vgsPath, psemuPath)) {
            case Attempt::Moved:
                QCOMPARE(fileAt(vgsPath), QStringLiteral("nothing"));
                // The racer cannot create its file while the card is there.
                QCOMPARE(fileAt(psemuPath), card);
                QVERIFY(QFile::remove(psemuPath));
                card.clear();
                ++moved;
                break;
            case Attempt::Refused:
                QCOMPARE(fileAt(vgsPath), card);
                ++refused;
                break;
            case Attempt::Unexpected:
                QFAIL("a conversion failed for another reason than the racer's file");
            }
        }
        racer.stop();

        qInfo("%d conversions moved the card, %d were refused, the racer made %d files", moved,
              refused, racer.board().created.load());
        QCOMPARE(racer.board().replaced.load(), 0);
        QVERIFY2(moved > 0 && refused > 0, "the racer and the conversions never met");
    }
};

QTEST_GUILESS_MAIN(TestConversionRace)
#include "tst_conversion_race.moc"
