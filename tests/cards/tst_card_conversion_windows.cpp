// The conversion cases that need Windows' own path forms: another drive, and paths longer than
// MAX_PATH, given with \\?\ or without. Under Wine, two drive letters are one volume unless they
// map to folders on two Linux file systems, so the other drive is given from outside
// (TARVELO_TEST_OTHER_VOLUME, a folder on another volume); without it the case is skipped.

#include "cards/card_conversion.h"
#include "cards/windows/extended_length_path.h"
#include "cards/no_replace_rename.h"
#include "conversion_test.h"
#include "file_state.h"
#include "skip.h"
#include "temporary_folder.h"

#include <doctest/doctest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <windows.h>

using namespace tarvelo;
using namespace tarvelo::test;

TEST_CASE("different volumes leave both files where they are")
{
    const wchar_t *other = _wgetenv(L"TARVELO_TEST_OTHER_VOLUME");
    if (!other || !*other) {
        tarvelo::test::skipCase("TARVELO_TEST_OTHER_VOLUME names no folder on another volume");
        return;
    }
    const TemporaryFolder local;
    const TemporaryFolder shared{fs::path(other)};
    REQUIRE(local.isValid());
    REQUIRE(shared.isValid());
    checkMoveToAnotherVolume(local.path(), shared.path());
}

// The \\?\ form goes to the system unchanged, so a path longer than MAX_PATH works. (Wine does
// not enforce MAX_PATH at all, so there this shows only that the form is passed through.)
TEST_CASE("a \\\\?\\ path longer than MAX_PATH")
{
    const TemporaryFolder temporary;
    REQUIRE(temporary.isValid());
    fs::path folder = L"\\\\?\\" + fs::absolute(temporary.path()).native();
    for (const wchar_t letter : {L'a', L'b'}) {
        folder /= std::wstring(200, letter);
        REQUIRE(::CreateDirectoryW(folder.c_str(), nullptr));
    }
    const fs::path vgsPath = folder / L"card.mem";
    const fs::path psemuPath = folder / L"card.mcr";
    REQUIRE(psemuPath.native().size() > MAX_PATH);
    writeFile(vgsPath, cardBytes);

    const auto error = tryConvert(vgsPath, psemuPath);

    REQUIRE_MESSAGE(!error, (error ? error->what() : ""));
    CHECK(entryAt(vgsPath) == "nothing");
    CHECK(readFile(psemuPath) == cardBytes);
}

// Paths too long for the plain calls get the extended-length prefix, made full first: against
// the current folder, with / as \\ and without . and ..; others stay exactly as given.
TEST_CASE("the extended-length form of a path")
{
    std::wstring current(MAX_PATH * 4, L'\0');
    current.resize(::GetCurrentDirectoryW(DWORD(current.size()), current.data()));
    REQUIRE(!current.empty());
    if (current.back() != L'\\')
        current += L'\\';
    const std::wstring name(250, L'n');
    const struct
    {
        const char *what;
        std::wstring given;
        std::wstring expected;
    } cases[] = {
            {"a short full path", L"C:\\cards\\card.mem", L"C:\\cards\\card.mem"},
            {"a short relative path", L"cards/./card.mem", L"cards/./card.mem"},
            {"a long full path", L"C:\\" + name + L"\\card.mem",
             L"\\\\?\\C:\\" + name + L"\\card.mem"},
            {"a long path with / and ..", L"C:/x/../" + name + L"/./card.mem",
             L"\\\\?\\C:\\" + name + L"\\card.mem"},
            {"a long share path", L"\\\\server\\share\\" + name + L"\\card.mem",
             L"\\\\?\\UNC\\server\\share\\" + name + L"\\card.mem"},
            {"a long relative path", name + L"\\card.mem",
             L"\\\\?\\" + current + name + L"\\card.mem"},
            {"a long path with the prefix", L"\\\\?\\C:\\" + name + L"\\..\\card.mem",
             L"\\\\?\\C:\\" + name + L"\\..\\card.mem"},
            {"a device path", L"\\\\.\\C:\\" + name, L"\\\\.\\C:\\" + name},
    };
    for (const auto &entry : cases) {
        INFO(entry.what);
        CHECK(extendedLengthPath(fs::path(entry.given)) == entry.expected);
    }
}

// Without the prefix, a path longer than MAX_PATH converts all the same, given relative to the
// current folder and with / as the separator. (Wine does not enforce MAX_PATH, so there this
// shows that the extended form the path takes on its way is the right one.)
TEST_CASE("a plain relative path longer than MAX_PATH")
{
    const TemporaryFolder temporary;
    REQUIRE(temporary.isValid());
    const fs::path previous = fs::current_path();
    fs::current_path(temporary.path());
    fs::path folder;
    for (const wchar_t letter : {L'a', L'b'}) {
        folder /= std::wstring(150, letter);
        REQUIRE(::CreateDirectoryW(extendedLengthPath(folder).c_str(), nullptr));
    }
    const fs::path vgsPath = folder.generic_wstring() + L"/card.mem";
    const fs::path psemuPath = folder.generic_wstring() + L"/./card.mcr";
    REQUIRE(psemuPath.native().size() > MAX_PATH);
    writeFile(L"\\\\?\\" + (temporary.path() / folder / L"card.mem").native(), cardBytes);

    const auto error = tryConvert(vgsPath, psemuPath);
    const std::string vgsState = entryAt(extendedLengthPath(vgsPath));
    const std::string psemuContents = readFile(extendedLengthPath(psemuPath));
    fs::current_path(previous);

    REQUIRE_MESSAGE(!error, (error ? error->what() : ""));
    CHECK(vgsState == "nothing");
    CHECK(psemuContents == cardBytes);
}

// An emulator that is running holds its card open; the system's answer is a sharing violation,
// and the card stays where it is.
TEST_CASE("a card that another program holds open is in use")
{
    const TemporaryFolder temporary;
    REQUIRE(temporary.isValid());
    makeCard(temporary.path());
    const fs::path vgsPath = temporary.path() / L"card.mem";
    const fs::path psemuPath = temporary.path() / L"card.mcr";
    // Open for reading and writing, as an emulator has it, and not to be deleted or renamed.
    const HANDLE held = ::CreateFileW(vgsPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE);

    const auto error = tryConvert(vgsPath, psemuPath);
    ::CloseHandle(held);

    REQUIRE_MESSAGE(error, "the conversion succeeded");
    CHECK(error->failure() == ConversionFailure::InUse);
    CHECK(std::string(error->what())
          == '"' + utf8FromPath(vgsPath) + "\" cannot be moved to \"" + utf8FromPath(psemuPath)
                  + "\", because it is in use by another program.");
    CHECK(readFile(vgsPath) == cardBytes);
    CHECK(entryAt(psemuPath) == "nothing");
}

// A code without an errno value of its own keeps the system's words (FormatMessageW's, in
// English where Windows has them), not those of some errno value. Wine's words differ from
// Windows' own ("Invalid parameter" for "The parameter is incorrect"), so only their shape is
// asserted.
TEST_CASE("the system's words for a code without an errno value")
{
    for (const DWORD code : {ERROR_INVALID_PARAMETER, ERROR_BAD_NETPATH}) {
        const std::string text
                = systemErrorText(std::error_code(int(code), std::system_category()));
        INFO("code " << code << ": " << text);
        CHECK_FALSE(text.empty());
        CHECK(text != std::strerror(EIO));
        CHECK(text.find("system error") == std::string::npos);
        CHECK(text.find_last_of(".\r\n ") != text.size() - 1);
    }
}

// A name the system keeps for a device is refused before the system is asked: the same answer
// whether or not the VGS card is there, and nothing is touched.
TEST_CASE("names the system keeps for devices are refused before the system is asked")
{
    const TemporaryFolder temporary;
    REQUIRE(temporary.isValid());
    const fs::path card = temporary.path() / L"card.mem";
    const struct
    {
        std::wstring vgs;
        std::wstring psemu;
        std::string atFault;
        std::string device;
    } cases[] = {
            {card.native(), L"com1.mcr", "com1.mcr", "com1"},
            {card.native(), (temporary.path() / L"AUX.mcr").native(),
             utf8FromPath(temporary.path() / L"AUX.mcr"), "AUX"},
            {card.native(), L"CON", "CON", "CON"},
            {card.native(), L"NUL.mcr", "NUL.mcr", "NUL"},
            {card.native(), L"lpt\u00b3 .mcr", "lpt\xc2\xb3 .mcr", "lpt\xc2\xb3"},
            {L"prn.mem", (temporary.path() / L"card.mcr").native(), "prn.mem", "prn"},
    };
    for (const bool cardThere : {false, true}) {
        if (cardThere)
            makeCard(temporary.path());
        for (const auto &c : cases) {
            CAPTURE(c.atFault);
            CAPTURE(cardThere);
            const auto error = tryConvert(c.vgs, c.psemu);
            REQUIRE_MESSAGE(error, "the conversion succeeded");
            CHECK(error->failure() == ConversionFailure::ReservedName);
            CHECK(std::string(error->what())
                  == '"' + c.atFault + "\" is not a valid file name: Windows reserves the name \""
                          + c.device + "\" for a device, with any extension.");
            CHECK((entryAt(card) == "nothing") == !cardThere);
        }
    }
    CHECK(readFile(card) == cardBytes);
}

// Share and device paths are absolute: they are never taken from the start folder.
TEST_CASE("\\\\?\\ and \\\\.\\ paths are not taken from the start folder")
{
    const TemporaryFolder temporary;
    REQUIRE(temporary.isValid());
    const TemporaryFolder start;
    REQUIRE(start.isValid());
    makeCard(temporary.path());
    const std::wstring folder = fs::absolute(temporary.path()).native();
    const fs::path verbatim = L"\\\\?\\" + folder + L"\\card.mem";
    const fs::path device = L"\\\\.\\" + folder + L"\\moved.mcr";

    try {
        ConvertCard(verbatim, device, start.path());
        ConvertCard(device, L"\\\\?\\" + folder + L"\\card.mcr", start.path());
    } catch (const ConversionError &error) {
        FAIL(error.what());
    }
    CHECK(entryAt(temporary.path() / L"card.mem") == "nothing");
    CHECK(entryAt(temporary.path() / L"moved.mcr") == "nothing");
    CHECK(readFile(temporary.path() / L"card.mcr") == cardBytes);
}

// Wine answers a share it does not serve as a path that is not there, Windows with a network
// error: either way the share is named, and the card stays.
TEST_CASE("a share that cannot be reached is named")
{
    const TemporaryFolder temporary;
    REQUIRE(temporary.isValid());
    makeCard(temporary.path());
    const fs::path card = temporary.path() / L"card.mem";
    const std::wstring share = L"\\\\tarvelo-no-such-server\\cards";
    const std::wstring verbatimShare = L"\\\\?\\UNC\\tarvelo-no-such-server\\cards";
    const std::tuple<std::wstring, std::wstring, std::wstring> cases[] = {
            {card.native(), share + L"\\x\\card.mcr", share},
            {verbatimShare + L"\\card.mem", card.native(), verbatimShare},
    };
    for (const auto &[vgs, psemu, shown] : cases) {
        const auto error = tryConvert(vgs, psemu);
        REQUIRE_MESSAGE(error, "the conversion succeeded");
        CHECK(error->failure() == ConversionFailure::NetworkPathUnreachable);
        CHECK(std::string(error->what())
              == "The network path \"" + utf8FromWide(shown) + "\" cannot be reached: \""
                      + utf8FromWide(vgs) + "\" cannot be moved to \"" + utf8FromWide(psemu)
                      + "\".");
    }
    CHECK(readFile(card) == cardBytes);
}
