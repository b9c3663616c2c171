#include "card_folder.h"
#include "cards/card_conversion.h"
#include "cards/posix/fallback_rename.h"
#include "file_state.h"
#include "skip.h"

#include <doctest/doctest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvelo;
using namespace tarvelo::test;

namespace {

enum class Attempt { Moved, Refused, Unexpected };
using Rename = std::function<Attempt(const fs::path &from, const fs::path &to)>;

// Enough attempts, and enough of each outcome, for the racer to have met the conversions often;
// on a single busy core the time limit ends it first. Past that limit the attempts go on until
// each outcome has come at least once: on a busy machine a slow FUSE volume can spend the first
// seconds with the racer's file always there.
constexpr int attempts = 2000;
constexpr int eachOutcome = 20;
constexpr auto timeLimit = std::chrono::milliseconds(3000);
constexpr auto timeLimitUntilBothMet = std::chrono::seconds(30);

Attempt byConvertCard(const fs::path &from, const fs::path &to)
{
    try {
        ConvertCard(from, to);
        return Attempt::Moved;
    } catch (const ConversionError &error) {
        if (error.failure() == ConversionFailure::AlreadyExists)
            return Attempt::Refused;
        MESSAGE("ConvertCard failed unexpectedly: " << error.what());
        return Attempt::Unexpected;
    }
}

Attempt byFallback(const fs::path &from, const fs::path &to, const FileSystemCalls &calls)
{
    const std::error_code error = renameByLinkOrPlaceholder(from.c_str(), to.c_str(), calls).error;
    if (!error)
        return Attempt::Moved;
    if (error == errnoError(EEXIST))
        return Attempt::Refused;
    MESSAGE("the fallback failed unexpectedly: " << systemErrorText(error));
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
    explicit Racer(fs::path path) : m_path(std::move(path))
    {
        void *shared = ::mmap(nullptr, sizeof(RaceBoard), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED)
            throw std::runtime_error("cannot share memory with the racer");
        m_board = new (shared) RaceBoard;
        m_child = ::fork();
        if (m_child == 0)
            race(m_path.c_str(), *m_board);
        if (m_child < 0)
            throw std::runtime_error("cannot start the racer");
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
    fs::path m_path;
    RaceBoard *m_board = nullptr;
    pid_t m_child = -1;
};

// The inode and bytes at `path`, or nothing.
std::string fileAt(const fs::path &path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        return "nothing";
    if (::access(path.c_str(), R_OK) != 0)
        return "unreadable";
    return "inode " + std::to_string(status.st_ino) + ": " + readFile(path);
}

} // namespace

// Another process keeps creating and removing a file at the Psemu path while cards are
// converted again and again: a conversion either moves its card there or is refused, and
// neither the racer's file nor a card is ever replaced or lost.
TEST_CASE("nothing is replaced while another process races")
{
    struct Row
    {
        const char *name;
        Volume volume;
        Rename rename;
    };
    const Row rows[] = {
            {"ConvertCard", Volume::Local, byConvertCard},
            {"ConvertCard on bindfs", Volume::Bindfs, byConvertCard},
            {"fallback by hard link", Volume::Local,
             [](const fs::path &from, const fs::path &to) {
                 return byFallback(from, to, FileSystemCalls());
             }},
            {"fallback by placeholder", Volume::Local,
             [](const fs::path &from, const fs::path &to) {
                 return byFallback(from, to, NoHardLinks());
             }},
    };
    for (const Row &row : rows) {
        SUBCASE(row.name)
        {
            const CardFolder cards(row.volume);
            if (!cards.skipReason().empty()) {
                tarvelo::test::skipCase(cards.skipReason());
                return;
            }
            const fs::path vgsPath = cards.path() / "card.mem";
            const fs::path psemuPath = cards.path() / "card.mcr";

            int moved = 0;
            int refused = 0;
            std::string card; // what is at the VGS path, while there is a card there
            Racer racer(psemuPath);
            const auto started = std::chrono::steady_clock::now();
            const auto enough = [&] {
                return moved + refused >= attempts && moved >= eachOutcome
                        && refused >= eachOutcome;
            };
            const auto timeIsUp = [&] {
                const auto spent = std::chrono::steady_clock::now() - started;
                return spent >= timeLimitUntilBothMet
                        || (spent >= timeLimit && moved > 0 && refused > 0);
            };
            while (!enough() && !timeIsUp()) {
                if (card.empty()) {
                    writeFile(vgsPath, "card " + std::to_string(moved));
                    card = fileAt(vgsPath);
                }
                switch (row.rename(vgsPath, psemuPath)) {
                case Attempt::Moved:
                    REQUIRE(fileAt(vgsPath) == "nothing");
                    // The racer cannot create its file while the card is there.
                    REQUIRE(fileAt(psemuPath) == card);
                    REQUIRE(fs::remove(psemuPath));
                    card.clear();
                    ++moved;
                    break;
                case Attempt::Refused:
                    REQUIRE(fileAt(vgsPath) == card);
                    ++refused;
                    break;
                case Attempt::Unexpected:
                    FAIL("a conversion failed for another reason than the racer's file");
                }
            }
            racer.stop();

            MESSAGE(moved << " conversions moved the card, " << refused
                          << " were refused, the racer made " << racer.board().created.load()
                          << " files");
            CHECK(racer.board().replaced.load() == 0);
            CHECK_MESSAGE((moved > 0 && refused > 0), "the racer and the conversions never met");
        }
    }
}
