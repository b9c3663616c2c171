#include "card_folder.h"
#include "cards/card_conversion.h"
#include "cards/posix_fallback_rename.h"
#include "file_state.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

using namespace tarvelo;
using namespace tarvelo::test;

using Setup = std::function<void(const QString &prefix)>;
using Outcome = std::optional<ConversionFailure>;

// A step of the fallback that is made to fail, with the errno value it answers.
struct Fault
{
    QString call;
    int error;
};
using Faults = QList<Fault>;

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Faults)

namespace {

const QByteArray cardBytes("VGS card\0\xff bytes", 16);

std::optional<ConversionError> tryConvert(const QString &vgsPath, const QString &psemuPath)
{
    try {
        ConvertCard(vgsPath, psemuPath);
    } catch (const ConversionError &error) {
        return error;
    }
    return std::nullopt;
}

// Makes the current folder `path` while it lives.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString &path) : m_saved(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~CurrentFolder() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

// Adds a row for each volume, named after it.
template<typename AddColumns>
void addOnEveryVolume(const char *name, const AddColumns &addColumns)
{
    for (const Volume volume : {Volume::Local, Volume::Bindfs}) {
        const QByteArray row
                = volume == Volume::Bindfs ? QByteArray("bindfs: ") + name : QByteArray(name);
        addColumns(QTest::newRow(row.constData()) << volume);
    }
}

// Sets and clears an inode flag such as FS_IMMUTABLE_FL on a folder.
bool setFolderFlag(const QString &path, int flag, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | flag : flags & ~flag;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Makes a folder refuse every change while it lives: immutable for root, whom permission bits
// do not stop, and read-only for anyone else.
class LockedFolder
{
public:
    explicit LockedFolder(const QString &path) : m_path(path)
    {
        if (::geteuid() != 0) {
            m_locked = ::chmod(QFile::encodeName(path).constData(), 0500) == 0;
            return;
        }
        m_immutable = setFolderFlag(path, FS_IMMUTABLE_FL, true);
        m_locked = m_immutable;
    }
    ~LockedFolder()
    {
        if (m_immutable)
            setFolderFlag(m_path, FS_IMMUTABLE_FL, false);
        else if (m_locked)
            ::chmod(QFile::encodeName(m_path).constData(), 0700);
    }
    bool locked() const { return m_locked; }

private:
    QString m_path;
    bool m_locked = false;
    bool m_immutable = false;
};

// Runs ConvertCard in a child process that has dropped to the unprivileged user 65534 and
// answers what it failed with; nullopt after a success, a skip reason if it could not drop.
std::variant<Outcome, QString> convertAsNobody(const QString &vgsPath, const QString &psemuPath)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        const auto error = tryConvert(vgsPath, psemuPath);
        ::_exit(error ? 100 + int(error->failure()) : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return QStringLiteral("no child process could be run");
    if (WEXITSTATUS(status) == 99)
        return QStringLiteral("the child process could not drop to user 65534");
    if (WEXITSTATUS(status) == 0)
        return Outcome();
    return Outcome(ConversionFailure(WEXITSTATUS(status) - 100));
}

// The real system calls, except that the listed ones fail, each once and in order.
class FaultyCalls : public FileSystemCalls
{
public:
    explicit FaultyCalls(const Faults &faults) : m_faults(faults) { }

    int link(const char *from, const char *to) const override
    {
        return faultOr("link", [&] { return FileSystemCalls::link(from, to); });
    }
    int unlink(const char *path) const override
    {
        return faultOr("unlink", [&] { return FileSystemCalls::unlink(path); });
    }
    int rename(const char *from, const char *to) const override
    {
        return faultOr("rename", [&] { return FileSystemCalls::rename(from, to); });
    }
    int createFile(const char *path) const override
    {
        return faultOr("createFile", [&] { return FileSystemCalls::createFile(path); });
    }
    int makeFolder(const char *path) const override
    {
        return faultOr("makeFolder", [&] { return FileSystemCalls::makeFolder(path); });
    }
    int removeFolder(const char *path) const override
    {
        return faultOr("removeFolder", [&] { return FileSystemCalls::removeFolder(path); });
    }
    int isFolder(const char *path, bool &folder) const override
    {
        return faultOr("isFolder", [&] { return FileSystemCalls::isFolder(path, folder); });
    }

private:
    // The injected error for the next `call`, or else what the real call answers.
    template<typename Call>
    int faultOr(const QString &call, Call real) const
    {
        for (qsizetype i = 0; i < m_faults.size(); ++i) {
            if (m_faults[i].call == call)
                return m_faults.takeAt(i).error;
        }
        return real();
    }

    mutable Faults m_faults;
};

void makeCard(const QString &prefix)
{
    writeFile(prefix + "card.mem", cardBytes);
}

Setup withCard(const std::function<void(const QString &prefix)> &more)
{
    return [more](const QString &prefix) {
        makeCard(prefix);
        more(prefix);
    };
}

void symlinkOrDie(const char *target, const QString &path)
{
    if (::symlink(target, QFile::encodeName(path).constData()) != 0)
        qFatal("cannot make the symlink %s", qPrintable(path));
}

void hardLinkOrDie(const QString &existing, const QString &path)
{
    if (::link(QFile::encodeName(existing).constData(), QFile::encodeName(path).constData()) != 0)
        qFatal("cannot make the hard link %s", qPrintable(path));
}

} // namespace

class TestCardConversion : public QObject
{
    Q_OBJECT

private slots:
    // Each row names the card files relative to a fresh folder; after a failure every entry in
    // that folder is exactly as before, and after a success only the card's name has changed.
    void convert_data()
    {
        QTest::addColumn<Volume>("volume");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("vgs");
        QTest::addColumn<QString>("psemu");
        QTest::addColumn<Outcome>("outcome");
        // {vgs}, {psemu} and {prefix} stand for the paths given and the folder they start with.
        QTest::addColumn<QString>("message");

        using enum ConversionFailure;
        const QString longName(300, u'x');
        const QString withNul = QStringLiteral("card.mcr") + QChar(0) + QStringLiteral(".txt");
        const Setup nothing = [](const QString &) {
        };

        struct Row
        {
            const char *name;
            bool relative;
            Setup setup;
            QString vgs;
            QString psemu;
            Outcome outcome;
            QString message;
        };
        const QList<Row> rows = {
                {"absolute paths", false, makeCard, "card.mem", "card.mcr", {}, {}},
                {"relative paths", true, makeCard, "card.mem", "card.mcr", {}, {}},
                {"into another folder",
                 false,
                 withCard([](const QString &p) { QDir().mkdir(p + "saves"); }),
                 "card.mem",
                 "saves/card.mcr",
                 {},
                 {}},
                {"names exactly as typed",
                 true,
                 [](const QString &p) { writeFile(p + " card.mem ", cardBytes); },
                 " card.mem ",
                 "card ",
                 {},
                 {}},
                {"a file at the Psemu path", false,
                 withCard([](const QString &p) { writeFile(p + "card.mcr", "Psemu card"); }),
                 "card.mem", "card.mcr", AlreadyExists,
                 R"(Something already exists at "{psemu}".)"},
                {"a folder at the Psemu path", false,
                 withCard([](const QString &p) { QDir().mkdir(p + "card.mcr"); }), "card.mem",
                 "card.mcr", AlreadyExists, R"(Something already exists at "{psemu}".)"},
                {"a dangling symlink at the Psemu path", false,
                 withCard([](const QString &p) { symlinkOrDie("nowhere", p + "card.mcr"); }),
                 "card.mem", "card.mcr", AlreadyExists,
                 R"(Something already exists at "{psemu}".)"},
                {"a hard link to the same file at the Psemu path", false,
                 withCard([](const QString &p) { hardLinkOrDie(p + "card.mem", p + "card.mcr"); }),
                 "card.mem", "card.mcr", AlreadyExists,
                 R"(Something already exists at "{psemu}".)"},
                {"the same path twice", false, makeCard, "card.mem", "card.mem", AlreadyExists,
                 R"(Something already exists at "{psemu}".)"},
                {"the same file spelt another way", true, makeCard, "card.mem", "./card.mem",
                 AlreadyExists, R"(Something already exists at "{psemu}".)"},
                {"no file at the VGS path", false, nothing, "card.mem", "card.mcr", NoSuchFile,
                 R"(There is no file at "{vgs}".)"},
                {"the placeholder texts", true, nothing, "Select VGS Card >>>>",
                 "Select Psemu Card >>>>", NoSuchFile,
                 R"(There is no file at "Select VGS Card >>>>".)"},
                {"a file used as a folder in the VGS path", false, makeCard, "card.mem/card.mem",
                 "card.mcr", NoSuchFile, R"(There is no file at "{vgs}".)"},
                {"no folder for the Psemu path", false, makeCard, "card.mem", "saves/card.mcr",
                 FolderMissing, R"(The folder for "{psemu}" does not exist.)"},
                {"a file used as a folder in the Psemu path", false,
                 withCard([](const QString &p) { writeFile(p + "saves", "not a folder"); }),
                 "card.mem", "saves/card.mcr", FolderMissing,
                 R"(The folder for "{psemu}" does not exist.)"},
                // The kernel's EINVAL sends this through the fallback, whose placeholder
                // folder inside the card folder must go again.
                {"a folder into itself", false,
                 [](const QString &p) { QDir().mkdir(p + "card.mem"); }, "card.mem",
                 "card.mem/card.mcr", InvalidName, R"("{psemu}" is not a valid file name.)"},
                {"a Psemu name too long", false, makeCard, "card.mem", longName, NameTooLong,
                 R"(The name "{psemu}" is too long.)"},
                {"a VGS name too long", false, makeCard, longName, "card.mcr", NameTooLong,
                 R"(The name "{vgs}" is too long.)"},
                {"an empty VGS path", true, makeCard, "", "card.mcr", InvalidName,
                 "The VGS card path is empty, and an empty path is not a valid file name."},
                {"an empty Psemu path", true, makeCard, "card.mem", "", InvalidName,
                 "The Psemu card path is empty, and an empty path is not a valid file name."},
                // Cut at the NUL, the path would name a file that the rename could reach.
                {"a NUL in the Psemu path", false, makeCard, "card.mem", withNul, InvalidName,
                 R"("{prefix}card.mcr\0.txt" is not a valid file name: it contains a NUL )"
                 "character."},
                {"a NUL in the VGS path", false, makeCard,
                 QStringLiteral("card.mem") + QChar(0) + QStringLiteral("x"), "card.mcr",
                 InvalidName,
                 R"("{prefix}card.mem\0x" is not a valid file name: it contains a NUL )"
                 "character."},
                {"an unpaired surrogate in the Psemu path", false, makeCard, "card.mem",
                 QStringLiteral("card") + QChar(0xd800), InvalidName,
                 // UTF-8 has no unpaired surrogates: the message shows a "?" in its place.
                 "\"{prefix}card?\" is not a valid file name: it has characters the file system "
                 "cannot store."},
        };
        for (const Row &row : rows) {
            addOnEveryVolume(row.name, [&row](QTestData &data) {
                data << row.relative << row.setup << row.vgs << row.psemu << row.outcome
                     << row.message;
            });
        }
    }

    void convert()
    {
        QFETCH(Volume, volume);
        QFETCH(bool, relative);
        QFETCH(Setup, setup);
        QFETCH(QString, vgs);
        QFETCH(QString, psemu);
        QFETCH(Outcome, outcome);
        QFETCH(QString, message);

        const CardFolder cards(volume);
        if (!cards.skipReason().isEmpty())
            QSKIP(qPrintable(cards.skipReason()));
        const QString folder = cards.path();
        const QString observed = cards.observed();
        const QString prefix = relative ? QString() : folder + '/';
        setup(folder + '/');
        const auto inPrefix = [&prefix](const QString &name) {
            return name.isEmpty() ? name : prefix + name;
        };
        const QString vgsPath = inPrefix(vgs);
        const QString psemuPath = inPrefix(psemu);
        const QMap<QString, QString> before = treeOf(observed);

        std::optional<ConversionError> error;
        {
            const std::optional<CurrentFolder> current
                    = relative ? std::make_optional<CurrentFolder>(folder) : std::nullopt;
            error = tryConvert(vgsPath, psemuPath);
        }

        if (!outcome) {
            QVERIFY2(!error, error ? error->what() : "");
            QMap<QString, QString> expected = before;
            expected.insert(psemu, expected.take(vgs));
            QCOMPARE(treeOf(observed), expected);
            return;
        }
        QVERIFY2(error, "the conversion succeeded");
        QCOMPARE(error->failure(), *outcome);
        QCOMPARE(error->message(),
                 QString(message)
                         .replace("{vgs}", vgsPath)
                         .replace("{psemu}", psemuPath)
                         .replace("{prefix}", prefix));
        QCOMPARE(treeOf(observed), before);
    }

    void differentVolumesLeaveBothFilesWhereTheyAre()
    {
        QTemporaryDir local;
        QTemporaryDir shared("/dev/shm/tarvelo-test-XXXXXX");
        if (!shared.isValid())
            QSKIP("/dev/shm cannot hold a temporary folder here");
        struct stat localStatus = {};
        struct stat sharedStatus = {};
        QVERIFY(::stat(QFile::encodeName(local.path()).constData(), &localStatus) == 0);
        QVERIFY(::stat(QFile::encodeName(shared.path()).constData(), &sharedStatus) == 0);
        if (localStatus.st_dev == sharedStatus.st_dev)
            QSKIP("/dev/shm and the temporary folder are on the same volume here");
        makeCard(local.path() + '/');
        const QString vgsPath = local.filePath("card.mem");
        const QString psemuPath = shared.filePath("card.mcr");
        const auto localBefore = treeOf(local.path());
        const auto sharedBefore = treeOf(shared.path());

        const auto error = tryConvert(vgsPath, psemuPath);

        QVERIFY2(error, "the conversion succeeded");
        QCOMPARE(error->failure(), ConversionFailure::DifferentVolumes);
        QCOMPARE(error->message(),
                 QStringLiteral(R"("%1" cannot be moved to "%2", because they are on different )"
                                "volumes.")
                         .arg(vgsPath, psemuPath));
        QCOMPARE(treeOf(local.path()), localBefore);
        QCOMPARE(treeOf(shared.path()), sharedBefore);
    }

    void accessDeniedLeavesBothFilesAsTheyAre_data()
    {
        QTest::addColumn<bool>("unprivilegedChild");
        QTest::newRow("a folder that refuses changes") << false;
        QTest::newRow("an unprivileged process") << true;
    }

    void accessDeniedLeavesBothFilesAsTheyAre()
    {
        QFETCH(bool, unprivilegedChild);
        QTemporaryDir temporary;
        const QString folder = temporary.filePath("cards");
        QVERIFY(QDir().mkdir(folder));
        makeCard(folder + '/');
        const QString vgsPath = folder + "/card.mem";
        const QString psemuPath = folder + "/card.mcr";
        const auto before = treeOf(temporary.path());

        Outcome failure;
        if (unprivilegedChild) {
            if (::geteuid() != 0)
                QSKIP("this process is unprivileged already: the locked-folder row covers it");
            // The temporary folder is root's and closed to others.
            const auto result = convertAsNobody(vgsPath, psemuPath);
            if (const auto *reason = std::get_if<QString>(&result))
                QSKIP(qPrintable(*reason));
            failure = std::get<Outcome>(result);
        } else {
            const LockedFolder locked(folder);
            if (!locked.locked())
                QSKIP("the temporary folder's file system cannot make a folder immutable");
            const auto error = tryConvert(vgsPath, psemuPath);
            QVERIFY2(error, "the conversion succeeded");
            QCOMPARE(error->message(),
                     QStringLiteral(R"(Access is denied: "%1" cannot be moved to "%2".)")
                             .arg(vgsPath, psemuPath));
            failure = error->failure();
        }
        QCOMPARE(failure, Outcome(ConversionFailure::AccessDenied));
        QCOMPARE(treeOf(temporary.path()), before);
    }

    // The fallback on its own, over real files, with chosen steps failing: it either moves the
    // card or leaves every entry exactly as it was. On bindfs the system calls are real ones of
    // a file system without RENAME_NOREPLACE.
    void fallbackMovesOrUndoes_data()
    {
        QTest::addColumn<Volume>("volume");
        QTest::addColumn<bool>("folderCard");
        QTest::addColumn<Setup>("setup"); // of anything at the new name
        QTest::addColumn<Faults>("faults");
        QTest::addColumn<int>("result");

        struct Row
        {
            const char *name;
            bool folderCard;
            Setup setup;
            Faults faults;
            int result;
        };
        const Setup nothing = [](const QString &) {
        };
        const Setup file = [](const QString &p) {
            writeFile(p + "card.mcr", "Psemu card");
        };
        const Setup folder = [](const QString &p) {
            QDir().mkdir(p + "card.mcr");
        };
        const Setup danglingSymlink = [](const QString &p) {
            symlinkOrDie("nowhere", p + "card.mcr");
        };
        const Setup hardLink = [](const QString &p) {
            hardLinkOrDie(p + "card.mem", p + "card.mcr");
        };
        const Faults noHardLinks{{"link", EPERM}};
        const QList<Row> rows = {
                {"hard link and unlink", false, nothing, {}, 0},
                {"no hard links: a placeholder file", false, nothing, noHardLinks, 0},
                {"no hard links: a placeholder folder", true, nothing, {}, 0},
                {"hard links unsupported (ENOTSUP)", false, nothing, {{"link", ENOTSUP}}, 0},
                {"hard links unimplemented (ENOSYS)", false, nothing, {{"link", ENOSYS}}, 0},
                {"link: a file there", false, file, {}, EEXIST},
                {"link: a folder there", false, folder, {}, EEXIST},
                {"link: a dangling symlink there", false, danglingSymlink, {}, EEXIST},
                {"link: the card's own hard link there", false, hardLink, {}, EEXIST},
                {"link: another volume", false, nothing, {{"link", EXDEV}}, EXDEV},
                {"unlink of the old name, undone", false, nothing, {{"unlink", EACCES}}, EACCES},
                {"looking at the old name", false, nothing, noHardLinks + Faults{{"isFolder", EIO}},
                 EIO},
                {"placeholder file: a file there", false, file, noHardLinks, EEXIST},
                {"placeholder file: a dangling symlink there", false, danglingSymlink, noHardLinks,
                 EEXIST},
                {"placeholder file: the card's own hard link there", false, hardLink, noHardLinks,
                 EEXIST},
                {"placeholder folder: a file there", true, file, {}, EEXIST},
                {"placeholder folder: access denied",
                 true,
                 nothing,
                 {{"makeFolder", EACCES}},
                 EACCES},
                {"rename onto the placeholder file, undone", false, nothing,
                 noHardLinks + Faults{{"rename", EIO}}, EIO},
                {"rename onto the placeholder folder, undone",
                 true,
                 nothing,
                 {{"rename", EIO}},
                 EIO},
        };
        for (const Row &row : rows) {
            addOnEveryVolume(row.name, [&row](QTestData &data) {
                data << row.folderCard << row.setup << row.faults << row.result;
            });
        }
    }

    void fallbackMovesOrUndoes()
    {
        QFETCH(Volume, volume);
        QFETCH(bool, folderCard);
        QFETCH(Setup, setup);
        QFETCH(Faults, faults);
        QFETCH(int, result);
        const CardFolder cards(volume);
        if (!cards.skipReason().isEmpty())
            QSKIP(qPrintable(cards.skipReason()));
        const QString from = cards.path() + "/card.mem";
        const QString to = cards.path() + "/card.mcr";
        if (folderCard) {
            QVERIFY(QDir().mkdir(from));
            makeCard(from + '/');
        } else {
            makeCard(cards.path() + '/');
        }
        setup(cards.path() + '/');
        const auto before = treeOf(cards.observed());

        QCOMPARE(renameByLinkOrPlaceholder(QFile::encodeName(from).constData(),
                                           QFile::encodeName(to).constData(), FaultyCalls(faults)),
                 result);

        QMap<QString, QString> expected = before;
        if (result == 0) {
            // Everything under the old name is under the new one, with the same inodes; a link
            // count that went up and down again is no change.
            for (const QString &name : before.keys())
                expected.insert(QString(name).replace(0, 8, "card.mcr"), expected.take(name));
        }
        QCOMPARE(treeOf(cards.observed()), expected);
    }

    // When the undo fails too, the card still has its old name and the first error is told.
    void fallbackKeepsTheCardWhenTheUndoFails()
    {
        QTemporaryDir temporary;
        makeCard(temporary.path() + '/');
        const QString from = temporary.filePath("card.mem");
        const QString to = temporary.filePath("card.mcr");

        QCOMPARE(renameByLinkOrPlaceholder(QFile::encodeName(from).constData(),
                                           QFile::encodeName(to).constData(),
                                           FaultyCalls({{"unlink", EACCES}, {"unlink", EIO}})),
                 EACCES);
        QFile card(from);
        QVERIFY(card.open(QIODevice::ReadOnly));
        QCOMPARE(card.readAll(), cardBytes);
    }
};

QTEST_GUILESS_MAIN(TestCardConversion)
#include "tst_card_conversion.moc"
