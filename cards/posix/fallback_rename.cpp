#include "cards/posix/fallback_rename.h"
#include "cards/no_replace_rename.h"
#include "cards/posix/folder_listing.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif
#include <cwctype>
#include <unistd.h>
#include <utility>

namespace tarvelo {

namespace {

int errorOf(int result)
{
    return result == 0 ? 0 : errno;
}

// link() answers these where the file system has no hard links, or none for this kind of entry
// (a folder, say): then a placeholder has to claim the new name instead. rclone answers EIO;
// that is taken for the same once the look after it shows that no link was made.
bool hardLinksUnavailable(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS
            || error == EMLINK || error == EIO;
}

// A look-up that fails for these cannot have been preceded by a link to that name.
bool nothingCanBeThere(int lookError)
{
    return lookError == ENOENT || lookError == ENOTDIR || lookError == ENAMETOOLONG
            || lookError == ELOOP || lookError == EACCES || lookError == EINVAL;
}

// A look at `path` that got no answer about it: it failed for a reason other than there being
// nothing there (a FUSE server that has ended answers ENOTCONN).
int unansweredLookAt(const char *path, const FileSystemCalls &calls)
{
    EntryIdentity there;
    const int error = calls.lookAt(path, there);
    return error == 0 || nothingCanBeThere(error) ? 0 : error;
}

// A failed attempt, for `error`, an errno value.
RenameResult failed(int error, LeftBehind left = LeftBehind::Nothing,
                    FailedStep step = FailedStep::Whole)
{
    return {errnoError(error), left, step};
}

// What the looks prove about a name: that it is what was asked (Yes), that it is not (No), or
// neither, where a file system answers too little to tell (Unknown). Only Yes lets the
// fallback remove a second name of the card.
enum class Proof { Yes, No, Unknown };

// What the fallback sees at its two paths, looked at afresh each time it asks.
class FreshLooks
{
public:
    FreshLooks(const char *from, const char *to, const FileSystemCalls &calls,
               const EntryIdentity &entry)
        : m_from(from),
          m_to(to),
          m_calls(calls),
          m_entry(entry),
          m_keepsInodeNumbers(calls.keepsInodeNumbers(from))
    { }

    // Whether `to` is now a second name of the entry. By its identity where inode numbers are
    // kept; otherwise by a link that answered success, or by the entry's link count, still at
    // `from`, having gone up. A name that differs from the entry is no second name of it.
    Proof secondNameAtTo(bool linkAnsweredSuccess = false) const
    {
        EntryIdentity there;
        if (const int error = m_calls.lookAt(m_to, there))
            return nothingCanBeThere(error) ? Proof::No : Proof::Unknown;
        if (m_keepsInodeNumbers)
            return there.sameEntry(m_entry) ? Proof::Yes : Proof::No;
        // A differing name after a link that answered success: the link was made and the look
        // sees another file's attributes (bindfs, ntfs-3g after a touch of `to` as it linked),
        // or another program's file replaced it; nothing tells which.
        if (!there.couldBeNameOf(m_entry))
            return linkAnsweredSuccess ? Proof::Unknown : Proof::No;
        if (linkAnsweredSuccess)
            return Proof::Yes;
        EntryIdentity now;
        if (m_calls.lookAt(m_from, now) == 0 && now.sameEntry(m_entry) && now.links > m_entry.links)
            return Proof::Yes;
        return Proof::Unknown;
    }
    // Whether `to` is the placeholder this attempt made (always looked at by the one name).
    // Where a name's inode number is the name's own rather than the entry's (sshfs), another
    // program's file saved there shows the same number, and anywhere another program may have
    // written into the placeholder itself: an empty placeholder file is still told from
    // another's data by its size.
    bool placeholderAtTo(const EntryIdentity &placeholder) const
    {
        EntryIdentity there;
        return m_calls.lookAt(m_to, there) == 0 && there.sameEntry(placeholder)
                && (placeholder.folder || there.size == placeholder.size);
    }
    bool entryAtFrom() const
    {
        EntryIdentity there;
        return m_calls.lookAt(m_from, there) == 0 && there.sameEntry(m_entry);
    }
    bool fromIsGone() const
    {
        EntryIdentity there;
        return m_calls.lookAt(m_from, there) == ENOENT;
    }
    // The entry has left `from` after a step that can only have moved it to `to`: the move is
    // done, whatever the step reported. Where inode numbers are kept, `to` shows it.
    bool movedAfter(const EntryIdentity *placeholder = nullptr) const
    {
        if (!fromIsGone())
            return false;
        EntryIdentity there;
        if (m_calls.lookAt(m_to, there) != 0)
            return false;
        if (m_keepsInodeNumbers)
            return there.sameEntry(m_entry);
        return there.couldBeNameOf(m_entry) || !placeholder || !placeholderAtTo(*placeholder);
    }

private:
    const char *m_from;
    const char *m_to;
    const FileSystemCalls &m_calls;
    const EntryIdentity &m_entry;
    bool m_keepsInodeNumbers;
};

// What is left at `to` when the proof of what it is comes out as `proof`.
LeftBehind secondNameLeft(Proof proof)
{
    switch (proof) {
    case Proof::Yes:
        return LeftBehind::SecondName;
    case Proof::Unknown:
        return LeftBehind::MaybeSecondName;
    case Proof::No:
        break;
    }
    return LeftBehind::Nothing;
}

// A step that moves the entry answered `error`, and the entry has left `from` for `to` all the
// same. A lost reply is believed (the call was made again and failed), except where the error
// is what a step answers when another attempt has moved the entry first: then both would claim
// the move, so this one says only where the card is.
RenameResult movedBy(int error, FailedStep step)
{
    if (error == ENOENT || error == EEXIST)
        return failed(error, LeftBehind::MovedMeanwhile, step);
    return {};
}

// The entry has the second name `to`: the old name goes, or, failing that, the second name.
RenameResult byHardLink(const char *from, const char *to, const FileSystemCalls &calls,
                        const FreshLooks &look)
{
    constexpr FailedStep step = FailedStep::RemoveOldName;
    const int unlinkError = calls.unlink(from);
    if (unlinkError == 0)
        return {};
    if (look.movedAfter())
        return movedBy(unlinkError, step);
    // Our own second name goes again, but only while the entry still has its old one (without
    // it, the name at `to` may be the entry's last), and only once it is proven to be ours.
    if (!look.entryAtFrom())
        return failed(unlinkError, LeftBehind::MaybeSecondName, step);
    const Proof ours = look.secondNameAtTo();
    if (ours != Proof::Yes)
        return failed(unlinkError, secondNameLeft(ours), step);
    if (calls.unlink(to) == 0)
        return failed(unlinkError, LeftBehind::Nothing, step);
    return failed(unlinkError, secondNameLeft(look.secondNameAtTo()), step);
}

// After a failed step, the placeholder goes again where it is proven to be still the one made
// and the entry is still at `from`; whatever else is true, the result says what is left.
// `removed` tells whether this undo removed the placeholder, answered as done.
RenameResult withoutPlaceholder(int error, FailedStep step, const char *to, bool folder,
                                const EntryIdentity &placeholder, const FileSystemCalls &calls,
                                const FreshLooks &look, bool *removed = nullptr)
{
    const LeftBehind left = folder ? LeftBehind::EmptyFolder : LeftBehind::EmptyFile;
    // Gone or replaced: nothing of this attempt's is there, unless the volume stopped answering
    // (its server ended during the rename).
    const auto notProvenThere = [&] {
        return failed(error,
                      unansweredLookAt(to, calls) ? LeftBehind::MaybePlaceholder
                                                  : LeftBehind::Nothing,
                      step);
    };
    if (!look.placeholderAtTo(placeholder))
        return notProvenThere();
    if (!look.entryAtFrom())
        return failed(error, left, step);
    const int undoError = folder ? calls.removeFolder(to) : calls.unlink(to);
    if (undoError == 0) {
        if (removed)
            *removed = true;
        return failed(error, LeftBehind::Nothing, step);
    }
    return look.placeholderAtTo(placeholder) ? failed(error, left, step) : notProvenThere();
}

RenameResult byPlaceholder(const char *from, const char *to, const EntryIdentity &entry,
                           const FileSystemCalls &calls, const FreshLooks &look)
{
    // A client that keeps case in front of a server that ignores it (rclone's smb backend to
    // Samba) lets an exclusive create succeed where the server opens, and empties, the file of
    // the other spelling: nothing is written beside a name that differs only in case.
    if (!calls.nameInOtherCase(to).empty())
        return failed(EEXIST, LeftBehind::Nothing, FailedStep::NameInOtherCase);
    // An exclusive create never replaces anything; the rename then only ever replaces the
    // placeholder made here. A folder can only be renamed onto an empty folder. EEXIST: another
    // program's file is there.
    Placeholder made;
    if (const int error = entry.folder ? calls.makeFolder(to, made) : calls.createFile(to, made)) {
        // A full FAT volume refuses the create with EPERM: it is told as full, and the system's
        // own answer is kept for its words.
        if (error == EPERM && calls.volumeIsFull(to))
            return {errnoError(ENOSPC), LeftBehind::Nothing, FailedStep::Placeholder,
                    errnoError(error)};
        // A volume that has ended (its FUSE server with it: ENOTCONN) may have made the
        // placeholder before it did. Any other failed look is no such sign: no placeholder is
        // known to be made, and a volume that refuses a name (fusefat on libfuse 3 answers a
        // name outside ASCII with EIO) may refuse a look at it alike.
        EntryIdentity there;
        return failed(error,
                      calls.lookAt(to, there) == ENOTCONN ? LeftBehind::MaybePlaceholder
                                                          : LeftBehind::Nothing,
                      FailedStep::Placeholder);
    }
    const EntryIdentity placeholder = made.identity();
    constexpr FailedStep check = FailedStep::CheckPlaceholder;
    if (!entry.folder) {
        // Closed and opened again, so that the volume has stored the placeholder before the
        // rename; what is opened must be the placeholder itself, still empty.
        made.release();
        if (const int error = calls.reopenFile(to, made))
            return withoutPlaceholder(error, check, to, false, placeholder, calls, look);
        if (!made.identity().sameEntry(placeholder) || made.identity().size != 0)
            return withoutPlaceholder(EEXIST, check, to, false, placeholder, calls, look);
    }
    // Right before the rename, one look that the name is still the placeholder: nothing else
    // happens between it and the rename.
    if (!look.placeholderAtTo(placeholder)) {
        made.release();
        // Another program's entry is there, or the volume did not answer the look.
        const int lookError = unansweredLookAt(to, calls);
        return withoutPlaceholder(lookError ? lookError : EEXIST, check, to, entry.folder,
                                  placeholder, calls, look);
    }
    constexpr FailedStep step = FailedStep::RenameOntoPlaceholder;
    made.release();
    const int renameError = calls.rename(from, to);
    if (renameError == 0)
        return {};
    if (look.movedAfter(&placeholder))
        return movedBy(renameError, step);
    bool removed = false;
    const RenameResult undone = withoutPlaceholder(renameError, step, to, entry.folder, placeholder,
                                                   calls, look, &removed);
    // A rename that refuses to replace the placeholder (fusefat on libfuse 3) shows a volume
    // whose rename never replaces anything: with the placeholder gone, a plain rename there
    // can only give the entry the free name, or fail as this one did. It is made only once this
    // attempt has removed its own placeholder, proven to be the one it made at that very name,
    // so the name is one the volume stores: fusefat removes the old name before it finds out
    // that it cannot store the new one, and a plain rename to such a name loses the card.
    if (renameError != EEXIST || !removed || !look.entryAtFrom())
        return undone;
    EntryIdentity there;
    if (calls.lookAt(to, there) != ENOENT)
        return undone;
    const int plainError = calls.rename(from, to);
    if (plainError == 0)
        return {};
    if (look.movedAfter())
        return movedBy(plainError, FailedStep::RenameAfterPlaceholder);
    return failed(plainError, LeftBehind::Nothing, FailedStep::RenameAfterPlaceholder);
}

} // namespace

int FileSystemCalls::link(const char *from, const char *to) const
{
    return errorOf(::linkat(AT_FDCWD, from, AT_FDCWD, to, 0));
}

int FileSystemCalls::unlink(const char *path) const
{
    return errorOf(::unlink(path));
}

int FileSystemCalls::rename(const char *from, const char *to) const
{
    return errorOf(::rename(from, to));
}

Placeholder::~Placeholder()
{
    release();
}

void Placeholder::release()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

int Placeholder::hold(int descriptor)
{
    if (descriptor < 0)
        return errno;
    m_descriptor = descriptor;
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return errno;
    m_identity = identityOf(status);
    return 0;
}

int FileSystemCalls::createFile(const char *path, Placeholder &made) const
{
    return made.hold(::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

int FileSystemCalls::reopenFile(const char *path, Placeholder &made) const
{
    return made.hold(::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
}

int FileSystemCalls::makeFolder(const char *path, Placeholder &made) const
{
    if (::mkdir(path, 0700) != 0)
        return errno;
    const int error = made.hold(::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A folder this attempt cannot hold goes again at once (rmdir only removes it while empty).
    if (error != 0)
        ::rmdir(path);
    return error;
}

int FileSystemCalls::removeFolder(const char *path) const
{
    return errorOf(::rmdir(path));
}

bool FileSystemCalls::keepsInodeNumbers(const char *path) const
{
    return tarvelo::keepsInodeNumbers(path);
}

namespace {

// The characters of a UTF-8 name, or nothing where it is not UTF-8.
std::optional<std::u32string> charactersOf(std::string_view name)
{
    std::u32string characters;
    for (size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        const size_t length = lead < 0x80 ? 1
                : (lead >> 5) == 0x6      ? 2
                : (lead >> 4) == 0xE      ? 3
                : (lead >> 3) == 0x1E     ? 4
                                          : 0;
        if (length == 0 || at + length > name.size())
            return std::nullopt;
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t next = 1; next < length; ++next) {
            const auto part = static_cast<unsigned char>(name[at + next]);
            if ((part >> 6) != 0x2)
                return std::nullopt;
            character = (character << 6) | (part & 0x3F);
        }
        characters += character;
        at += length;
    }
    return characters;
}

// Whether a server that ignores case takes `a` and `b` for one name: Samba folds every letter,
// not only ASCII ones. The folding is Unicode's simple lower case, whatever the process's locale
// (in a Turkish one, "I" would not fold to "i"). Names that are not UTF-8 are told apart by
// their ASCII letters only.
bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    const auto lower = [](char32_t c) -> char32_t {
        if (unicode)
            return char32_t(::towlower_l(wint_t(c), unicode));
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    };
    const std::optional<std::u32string> first = charactersOf(a);
    const std::optional<std::u32string> second = charactersOf(b);
    if (first && second)
        return std::equal(first->begin(), first->end(), second->begin(), second->end(),
                          [&](char32_t x, char32_t y) { return lower(x) == lower(y); });
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto ascii = [](char c) {
            return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
        };
        return ascii(x) == ascii(y);
    });
}

// The folder of a path's last name, and that name.
std::pair<std::string, std::string> folderAndName(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

} // namespace

std::string FileSystemCalls::nameInOtherCase(const char *path) const
{
    // Named, not bound: clang before 16 cannot capture a structured binding in a lambda.
    const std::pair<std::string, std::string> folderAndItsName = folderAndName(path);
    const std::string &name = folderAndItsName.second;
    std::string found;
    visitListedNames(folderAndItsName.first.c_str(), [&](std::string_view listed) {
        if (listed == name || !sameIgnoringCase(name, listed))
            return false;
        found = listed;
        return true;
    });
    return found;
}

bool FileSystemCalls::volumeIsFull(const char *path) const
{
    struct statvfs volume = {};
    // Only the blocks: FUSE servers make inode counts up (rclone reports a billion inodes, none
    // of them free), so a volume with no free inode may well take another file.
    return ::statvfs(folderAndName(path).first.c_str(), &volume) == 0 && volume.f_bavail == 0;
}

int FileSystemCalls::lookAt(const char *path, EntryIdentity &identity) const
{
#ifdef __linux__
    // AT_STATX_FORCE_SYNC: FUSE answers a plain lstat from attributes it cached, whose link
    // count can be one behind a link just made or removed.
    struct statx status = {};
    if (::statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS,
                &status)
        != 0)
        return errno;
    identity = {makedev(status.stx_dev_major, status.stx_dev_minor),
                status.stx_ino,
                S_ISDIR(status.stx_mode),
                status.stx_mode,
                off_t(status.stx_size),
                {status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec},
                status.stx_nlink};
#else
    struct stat status = {};
    if (::lstat(path, &status) != 0)
        return errno;
    identity = identityOf(status);
#endif
    return 0;
}

RenameResult renameByLinkOrPlaceholder(const char *from, const char *to,
                                       const FileSystemCalls &calls)
{
    // Which entry is to move, before anything is done.
    EntryIdentity entry;
    if (const int error = calls.lookAt(from, entry))
        return failed(error);
    const FreshLooks look(from, to, calls, entry);
    EntryIdentity there;
    if (const int error = calls.lookAt(to, there); error != ENOENT)
        return failed(error == 0 ? EEXIST : error);

    // Another program may save a file at `to` between that look and the link: what is there
    // afterwards is the entry's only where the proof says so.
    int linkError = calls.link(from, to);
    Proof made = look.secondNameAtTo(linkError == 0);
    // A link refused for want of hard links made none (EIO, rclone's answer, is also a lost
    // reply's): a look-alike there is another program's file, and the exclusive create says so.
    if (made == Proof::Unknown && linkError != EIO && hardLinksUnavailable(linkError))
        made = Proof::No;
    // After a link that answered success but is not proven made: something else is at `to`, or
    // nothing at all is, which is an error of the file system's.
    const auto answerForWhatIsThere = [&] {
        return calls.lookAt(to, there) == 0 ? EEXIST : EIO;
    };
    if (linkError == 0 && made == Proof::No)
        // Another program's file took the name.
        linkError = answerForWhatIsThere();
    if (made == Proof::Yes)
        return byHardLink(from, to, calls, look);
    if (made == Proof::Unknown) {
        // After a link that answered success (a touch of `to` as it linked, on bindfs or ntfs-3g,
        // shows the second name with other times): told as something there, or EIO where the
        // look at `to` failed, with the system's answer kept as success.
        if (linkError == 0)
            return {errnoError(answerForWhatIsThere()), LeftBehind::MaybeSecondName,
                    FailedStep::SecondName, std::error_code()};
        return failed(linkError, LeftBehind::MaybeSecondName, FailedStep::SecondName);
    }
    if (!hardLinksUnavailable(linkError))
        return failed(linkError, LeftBehind::Nothing, FailedStep::SecondName);
    return byPlaceholder(from, to, entry, calls, look);
}

} // namespace tarvelo
