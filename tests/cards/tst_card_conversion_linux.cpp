// The conversion cases that only Linux can set up: another volume at /dev/shm, folders that
// refuse changes, an unprivileged child process, and the fallback rename's own steps.

#include "card_folder.h"
#include "cards/card_conversion.h"
#include "cards/no_replace_rename.h"
#include "cards/posix/fallback_rename.h"
#include "conversion_test.h"
#include "file_state.h"
#include "skip.h"
#include "temporary_folder.h"

#include <doctest/doctest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <linux/fs.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

using namespace tarvelo;
using namespace tarvelo::test;

namespace {

// Sets and clears an inode flag such as FS_IMMUTABLE_FL on a folder.
bool setFolderFlag(const fs::path &path, int flag, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    explicit LockedFolder(fs::path path) : m_path(std::move(path))
    {
        if (::geteuid() != 0) {
            m_locked = ::chmod(m_path.c_str(), 0500) == 0;
            return;
        }
        m_immutable = setFolderFlag(m_path, FS_IMMUTABLE_FL, true);
        m_locked = m_immutable;
    }
    ~LockedFolder()
    {
        if (m_immutable)
            setFolderFlag(m_path, FS_IMMUTABLE_FL, false);
        else if (m_locked)
            ::chmod(m_path.c_str(), 0700);
    }
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;
    bool locked() const { return m_locked; }

private:
    fs::path m_path;
    bool m_locked = false;
    bool m_immutable = false;
};

// Runs ConvertCard in a child process that has dropped to the unprivileged user 65534 and
// answers what it failed with; nullopt after a success, a skip reason if it could not drop.
std::variant<Outcome, std::string> convertAsNobody(const fs::path &vgsPath,
                                                   const fs::path &psemuPath)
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
        return std::string("no child process could be run");
    if (WEXITSTATUS(status) == 99)
        return std::string("the child process could not drop to user 65534");
    if (WEXITSTATUS(status) == 0)
        return Outcome();
    return Outcome(ConversionFailure(WEXITSTATUS(status) - 100));
}

// A step of the fallback that is made to fail with an errno value: without taking effect, or
// after it has taken effect, as when the reply to a call that was carried out is lost. Where
// the volume ends with it, as a FUSE volume does when its server is killed, every call after it
// answers ENOTCONN.
struct Fault
{
    std::string call;
    int error;
    bool tookEffect = false;
    bool volumeEnds = false;
};
using Faults = std::vector<Fault>;

Faults operator+(Faults first, const Faults &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The real system calls, except that the listed ones fail, each once and in order. Renumbering,
// it also shows the card's second name with an inode number of its own, as sshfs does.
class FaultyCalls : public FileSystemCalls
{
public:
    explicit FaultyCalls(Faults faults, bool renumbering = false)
        : m_faults(std::move(faults)), m_renumbering(renumbering)
    { }

    bool keepsInodeNumbers(const char *path) const override
    {
        return !m_renumbering && FileSystemCalls::keepsInodeNumbers(path);
    }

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
    int createFile(const char *path, Placeholder &made) const override
    {
        return faultOr("createFile", [&] { return FileSystemCalls::createFile(path, made); });
    }
    int reopenFile(const char *path, Placeholder &made) const override
    {
        return faultOr("reopenFile", [&] { return FileSystemCalls::reopenFile(path, made); });
    }
    int makeFolder(const char *path, Placeholder &made) const override
    {
        return faultOr("makeFolder", [&] { return FileSystemCalls::makeFolder(path, made); });
    }
    int removeFolder(const char *path) const override
    {
        return faultOr("removeFolder", [&] { return FileSystemCalls::removeFolder(path); });
    }
    // A fault named "volumeIsFull" makes the volume full.
    bool volumeIsFull(const char *path) const override
    {
        return !m_ended
                && faultOr("volumeIsFull", [&] { return int(FileSystemCalls::volumeIsFull(path)); })
                != 0;
    }
    int lookAt(const char *path, EntryIdentity &identity) const override
    {
        const int error
                = faultOr("lookAt", [&] { return FileSystemCalls::lookAt(path, identity); });
        if (error == 0 && m_renumbering && !identity.folder && identity.size > 0
            && std::string_view(path).ends_with("card.mcr"))
            identity.inode ^= 0x40000000;
        return error;
    }

private:
    // The injected error for the next `call`, or else what the real call answers.
    template<typename Call>
    int faultOr(const std::string &call, Call real) const
    {
        if (m_ended)
            return ENOTCONN;
        for (auto fault = m_faults.begin(); fault != m_faults.end(); ++fault) {
            if (fault->call == call) {
                const Fault injected = *fault;
                m_faults.erase(fault);
                if (injected.tookEffect)
                    real();
                m_ended = injected.volumeEnds;
                return injected.error;
            }
        }
        return real();
    }

    mutable Faults m_faults;
    mutable bool m_ended = false;
    bool m_renumbering;
};

// Another program's file takes the placeholder's place right after it is made.
class PlaceholderReplaced : public FileSystemCalls
{
public:
    int link(const char *, const char *) const override { return EPERM; }
    int createFile(const char *path, Placeholder &made) const override
    {
        const int error = FileSystemCalls::createFile(path, made);
        ::unlink(path);
        writeFile(path, "another program's file");
        return error;
    }
};

} // namespace

TEST_CASE("different volumes leave both files where they are")
{
    const TemporaryFolder local;
    const TemporaryFolder shared("/dev/shm");
    REQUIRE(local.isValid());
    if (!shared.isValid()) {
        tarvelo::test::skipCase("/dev/shm cannot hold a temporary folder here");
        return;
    }
    struct stat localStatus = {};
    struct stat sharedStatus = {};
    REQUIRE(::stat(local.path().c_str(), &localStatus) == 0);
    REQUIRE(::stat(shared.path().c_str(), &sharedStatus) == 0);
    if (localStatus.st_dev == sharedStatus.st_dev) {
        tarvelo::test::skipCase("/dev/shm and the temporary folder are on the same volume here");
        return;
    }
    checkMoveToAnotherVolume(local.path(), shared.path());
}

// A card in a folder of its own, and the whole tree as it was before the conversion.
struct AccessDeniedSetUp
{
    AccessDeniedSetUp()
    {
        REQUIRE(temporary.isValid());
        REQUIRE(fs::create_directory(folder));
        makeCard(folder);
        before = treeOf(temporary.path());
    }

    const TemporaryFolder temporary;
    const fs::path folder = temporary.path() / "cards";
    const fs::path vgsPath = folder / "card.mem";
    const fs::path psemuPath = folder / "card.mcr";
    Tree before;
};

TEST_CASE("access denied by a folder that refuses changes leaves both files as they are")
{
    const AccessDeniedSetUp cards;
    const LockedFolder locked(cards.folder);
    if (!locked.locked()) {
        tarvelo::test::skipCase(
                "the temporary folder's file system cannot make a folder immutable");
        return;
    }
    const auto error = tryConvert(cards.vgsPath, cards.psemuPath);
    REQUIRE_MESSAGE(error, "the conversion succeeded");
    CHECK(std::string(error->what())
          == "Access is denied: \"" + cards.vgsPath.string() + "\" cannot be moved to \""
                  + cards.psemuPath.string() + "\".");
    CHECK(error->failure() == Outcome(ConversionFailure::AccessDenied));
    CHECK(treeOf(cards.temporary.path()) == cards.before);
}

TEST_CASE("access denied to an unprivileged process leaves both files as they are")
{
    if (::geteuid() != 0) {
        MESSAGE("not needed: this process is unprivileged already, and the locked-folder case "
                "covers it");
        return;
    }
    const AccessDeniedSetUp cards;
    // The temporary folder is root's and closed to others.
    const auto result = convertAsNobody(cards.vgsPath, cards.psemuPath);
    if (const auto *reason = std::get_if<std::string>(&result)) {
        tarvelo::test::skipCase(*reason);
        return;
    }
    CHECK(std::get<Outcome>(result) == Outcome(ConversionFailure::AccessDenied));
    CHECK(treeOf(cards.temporary.path()) == cards.before);
}

TEST_CASE("a read-only volume is called one")
{
    const CardFolder cards(Volume::ReadOnlyBindfs);
    if (!cards.skipReason().empty()) {
        tarvelo::test::skipCase(cards.skipReason());
        return;
    }
    makeCard(cards.observed());
    const fs::path vgsPath = cards.path() / "card.mem";
    const fs::path psemuPath = cards.path() / "card.mcr";
    const Tree before = treeOf(cards.observed());

    const auto error = tryConvert(vgsPath, psemuPath);

    REQUIRE_MESSAGE(error, "the conversion succeeded");
    CHECK(error->failure() == ConversionFailure::ReadOnlyVolume);
    CHECK(std::string(error->what())
          == '"' + vgsPath.string() + "\" cannot be moved to \"" + psemuPath.string()
                  + "\", because the volume is read-only.");
    CHECK(treeOf(cards.observed()) == before);
}

// The fallback on its own, over real files, with chosen steps failing, before or after they
// take effect: the card's bytes end at exactly one of the two paths, the result says which,
// and nothing else is in the folder but what the result says was left behind. On bindfs the
// system calls are real ones of a file system without RENAME_NOREPLACE.
TEST_CASE("the fallback moves the card or undoes every step")
{
    using Setup = std::function<void(const fs::path &folder)>; // of anything at the new name
    struct Row
    {
        std::string name;
        bool folderCard;
        Setup setup;
        Faults faults;
        int result;
        LeftBehind left = LeftBehind::Nothing;
    };
    const Setup nothing = [](const fs::path &) {
    };
    const Setup file = [](const fs::path &f) {
        writeFile(f / "card.mcr", "Psemu card");
    };
    const Setup folder = [](const fs::path &f) {
        fs::create_directory(f / "card.mcr");
    };
    const Setup danglingSymlink = [](const fs::path &f) {
        fs::create_symlink("nowhere", f / "card.mcr");
    };
    const Setup otherSpelling = [](const fs::path &f) {
        writeFile(f / "CARD.MCR", "Psemu card");
    };
    const Setup hardLink = [](const fs::path &f) {
        fs::create_hard_link(f / "card.mem", f / "card.mcr");
    };
    const Faults noHardLinks{{"link", EPERM}};
    using enum LeftBehind;
    const std::vector<Row> rows = {
            {"hard link and unlink", false, nothing, {}, 0},
            {"no hard links: a placeholder file", false, nothing, noHardLinks, 0},
            {"no hard links: a placeholder folder", true, nothing, {}, 0},
            {"hard links unsupported (ENOTSUP)", false, nothing, {{"link", ENOTSUP}}, 0},
            {"hard links unimplemented (ENOSYS)", false, nothing, {{"link", ENOSYS}}, 0},
            {"too many links (EMLINK)", false, nothing, {{"link", EMLINK}}, 0},
            {"hard links answered by EIO, none made (rclone)", false, nothing, {{"link", EIO}}, 0},
            {"link: a file there", false, file, {}, EEXIST},
            {"link: a folder there", false, folder, {}, EEXIST},
            {"link: a dangling symlink there", false, danglingSymlink, {}, EEXIST},
            {"link: the card's own hard link there", false, hardLink, {}, EEXIST},
            {"link: another volume", false, nothing, {{"link", EXDEV}}, EXDEV},
            {"unlink of the old name, undone", false, nothing, {{"unlink", EACCES}}, EACCES},
            {"looking at the old name", false, nothing, {{"lookAt", EIO}}, EIO},
            {"placeholder file: a file there", false, file, noHardLinks, EEXIST},
            {"placeholder file: a dangling symlink there", false, danglingSymlink, noHardLinks,
             EEXIST},
            {"placeholder file: the card's own hard link there", false, hardLink, noHardLinks,
             EEXIST},
            {"placeholder folder: a file there", true, file, {}, EEXIST},
            // A server that ignores case behind a client that does not would take the
            // placeholder for the other spelling: nothing is written.
            {"placeholder file: another spelling listed", false, otherSpelling, noHardLinks,
             EEXIST},
            {"placeholder folder: another spelling listed", true, otherSpelling, {}, EEXIST},
            // fusefat refuses a create on a full volume with EPERM.
            {"placeholder file refused on a full volume", false, nothing,
             noHardLinks + Faults{{"createFile", EPERM}, {"volumeIsFull", 1}}, ENOSPC},
            {"reopening the placeholder fails, undone", false, nothing,
             noHardLinks + Faults{{"reopenFile", EIO}}, EIO},
            {"placeholder folder: access denied", true, nothing, {{"makeFolder", EACCES}}, EACCES},
            {"rename onto the placeholder file, undone", false, nothing,
             noHardLinks + Faults{{"rename", EIO}}, EIO},
            {"rename onto the placeholder folder, undone", true, nothing, {{"rename", EIO}}, EIO},
            // A volume whose rename will not replace even the placeholder (fusefat on libfuse 3):
            // the placeholder goes, and a plain rename gives the card the free name.
            {"rename onto the placeholder file refused, then a plain rename", false, nothing,
             noHardLinks + Faults{{"rename", EEXIST}}, 0},
            {"rename onto the placeholder folder refused, then a plain rename",
             true,
             nothing,
             {{"rename", EEXIST}},
             0},
            {"rename onto the placeholder refused, and the plain rename too", false, nothing,
             noHardLinks + Faults{{"rename", EEXIST}, {"rename", EACCES}}, EACCES},
            // A plain rename only once the undo has removed the placeholder and answered so: a
            // name the volume was seen to store (fusefat loses a card renamed to one it cannot).
            {"rename onto the placeholder refused, its undo done but answered EIO: no plain rename",
             false, nothing, noHardLinks + Faults{{"rename", EEXIST}, {"unlink", EIO, true}},
             EEXIST},
            // Steps that took effect and then reported an error.
            {"link done, then EIO", false, nothing, {{"link", EIO, true}}, 0},
            {"link done, then EEXIST (a retransmitted link)",
             false,
             nothing,
             {{"link", EEXIST, true}},
             0},
            // As another conversion of the same card answers when it has moved it first: the card
            // is at the new name, but this attempt does not claim the move.
            {"unlink of the old name done, then ENOENT",
             false,
             nothing,
             {{"unlink", ENOENT, true}},
             ENOENT,
             MovedMeanwhile},
            {"unlink of the old name done, then EIO", false, nothing, {{"unlink", EIO, true}}, 0},
            {"rename onto the placeholder file done, then EIO", false, nothing,
             noHardLinks + Faults{{"rename", EIO, true}}, 0},
            {"rename onto the placeholder folder done, then EIO",
             true,
             nothing,
             {{"rename", EIO, true}},
             0},
            // The volume ends (its FUSE server is killed) at a step: a placeholder that may be
            // there is told, made or not.
            {"the volume ends at the placeholder file's create, made", false, nothing,
             noHardLinks + Faults{{"createFile", ENOTCONN, true, true}}, ENOTCONN,
             MaybePlaceholder},
            {"the volume ends at the placeholder file's create, not made", false, nothing,
             noHardLinks + Faults{{"createFile", ENOTCONN, false, true}}, ENOTCONN,
             MaybePlaceholder},
            {"the volume ends at the placeholder file's reopen", false, nothing,
             noHardLinks + Faults{{"reopenFile", ENOTCONN, false, true}}, ENOTCONN,
             MaybePlaceholder},
            {"the volume ends at the rename onto the placeholder file", false, nothing,
             noHardLinks + Faults{{"rename", ENOTCONN, false, true}}, ENOTCONN, MaybePlaceholder},
            {"the volume ends at the rename onto the placeholder folder",
             true,
             nothing,
             {{"rename", ENOTCONN, false, true}},
             ENOTCONN,
             MaybePlaceholder},
            {"the volume ends at the undo of the placeholder file", false, nothing,
             noHardLinks + Faults{{"rename", EIO}, {"unlink", ENOTCONN, false, true}}, EIO,
             MaybePlaceholder},
            // Undo steps that fail, or take effect and then report an error.
            {"undo of the link fails",
             false,
             nothing,
             {{"unlink", EACCES}, {"unlink", EIO}},
             EACCES,
             SecondName},
            {"undo of the link done, then EIO",
             false,
             nothing,
             {{"unlink", EACCES}, {"unlink", EIO, true}},
             EACCES},
            {"undo of the placeholder file fails", false, nothing,
             noHardLinks + Faults{{"rename", EIO}, {"unlink", EIO}}, EIO, EmptyFile},
            {"undo of the placeholder file done, then EIO", false, nothing,
             noHardLinks + Faults{{"rename", EIO}, {"unlink", EIO, true}}, EIO},
            {"undo of the placeholder folder fails",
             true,
             nothing,
             {{"rename", EIO}, {"removeFolder", EIO}},
             EIO,
             EmptyFolder},
            {"undo of the placeholder folder done, then EIO",
             true,
             nothing,
             {{"rename", EIO}, {"removeFolder", EIO, true}},
             EIO},
    };
    struct Place
    {
        const char *name;
        Volume volume;
        bool renumbering;
    };
    const Place places[] = {{"", Volume::Local, false},
                            {"bindfs: ", Volume::Bindfs, false},
                            {"names numbered each their own: ", Volume::Local, true}};
    for (const Place &place : places) {
        for (const Row &row : rows) {
            const std::string name = place.name + row.name;
            SUBCASE(name.c_str())
            {
                const CardFolder cards(place.volume);
                if (!cards.skipReason().empty()) {
                    tarvelo::test::skipCase(cards.skipReason());
                    return;
                }
                const fs::path from = cards.path() / "card.mem";
                const fs::path to = cards.path() / "card.mcr";
                if (row.folderCard) {
                    REQUIRE(fs::create_directory(from));
                    makeCard(from);
                } else {
                    makeCard(cards.path());
                }
                row.setup(cards.path());
                const Tree before = treeOf(cards.observed());

                const RenameResult result = renameByLinkOrPlaceholder(
                        from.c_str(), to.c_str(), FaultyCalls(row.faults, place.renumbering));
                CHECK(result.error == errnoError(row.result));
                CHECK(result.leftBehind == row.left);

                Tree expected = before;
                if (row.result == 0 || row.left == MovedMeanwhile) {
                    // Everything under the old name is under the new one, with the same inodes;
                    // a link count that went up and down again is no change.
                    expected.clear();
                    for (const auto &[entry, state] : before)
                        expected[std::string(entry).replace(0, 8, "card.mcr")] = state;
                }
                Tree after = treeOf(cards.observed());
                if (row.left != Nothing && row.left != MovedMeanwhile) {
                    // What was left behind is told, and is what the result says it is.
                    const std::string there = after["card.mcr"];
                    after.erase("card.mcr");
                    if (row.left == SecondName) {
                        CHECK(there == after.at("card.mem"));
                        after["card.mem"] = expected.at("card.mem"); // one more link
                    } else if (row.left == MaybePlaceholder) {
                        // Nothing, or the empty placeholder.
                        CHECK((there.empty()
                               || there.starts_with(row.folderCard ? "folder, " : "file, ")));
                        CHECK((there.empty() || row.folderCard || there.ends_with("bytes ")));
                    } else {
                        CHECK(there.starts_with(row.left == EmptyFile ? "file, " : "folder, "));
                        CHECK((row.left == EmptyFolder || there.ends_with("bytes ")));
                    }
                }
                CHECK(after == expected);
            }
        }
    }
}

// Between the placeholder's creation and the rename, nothing can be done about another program
// that puts its own file there; but a file found in its place is not replaced.
TEST_CASE("the fallback does not rename onto a placeholder that was replaced")
{
    const TemporaryFolder temporary;
    REQUIRE(temporary.isValid());
    makeCard(temporary.path());
    const fs::path from = temporary.path() / "card.mem";
    const fs::path to = temporary.path() / "card.mcr";

    CHECK(renameByLinkOrPlaceholder(from.c_str(), to.c_str(), PlaceholderReplaced()).error
          == errnoError(EEXIST));
    CHECK(readFile(from) == cardBytes);
    CHECK(readFile(to) == "another program's file");
}

namespace {

// When another program saves its look-alike of the card at the new name: as the fallback links
// (before the link, or right after a link that was made, before its answer), as it creates the
// placeholder, between the placeholder's creation and the look before the rename, or as the
// rename onto the placeholder is made, which then fails (EIO) without taking effect.
enum class RacerMoment { AtLink, BeforeCreate, AfterCreate, AtRename };

// The real calls, renumbering or not as FaultyCalls does, except that the link answers
// `linkAnswer`, with or without having been made, and the racer saves at its moment.
class RacedCalls : public FaultyCalls
{
public:
    RacedCalls(RacerMoment moment, int linkAnswer, bool linkMade, bool renumbering,
               std::function<void()> save)
        : FaultyCalls({}, renumbering),
          m_moment(moment),
          m_linkAnswer(linkAnswer),
          m_linkMade(linkMade),
          m_save(std::move(save))
    { }

    int link(const char *from, const char *to) const override
    {
        if (m_moment == RacerMoment::AtLink && !m_linkMade)
            m_save();
        if (m_linkMade)
            REQUIRE(FaultyCalls::link(from, to) == 0);
        if (m_moment == RacerMoment::AtLink && m_linkMade)
            m_save(); // over the link just made, before its answer
        return m_linkAnswer;
    }
    int createFile(const char *path, Placeholder &made) const override
    {
        if (m_moment == RacerMoment::BeforeCreate)
            m_save();
        const int error = FaultyCalls::createFile(path, made);
        if (m_moment == RacerMoment::AfterCreate)
            m_save();
        return error;
    }
    int rename(const char *from, const char *to) const override
    {
        if (m_moment != RacerMoment::AtRename)
            return FaultyCalls::rename(from, to);
        m_save();
        return EIO;
    }

private:
    RacerMoment m_moment;
    int m_linkAnswer;
    bool m_linkMade;
    std::function<void()> m_save;
};

// Another program's file of the card's size, mode and modification time, saved as editors save:
// written beside `to` and renamed onto it, replacing whatever is there.
void saveLookAlike(const fs::path &card, const fs::path &to)
{
    const fs::path written = to.parent_path() / "racer.tmp";
    writeFile(written, std::string(cardBytes.size(), 'R'));
    struct stat status = {};
    REQUIRE(::lstat(card.c_str(), &status) == 0);
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    REQUIRE(::utimensat(AT_FDCWD, written.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0);
    REQUIRE(::rename(written.c_str(), to.c_str()) == 0);
}

} // namespace

// A look-alike saved at the Psemu path while the fallback runs is never taken for the card:
// the card ends at exactly one path, the racer's file is never replaced or removed, and a name
// that cannot be told apart from a second name of the card is reported. Each row gives how the
// fallback ends where inode numbers are kept, and where each name has a number of its own.
TEST_CASE("the fallback takes no look-alike for the card")
{
    struct Ends
    {
        int error; // 0: moved
        LeftBehind left = LeftBehind::Nothing;
        FailedStep step = FailedStep::Whole;
    };
    struct Row
    {
        RacerMoment moment;
        const char *answer;
        int linkAnswer;
        bool linkMade;
        Ends keeping;
        std::optional<Ends> numbering; // nullopt: as where inode numbers are kept
    };
    using enum FailedStep;
    using enum RacerMoment;
    const Ends moved{0};
    constexpr int unknownError = EBADE;
    const Ends refusedAtLink{EEXIST, LeftBehind::Nothing, SecondName};
    const Ends refusedAtPlaceholder{EEXIST, LeftBehind::Nothing, Placeholder};
    const Ends placeholderTaken{EEXIST, LeftBehind::Nothing, CheckPlaceholder};
    const Ends renameFailed{EIO, LeftBehind::Nothing, RenameOntoPlaceholder};
    const Ends unknownAtLink{unknownError, LeftBehind::Nothing, SecondName};
    const auto maybe = [](int error) {
        return Ends{error, LeftBehind::MaybeSecondName, SecondName};
    };
    // Where inode numbers are not kept, a link that answers success is taken as made: a file
    // system that says so of a link it did not make, or a program that replaces the new name
    // right after (as it could replace the card after any rename), is not told apart from a
    // success. Those two rows are only where inode numbers are kept.
    const std::vector<Row> rows = {
            {AtLink, "success", 0, false, refusedAtLink, {}},
            {AtLink, "success", 0, true, refusedAtLink, {}},
            {AtLink, "EEXIST", EEXIST, false, refusedAtLink, maybe(EEXIST)},
            {AtLink, "EEXIST", EEXIST, true, refusedAtLink, maybe(EEXIST)},
            // No hard links: no link can have been made, and the exclusive create tells.
            {AtLink, "EPERM", EPERM, false, refusedAtPlaceholder, {}},
            {AtLink, "EPERM", EPERM, true, refusedAtPlaceholder, {}},
            {AtLink, "EIO", EIO, false, refusedAtPlaceholder, maybe(EIO)},
            {AtLink, "EIO", EIO, true, refusedAtPlaceholder, maybe(EIO)},
            {AtLink, "an unknown error", unknownError, false, unknownAtLink, maybe(unknownError)},
            {AtLink, "an unknown error", unknownError, true, unknownAtLink, maybe(unknownError)},
            // A link that answered success but is not there: an error of the file system, and
            // the placeholder way is tried.
            {BeforeCreate, "success", 0, false, refusedAtPlaceholder, {}},
            {BeforeCreate, "success", 0, true, moved, {}},
            {BeforeCreate, "EEXIST", EEXIST, false, refusedAtLink, {}},
            {BeforeCreate, "EEXIST", EEXIST, true, moved, {}},
            {BeforeCreate, "EPERM", EPERM, false, refusedAtPlaceholder, {}},
            {BeforeCreate, "EPERM", EPERM, true, moved, {}},
            {BeforeCreate, "EIO", EIO, false, refusedAtPlaceholder, {}},
            {BeforeCreate, "EIO", EIO, true, moved, {}},
            {BeforeCreate, "an unknown error", unknownError, false, unknownAtLink, {}},
            {BeforeCreate, "an unknown error", unknownError, true, moved, {}},
            {AfterCreate, "success", 0, false, placeholderTaken, {}},
            {AfterCreate, "success", 0, true, moved, {}},
            {AfterCreate, "EEXIST", EEXIST, false, refusedAtLink, {}},
            {AfterCreate, "EEXIST", EEXIST, true, moved, {}},
            {AfterCreate, "EPERM", EPERM, false, placeholderTaken, {}},
            {AfterCreate, "EPERM", EPERM, true, moved, {}},
            {AfterCreate, "EIO", EIO, false, placeholderTaken, {}},
            {AfterCreate, "EIO", EIO, true, moved, {}},
            {AfterCreate, "an unknown error", unknownError, false, unknownAtLink, {}},
            {AfterCreate, "an unknown error", unknownError, true, moved, {}},
            // The racer's file, where the placeholder was, is not removed by the undo.
            {AtRename, "success", 0, false, renameFailed, {}},
            {AtRename, "success", 0, true, moved, {}},
            {AtRename, "EEXIST", EEXIST, false, refusedAtLink, {}},
            {AtRename, "EEXIST", EEXIST, true, moved, {}},
            {AtRename, "EPERM", EPERM, false, renameFailed, {}},
            {AtRename, "EPERM", EPERM, true, moved, {}},
            {AtRename, "EIO", EIO, false, renameFailed, {}},
            {AtRename, "EIO", EIO, true, moved, {}},
            {AtRename, "an unknown error", unknownError, false, unknownAtLink, {}},
            {AtRename, "an unknown error", unknownError, true, moved, {}},
    };
    const char *const moments[] = {"at the link", "before the exclusive create",
                                   "before the rename onto the placeholder",
                                   "at a rename onto the placeholder that fails"};
    for (const bool renumbering : {false, true}) {
        for (const Row &row : rows) {
            if (renumbering && row.linkAnswer == 0 && row.moment == AtLink)
                continue;
            const Ends ends = renumbering ? row.numbering.value_or(row.keeping) : row.keeping;
            const std::string name = std::string(renumbering ? "names numbered each their own"
                                                             : "inode numbers kept")
                    + ", look-alike " + moments[int(row.moment)] + ", link answered " + row.answer
                    + (row.linkMade ? ", made" : ", not made");
            SUBCASE(name.c_str())
            {
                const TemporaryFolder temporary;
                REQUIRE(temporary.isValid());
                makeCard(temporary.path());
                const fs::path from = temporary.path() / "card.mem";
                const fs::path to = temporary.path() / "card.mcr";
                const std::string card = entryAt(from);
                std::string racersFile; // what the racer saved, once it has
                const RacedCalls calls(row.moment, row.linkAnswer, row.linkMade, renumbering, [&] {
                    saveLookAlike(from, to);
                    racersFile = entryAt(to);
                });

                const RenameResult result
                        = renameByLinkOrPlaceholder(from.c_str(), to.c_str(), calls);

                CHECK(result.error == errnoError(ends.error));
                CHECK(result.leftBehind == ends.left);
                CHECK(result.step == ends.step);
                // The card at exactly one name, as it was, and the racer's file untouched.
                Tree expected;
                expected[ends.error == 0 ? "card.mcr" : "card.mem"] = card;
                if (!racersFile.empty())
                    expected["card.mcr"] = racersFile;
                CHECK(treeOf(temporary.path()) == expected);
            }
        }
    }
}

// A reason without a sentence of its own is told in the system's words, and in English, as the
// rest of the message is, whatever the user's language.
TEST_CASE("the system's words are English whatever the locale")
{
    const TemporaryFolder temporary;
    REQUIRE(temporary.isValid());
    // A German locale of the test's own, so that none needs to be installed.
    const fs::path locales = temporary.path() / "locales";
    fs::create_directory(locales);
    if (runProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", locales / "de_DE.UTF-8"}) != 0) {
        tarvelo::test::skipCase("localedef cannot make a German locale here");
        return;
    }
    ::setenv("LOCPATH", locales.c_str(), 1);
    ::unsetenv("LANGUAGE");
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr
            && std::string(std::strerror(ELOOP)) != "Too many levels of symbolic links";
    if (!german) {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
        tarvelo::test::skipCase("the system has no German words for its errors here");
        return;
    }
    // A symlink to itself on the way: the rename fails with ELOOP.
    fs::create_directory_symlink("loop", temporary.path() / "loop");
    const fs::path vgsPath = temporary.path() / "loop" / "card.mem";
    const fs::path psemuPath = temporary.path() / "card.mcr";
    const auto error = tryConvert(vgsPath, psemuPath);
    const std::string notSupported = systemErrorText(errnoError(ENOTSUP));
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");

    REQUIRE(error);
    CHECK(error->failure() == ConversionFailure::Other);
    CHECK(std::string(error->what())
          == '"' + vgsPath.string() + "\" could not be moved to \"" + psemuPath.string()
                  + "\": Too many levels of symbolic links.");
    CHECK(notSupported == "Operation not supported");
}

// A server that ignores case (Samba) takes any letter's other case for the same name, and a
// client in front of it would empty or replace that file: the fallback must find it whatever
// the letters are, and whatever the user's locale does to case.
TEST_CASE("the fallback finds a name that differs only in case, in any letters and any locale")
{
    const TemporaryFolder temporary;
    REQUIRE(temporary.isValid());
    struct Case
    {
        const char *listed;
        const char *asked;
        const char *found;
    };
    const Case cases[] = {
            {"CARD.MCR", "card.mcr", "CARD.MCR"},
            {"KARTE-Ä.MCR", "karte-ä.mcr", "KARTE-Ä.MCR"},
            {"ΚΆΡΤΑ.mcr", "κάρτα.mcr", "ΚΆΡΤΑ.mcr"},
            {"IMAGE.MCR", "image.mcr", "IMAGE.MCR"},
            {"card.mcr", "card.mcr", ""}, // the name itself
            {"cards.mcr", "card.mcr", ""},
            {"karte-a.mcr", "karte-ä.mcr", ""},
            {"CARD\xff.MCR", "card\xff.mcr", "CARD\xff.MCR"}, // not UTF-8: ASCII letters fold
    };
    // A Turkish locale of the test's own, where "I" is not the capital of "i".
    const fs::path locales = temporary.path() / "locales";
    fs::create_directory(locales);
    const bool turkish
            = runProgram({"localedef", "-i", "tr_TR", "-f", "UTF-8", locales / "tr_TR.UTF-8"}) == 0
            && ::setenv("LOCPATH", locales.c_str(), 1) == 0
            && std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
    if (!turkish) {
        ::unsetenv("LOCPATH");
        tarvelo::test::skipCase("localedef cannot make a Turkish locale here");
        return;
    }
    for (const Case &one : cases) {
        const std::string asked = one.asked;
        CAPTURE(asked);
        const fs::path folder = temporary.path() / "folder";
        fs::remove_all(folder);
        fs::create_directory(folder);
        writeFile(folder / one.listed, "another program's file");
        CHECK(FileSystemCalls().nameInOtherCase((folder / one.asked).c_str()) == one.found);
    }
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
}

// Another program that writes into the placeholder itself, as the rename onto it fails, has made
// it its file: the undo leaves it, though it is the entry the fallback created, inode and all.
TEST_CASE("the fallback does not remove a placeholder that another program wrote into")
{
    const TemporaryFolder temporary;
    REQUIRE(temporary.isValid());
    makeCard(temporary.path());
    const fs::path from = temporary.path() / "card.mem";
    const fs::path to = temporary.path() / "card.mcr";
    const RacedCalls calls(RacerMoment::AtRename, EPERM, false, false, [&] {
        const int descriptor = ::open(to.c_str(), O_WRONLY | O_APPEND);
        REQUIRE(descriptor >= 0);
        const std::string_view data = "another program's data";
        CHECK(::write(descriptor, data.data(), data.size()) == ssize_t(data.size()));
        ::close(descriptor);
    });

    const RenameResult result = renameByLinkOrPlaceholder(from.c_str(), to.c_str(), calls);

    CHECK(result.error == errnoError(EIO));
    CHECK(result.leftBehind == LeftBehind::Nothing);
    CHECK(readFile(from) == cardBytes);
    CHECK(readFile(to) == "another program's data");
}
