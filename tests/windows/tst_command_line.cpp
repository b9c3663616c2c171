// The Windows side of the command line: its arguments split in UTF-16 by the system's rules, and
// the VGS card path the window starts with, made absolute as the system does. What each argument
// vector answers is in tests/interface.
#include "windows/command_line.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

using namespace tarvelo;

namespace {

// Relative names are taken in a folder every prefix has, and the folder is put back after.
class InFolder
{
public:
    explicit InFolder(const wchar_t *folder)
    {
        m_previous.resize(::GetCurrentDirectoryW(0, nullptr));
        m_previous.resize(::GetCurrentDirectoryW(DWORD(m_previous.size()), m_previous.data()));
        REQUIRE(::SetCurrentDirectoryW(folder));
    }
    InFolder(const InFolder &) = delete;
    InFolder &operator=(const InFolder &) = delete;
    ~InFolder() { ::SetCurrentDirectoryW(m_previous.c_str()); }

private:
    std::wstring m_previous;
};

} // namespace

TEST_CASE("the card's path is its argument in UTF-16, made absolute as the system takes it")
{
    struct Case
    {
        std::wstring file;
        std::wstring vgsCardPath;
    };
    // Made absolute as the system takes a relative name: against the current folder, with "."
    // and ".." taken out, and "/" as a separator.
    const Case cases[] = {
            {L"card.mem", L"C:\\windows\\card.mem"},
            {L".\\.\\card.mem", L"C:\\windows\\card.mem"},
            {L"..\\cards\\x\\..\\card.mem", L"C:\\cards\\card.mem"},
            {L"C:/cards/./card.mem", L"C:\\cards\\card.mem"},
            {L"\\cards\\card.mem", L"C:\\cards\\card.mem"},
            // A leading "/" is a path on Windows, not an option (but for the customary "/?", "/h"
            // and "/help"), but Wine takes it for a Unix path on Z:, so no row for it.
            {L"D:\\Cards\\Carte m\u00e9moire n\u00b0 1 \u2605.mem",
             L"D:\\Cards\\Carte m\u00e9moire n\u00b0 1 \u2605.mem"},
            // A lone surrogate has no UTF-8 form; the path keeps it.
            {L"carte \xd800.mem", L"C:\\windows\\carte \xd800.mem"},
            {L"-", L"C:\\windows\\-"},
            // Absolute by the system's rules: a share's "." and ".." go as the system takes
            // them, and a \\?\ path, which the system takes as written, is kept as it is.
            {L"\\\\nas\\cards\\x\\..\\card.mem", L"\\\\nas\\cards\\card.mem"},
            {L"\\\\?\\C:\\cards\\x\\..\\card.mem", L"\\\\?\\C:\\cards\\x\\..\\card.mem"},
            {L"\\\\?\\UNC\\nas\\cards\\.\\card.mem", L"\\\\?\\UNC\\nas\\cards\\.\\card.mem"},
            {L"\\\\.\\C:\\cards\\card.mem", L"\\\\.\\C:\\cards\\card.mem"},
    };
    const InFolder folder(L"C:\\windows");
    for (const Case &c : cases) {
        CAPTURE(std::string(c.file.begin(), c.file.end()));
        const CommandLine result = parseCommandLine({L"tarvelo.exe", c.file}, fullPathOf);
        CHECK_FALSE(result.exitStatus);
        CHECK((result.vgsCardPath == c.vgsCardPath));
    }
    const CommandLine afterDashes
            = parseCommandLine({L"tarvelo.exe", L"--", L"-card.mem"}, fullPathOf);
    CHECK((afterDashes.vgsCardPath == L"C:\\windows\\-card.mem"));
    const CommandLine help = parseCommandLine({L"tarvelo.exe", L"/?"}, fullPathOf);
    CHECK(help.exitStatus == 0);
    CHECK(help.standardOutput == commandLineHelp(windowsCommandLine));
    // An option's name reaches the message in UTF-8, whatever the code page, with its dashes.
    const CommandLine unknown
            = parseCommandLine({L"tarvelo.exe", L"--carte-m\u00e9moire"}, fullPathOf);
    CHECK(unknown.exitStatus == 2);
    CHECK(unknown.standardError == usageErrorMessage("Unknown option '--carte-m\xc3\xa9moire'."));
}

TEST_CASE("the command line splits by the system's rules, in UTF-16")
{
    CHECK((argumentsOf(L"tarvelo.exe \"C:\\My Cards\\carte \u2605.mem\"")
           == std::vector<std::wstring>{L"tarvelo.exe", L"C:\\My Cards\\carte \u2605.mem"}));
    CHECK((argumentsOf(L"\"C:\\Program Files\\Tarvelo\\tarvelo.exe\" -v \"\"")
           == std::vector<std::wstring>{L"C:\\Program Files\\Tarvelo\\tarvelo.exe", L"-v", L""}));
}

// A command line with nothing after the program's name is split without the shell: the same
// answer as the shell's splitter, whatever the quotes and blanks.
TEST_CASE("a command line without arguments splits as the system splits it")
{
    for (const wchar_t *commandLine :
         {L"tarvelo.exe", L"tarvelo.exe  \t ", L"C:\\Tarvelo\\tarvelo.exe",
          L"\"C:\\Program Files\\Tarvelo\\tarvelo.exe\"", L"\"C:\\Program Files\\tarvelo.exe\" ",
          L"\"C:\\Program Files\\tarvelo.exe", L"\"\"", L"\"a b\"c", L"tarvelo.exe \"\"",
          L"tarvelo.exe x", L"tarvelo\"a b\".exe"}) {
        int count = 0;
        wchar_t **split = ::CommandLineToArgvW(commandLine, &count);
        REQUIRE(split);
        const std::vector<std::wstring> expected(split, split + count);
        ::LocalFree(split);
        CAPTURE(count);
        CHECK((argumentsOf(commandLine) == expected));
    }
}
