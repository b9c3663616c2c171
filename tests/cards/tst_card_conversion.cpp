#include "card_folder.h"
#include "cards/card_conversion.h"
#include "conversion_test.h"
#include "file_state.h"
#include "skip.h"
#include "temporary_folder.h"

#include <doctest/doctest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace tarvelo;
using namespace tarvelo::test;
using namespace std::string_literals;

namespace {

using Setup = std::function<void(const fs::path &folder)>;

// One conversion: the card files named relative to a fresh folder, what is there first, and
// how it ends. {vgs}, {psemu} and {prefix} in the message stand for the paths given and the
// folder they start with, {folder} for the current folder that relative paths are taken in.
struct Row
{
    std::string name;
    bool relative;
    Setup setup;
    std::string vgs; // UTF-8
    std::string psemu;
    Outcome outcome;
    std::string message;
    // The message goes on to tell the fallback's steps, in the system's words, which differ by
    // the volume's version: only its beginning is checked (the steps' own tests are elsewhere).
    bool stepsFollow = false;
    // The refusal is expected only where the volume cannot store the Psemu card's name; where
    // it can (a file of that name made there first is listed by it), the conversion succeeds.
    bool refusedWhereNotStorable = false;
};

Setup withCard(const Setup &more)
{
    return [more](const fs::path &folder) {
        makeCard(folder);
        more(folder);
    };
}

std::vector<Row> conversionRows()
{
    using enum ConversionFailure;
    const Setup nothing = [](const fs::path &) {
    };
    const std::string longName(300, 'x');
    std::vector<Row> rows = {
            {"absolute paths", false, makeCard, "card.mem", "card.mcr", {}, {}},
            {"relative paths", true, makeCard, "card.mem", "card.mcr", {}, {}},
            {"into another folder",
             false,
             withCard([](const fs::path &f) { fs::create_directory(f / "saves"); }),
             "card.mem",
             "saves/card.mcr",
             {},
             {}},
            // No code page in between: these names reach the system as they are.
            {"names outside every code page",
             false,
             [](const fs::path &f) { writeFile(f / pathFromUtf8("カード.mem"), cardBytes); },
             "カード.mem",
             "ĉarto 🃏.mcr",
             {},
             {}},
            {"a file at the Psemu path", false,
             withCard([](const fs::path &f) { writeFile(f / "card.mcr", "Psemu card"); }),
             "card.mem", "card.mcr", AlreadyExists, R"(Something already exists at "{psemu}".)"},
            {"a folder at the Psemu path", false,
             withCard([](const fs::path &f) { fs::create_directory(f / "card.mcr"); }), "card.mem",
             "card.mcr", AlreadyExists, R"(Something already exists at "{psemu}".)"},
            {"no file at the VGS path", false, nothing, "card.mem", "card.mcr", NoSuchFile,
             R"(There is no file at "{vgs}".)"},
            {"a file used as a folder in the VGS path", false, makeCard, "card.mem/card.mem",
             "card.mcr", NoSuchFile, R"(There is no file at "{vgs}".)"},
            {"no folder for the Psemu path", false, makeCard, "card.mem", "saves/card.mcr",
             FolderMissing, R"(The folder for "{psemu}" does not exist.)"},
            {"a file used as a folder in the Psemu path", false,
             withCard([](const fs::path &f) { writeFile(f / "saves", "not a folder"); }),
             "card.mem", "saves/card.mcr/more.mcr", NotAFolder,
             R"(The card cannot be moved to "{psemu}": "{prefix}saves" is a file, not a folder.)"},
            // Windows' own "copy as path" puts the path in quotes.
            {"a VGS path in quotes", true, makeCard, "\"card.mem\"", "card.mcr", InQuotes,
             "The VGS card path is in quotes, which are no part of a file's name: without them "
             R"(it is "card.mem".)"},
            {"a VGS path ending in a separator", false, makeCard, "card.mem/", "card.mcr",
             InvalidName, R"("{vgs}" ends in "/", so it names a folder, and a card is a file.)"},
            // Renamed, a folder would take the card's name without a word.
            {"a folder at the VGS path", false,
             [](const fs::path &f) { fs::create_directories(f / "sub" / "inside"); }, "sub",
             "x.mcr", InvalidName, R"("{vgs}" is a folder, and a card is a file.)"},
            {"a folder at the VGS path ending in a separator", false,
             [](const fs::path &f) { fs::create_directory(f / "sub"); }, "sub/", "x.mcr",
             InvalidName, R"("{vgs}" ends in "/", so it names a folder, and a card is a file.)"},
            {"a folder at the relative VGS path", true,
             [](const fs::path &f) { fs::create_directory(f / "sub"); }, "sub", "x.mcr",
             InvalidName,
             R"("sub" is a folder, and a card is a file. "sub" is a relative path, taken in the )"
             R"(folder "{folder}".)"},
            {"a folder at the VGS path onto a file", false,
             withCard([](const fs::path &f) { fs::create_directory(f / "sub"); }), "sub",
             "card.mem", InvalidName, R"("{vgs}" is a folder, and a card is a file.)"},
            // The system answers "not found" here on some volumes (Wine's, exFAT's).
            {"a Psemu name too long", false, makeCard, "card.mem", longName, NameTooLong,
             R"(The name "{psemu}" is too long.)"},
            {"a VGS name too long", false, makeCard, longName, "card.mcr", NameTooLong,
             R"(The name "{vgs}" is too long.)"},
            {"an empty VGS path", true, makeCard, "", "card.mcr", InvalidName,
             "The VGS card path is empty, and an empty path is not a valid file name."},
            {"an empty Psemu path", true, makeCard, "card.mem", "", InvalidName,
             "The Psemu card path is empty, and an empty path is not a valid file name."},
            // Refused before anything is written: the system's EINVAL would not tell this from
            // a file system that cannot rename without replacing.
            {"a folder into itself", false,
             [](const fs::path &f) { fs::create_directory(f / "card.mem"); }, "card.mem",
             "card.mem/card.mcr", FolderIntoItself,
             R"("{vgs}" is a folder, and a folder cannot be moved into itself: "{psemu}" lies )"
             "inside it."},
            {"a folder into a folder inside it", false,
             [](const fs::path &f) { fs::create_directories(f / "card.mem" / "saves"); },
             "card.mem", "card.mem/saves/card.mcr", FolderIntoItself,
             R"("{vgs}" is a folder, and a folder cannot be moved into itself: "{psemu}" lies )"
             "inside it."},
            {"a Psemu path ending in a slash", false, makeCard, "card.mem", "card.mcr/",
             InvalidName,
             R"("{psemu}" ends in "/", so it names a folder, and a card can only be moved to a )"
             "file name."},
            // A cancelled dialog leaves its pattern in the box.
            {"the Psemu dialog's pattern", true, makeCard, "card.mem", "*.mcr", InvalidName,
             R"("*.mcr" is not a file name for a card: its name "*.mcr" holds the wildcard "*", )"
             "as a file dialog's pattern does."},
            {"a ? in the Psemu name", false, makeCard, "card.mem", "card?.mcr", InvalidName,
             R"("{psemu}" is not a file name for a card: its name "card?.mcr" holds the )"
             R"(wildcard "?", as a file dialog's pattern does.)"},
            // Cut at the NUL, the path would name a file that the rename could reach.
            {"a NUL in the Psemu path", false, makeCard, "card.mem", "card.mcr\0.txt"s, InvalidName,
             R"("{prefix}card.mcr\0.txt" is not a valid file name: it contains a NUL character.)"},
            {"a NUL in the VGS path", false, makeCard, "card.mem\0x"s, "card.mcr", InvalidName,
             R"("{prefix}card.mem\0x" is not a valid file name: it contains a NUL character.)"},
    };
#ifndef _WIN32
    // Windows drops trailing spaces and dots from a name, and its names cannot hold '>'. Where
    // Wine is not Windows nothing is asserted: it has no dangling symlinks, and renames onto a
    // hard link of the card, onto the card's own name or onto another spelling of it as if it
    // had worked.
    const std::vector<Row> posixRows = {
            {"names exactly as typed",
             true,
             [](const fs::path &f) { writeFile(f / " card.mem ", cardBytes); },
             " card.mem ",
             "card ",
             {},
             {}},
            {"a dangling symlink at the Psemu path", false,
             withCard([](const fs::path &f) { fs::create_symlink("nowhere", f / "card.mcr"); }),
             "card.mem", "card.mcr", AlreadyExists, R"(Something already exists at "{psemu}".)"},
            {"a hard link to the same file at the Psemu path", false,
             withCard([](const fs::path &f) {
                 fs::create_hard_link(f / "card.mem", f / "card.mcr");
             }),
             "card.mem", "card.mcr", AlreadyExists, R"(Something already exists at "{psemu}".)"},
            {"the same path twice", false, makeCard, "card.mem", "card.mem", SameEntry,
             R"(Both paths name the card itself: "{vgs}" and "{psemu}" are one file.)"},
            {"the same file spelt another way", true, makeCard, "card.mem", "./card.mem", SameEntry,
             R"(Both paths name the card itself: "{vgs}" and "{psemu}" are one file. "card.mem" )"
             R"(and "./card.mem" are relative paths, taken in the folder "{folder}".)"},
            {"a hard link with another case at the Psemu path", false,
             withCard([](const fs::path &f) {
                 fs::create_hard_link(f / "card.mem", f / "CARD.mem");
             }),
             "card.mem", "CARD.mem", AlreadyExists, R"(Something already exists at "{psemu}".)"},
            {"the placeholder texts", true, nothing, "Select VGS Card >>>>", "Select Psemu Card>>",
             NoSuchFile,
             R"(There is no file at "Select VGS Card >>>>". "Select VGS Card >>>>" is a relative )"
             R"(path, taken in the folder "{folder}".)"},
    };
    rows.insert(rows.end(), posixRows.begin(), posixRows.end());
#else
    // Names Windows refuses ("<" among them). The rows that need a path of their own form
    // (\\?\ long paths, another drive) are in tst_card_conversion_windows.cpp.
    const std::vector<Row> windowsRows = {
            {"a name Windows refuses in the VGS path", false, makeCard, "card<.mem", "card.mcr",
             InvalidName, R"("{vgs}" is not a valid file name.)"},
            {"a name Windows refuses in the Psemu path", false, makeCard, "card.mem", "card<.mcr",
             NameNotStorable,
             R"(The card cannot be moved to "{psemu}": this volume cannot store the name )"
             R"("card<.mcr", since it holds "<".)"},
            // Windows takes the trailing blank away, and what is left names no file.
            {"a single blank as the Psemu path", true, makeCard, "card.mem", " ", NameNotStorable,
             R"(The card cannot be moved to " ": this volume cannot store the name " ", since )"
             R"(it ends in a blank. " " is a relative path, taken in the folder "{folder}".)"},
            {"a Psemu path in quotes", true, makeCard, "card.mem", "\"card.mcr\"", InQuotes,
             "The Psemu card path is in quotes, which are no part of a file's name: without "
             R"(them it is "card.mcr".)"},
            {"a VGS path ending in a backslash", false, makeCard, "card.mem\\", "card.mcr",
             InvalidName, R"("{vgs}" ends in "\", so it names a folder, and a card is a file.)"},
    };
    rows.insert(rows.end(), windowsRows.begin(), windowsRows.end());
#endif
    return rows;
}

#ifndef _WIN32
// A FAT volume cannot store every name, does not tell upper from lower case, and (fusefat's)
// answers a name it cannot store with EPERM.
std::vector<Row> fatRows()
{
    using enum ConversionFailure;
    return {
            {"a conversion", false, makeCard, "card.mem", "card.mcr", {}, {}},
            {"a name the volume cannot store", false, makeCard, "card.mem", "a:b<c>.mcr",
             NameNotStorable,
             R"(The card cannot be moved to "{psemu}": this volume cannot store the name )"
             R"("a:b<c>.mcr", since it holds ":".)",
             true},
            // fusefat on libfuse 2 stores ASCII names only, and refuses any other with EPERM;
            // on libfuse 3 it stores such a name as a long name.
            {"a name outside ASCII", false, makeCard, "card.mem", "カード.mcr", NameNotStorable,
             R"(The card cannot be moved to "{psemu}": this volume cannot store the name )"
             R"("カード.mcr", since it holds "カ", a character outside ASCII.)",
             true, true},
            {"a name too long for the volume", false, makeCard, "card.mem", std::string(300, 'x'),
             NameTooLong, R"(The name "{psemu}" is too long.)", true},
            {"only the case of the name changed", false, makeCard, "card.mem", "CARD.MEM",
             SameEntry,
             R"(Both paths name the card itself: "{vgs}" and "{psemu}" are one file. This )"
             "volume takes names that differ only in case for one name, so it cannot change a "
             "name's case."},
    };
}
#endif

// Whether the volume of `folder` stores `name` as it is: a file of that name made there is
// listed by that name. The file goes again, so the folder is as it was.
bool volumeStoresName(const fs::path &folder, const std::string &name)
{
    const fs::path probe = folder / pathFromUtf8(name);
    std::error_code error;
    if (!std::ofstream(probe))
        return false;
    bool listed = false;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, error))
        listed = listed || utf8FromPath(entry.path().filename()) == name;
    fs::remove(probe, error);
    REQUIRE_MESSAGE(!fs::exists(fs::symlink_status(probe, error)), utf8FromPath(probe));
    return listed;
}

// `tree` with each entry's inode number left out.
Tree withoutInodeNumbers(Tree tree)
{
    for (auto &[name, entry] : tree) {
        const size_t inode = entry.find("inode ");
        const size_t end = entry.find(", ", inode);
        if (inode != std::string::npos && end != std::string::npos)
            entry.erase(inode, end + 2 - inode);
    }
    return tree;
}

void runRow(Volume volume, const Row &row)
{
    const CardFolder cards(volume);
    if (!cards.skipReason().empty()) {
        tarvelo::test::skipCase(cards.skipReason());
        return;
    }
    const fs::path folder = cards.path();
    const fs::path observed = cards.observed();
    const std::string prefix = row.relative ? std::string() : utf8FromPath(folder) + '/';
    const bool refused = row.outcome.has_value()
            && !(row.refusedWhereNotStorable && volumeStoresName(folder, row.psemu));
    row.setup(folder);
    const auto inPrefix = [&prefix](const std::string &name) {
        return pathFromUtf8(name.empty() ? name : prefix + name);
    };
    const fs::path vgsPath = inPrefix(row.vgs);
    const fs::path psemuPath = inPrefix(row.psemu);
    // fusefat numbers an entry afresh whenever the kernel has forgotten it: there the number
    // tells nothing.
    const auto observedTree = [&] {
        return volume == Volume::Fat ? withoutInodeNumbers(treeOf(observed)) : treeOf(observed);
    };
    const Tree before = observedTree();

    std::optional<ConversionError> error;
    std::string currentFolder;
    {
        const std::optional<CurrentFolder> current
                = row.relative ? std::make_optional<CurrentFolder>(folder) : std::nullopt;
        currentFolder = utf8FromPath(fs::current_path());
        error = tryConvert(vgsPath, psemuPath);
    }

    if (!refused) {
        REQUIRE_MESSAGE(!error, (error ? error->what() : ""));
        Tree expected = before;
        expected[row.psemu] = expected.at(row.vgs);
        expected.erase(row.vgs);
        CHECK(observedTree() == expected);
        return;
    }
    REQUIRE_MESSAGE(error, "the conversion succeeded");
    CHECK(error->failure() == *row.outcome);
    std::string message = row.message;
    for (const auto &[placeholder, value] :
         {std::pair<std::string_view, std::string>{"{vgs}", utf8FromPath(vgsPath)},
          {"{psemu}", utf8FromPath(psemuPath)},
          {"{prefix}", prefix},
          {"{folder}", currentFolder}})
        message = replaced(message, placeholder, value);
    if (row.stepsFollow)
        CHECK_MESSAGE(std::string(error->what()).starts_with(message), std::string(error->what()));
    else
        CHECK(std::string(error->what()) == message);
    CHECK(observedTree() == before);
}

} // namespace

// Each row names the card files relative to a fresh folder; after a failure every entry in that
// folder is exactly as before, and after a success only the card's name has changed.
TEST_CASE("a conversion moves the card or leaves every entry as it was")
{
#ifndef _WIN32
    const Volume volumes[] = {Volume::Local, Volume::Bindfs, Volume::Fat};
#else
    const Volume volumes[] = {Volume::Local};
#endif
    for (const Volume volume : volumes) {
#ifndef _WIN32
        const std::vector<Row> rows = volume == Volume::Fat ? fatRows() : conversionRows();
#else
        const std::vector<Row> rows = conversionRows();
#endif
        for (const Row &row : rows) {
            const char *place = volume == Volume::Bindfs ? "bindfs: "
                    : volume == Volume::Fat              ? "FAT: "
                                                         : "";
            const std::string name = place + row.name;
            SUBCASE(name.c_str())
            {
                runRow(volume, row);
            }
        }
    }
}

// The Windows window takes relative paths in the folder it was started in, not the current one.
TEST_CASE("a message names the folder its relative paths were taken in")
{
    const TemporaryFolder start;
    const TemporaryFolder current;
    makeCard(start.path());
    fs::create_directory(start.path() / "saves");
    writeFile(start.path() / "saves" / "card.mcr", "Psemu card");
    const CurrentFolder inCurrent(current.path());
    const std::string startFolder = utf8FromPath(start.path());
    const std::string absoluteCard = utf8FromPath(start.path() / "card.mem");
    const struct
    {
        std::string vgs, psemu, message;
    } cases[] = {
            {"card.mem", "saves/card.mcr",
             R"(Something already exists at "saves/card.mcr". "saves/card.mcr" is a relative )"
             R"(path, taken in the folder ")"
                     + startFolder + "\"."},
            {"gone.mem", absoluteCard,
             R"(There is no file at "gone.mem". "gone.mem" is a relative path, taken in the )"
             R"(folder ")"
                     + startFolder + "\"."},
            // A message that shows no relative path has nothing to add.
            {absoluteCard, utf8FromPath(start.path() / "saves" / "card.mcr"),
             R"(Something already exists at ")" + utf8FromPath(start.path() / "saves" / "card.mcr")
                     + "\"."},
    };
    for (const auto &c : cases) {
        CAPTURE(c.psemu);
        try {
            ConvertCard(pathFromUtf8(c.vgs), pathFromUtf8(c.psemu), start.path());
            FAIL("the conversion succeeded");
        } catch (const ConversionError &error) {
            CHECK(std::string(error.what()) == c.message);
        }
    }
    CHECK(fs::exists(start.path() / "card.mem"));
}
