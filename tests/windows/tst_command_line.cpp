// The command line as the program reads it: argument vectors to the status and texts it ends
// with, or to the VGS card path the window starts with, made absolute as the system does.
#include "windows/command_line.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

using namespace tarvelo;

namespace {

const std::string hint = "Try 'tarvelo --help' for more information.\n";

bool isHelp(const std::string &text)
{
    return text.starts_with("Usage: tarvelo [options] [FILE]\n"
                            "Converts VGS memory cards to Psemu memory cards.\n")
            && text.find("\n  -h, --help, /?  Shows this help and exits.\n") != std::string::npos
            && text.find("\n  -v, --version   Shows the version and exits.\n") != std::string::npos
            && text.find("\n  FILE            The VGS card") != std::string::npos
            && text.ends_with(
                    "2 for\na wrong command line, or when this help or the version cannot be "
                    "written\n(\"tarvelo: write error: ...\" on standard error).\n");
}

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

TEST_CASE("argument vectors answer with a status and a text, or start the window with a card")
{
    struct Case
    {
        std::vector<std::wstring> arguments;
        std::optional<int> status; // none: the window is shown
        std::string standardOutput; // "help": the help text
        std::string standardError;
        std::wstring vgsCardPath;
    };
    const std::optional<int> window;
    // clang-format off
    const Case cases[] = {
        {{L"tarvelo.exe"}, window, "", "", L""},
        {{}, window, "", "", L""},
        {{L"tarvelo.exe", L"--help"}, 0, "help", "", L""},
        {{L"C:\\Program Files\\Tarvelo\\tarvelo.exe", L"-h"}, 0, "help", "", L""},
        {{L"tarvelo.exe", L"/?"}, 0, "help", "", L""},
        {{L"tarvelo.exe", L"card.mem", L"--help"}, 0, "help", "", L""},
        {{L"tarvelo.exe", L"a.mem", L"b.mem", L"/?"}, 0, "help", "", L""},
        {{L"tarvelo.exe", L"--version"}, 0, "tarvelo 1.00\n", "", L""},
        {{L"tarvelo", L"-v"}, 0, "tarvelo 1.00\n", "", L""},
        {{L"tarvelo.exe", L"--bogus"}, 2, "", "tarvelo: Unknown option 'bogus'.\n" + hint, L""},
        {{L"tarvelo.exe", L"--bogus=3"}, 2, "", "tarvelo: Unknown option 'bogus'.\n" + hint, L""},
        {{L"tarvelo.exe", L"--carte-m\u00e9moire"}, 2, "",
         "tarvelo: Unknown option 'carte-m\xc3\xa9moire'.\n" + hint, L""},
        {{L"tarvelo.exe", L"--help", L"-x"}, 2, "", "tarvelo: Unknown option 'x'.\n" + hint, L""},
        {{L"tarvelo.exe", L"-hv"}, 2, "", "tarvelo: Unknown option 'hv'.\n" + hint, L""},
        {{L"tarvelo.exe", L"-a", L"--b"}, 2, "", "tarvelo: Unknown options: a, b.\n" + hint, L""},
        {{L"tarvelo.exe", L"--version=2"}, 2, "",
         "tarvelo: Unexpected value after '--version'.\n" + hint, L""},
        {{L"tarvelo.exe", L"a.mem", L"b c.mem"}, 2, "",
         "tarvelo: only one card file can be given, not 2.\n" + hint, L""},
        {{L"tarvelo.exe", L""}, 2, "", "tarvelo: the card file's name is empty.\n" + hint, L""},
        // Made absolute as the system takes a relative name: against the current folder, with
        // "." and ".." taken out, and "/" as a separator.
        {{L"tarvelo.exe", L"card.mem"}, window, "", "", L"C:\\windows\\card.mem"},
        {{L"tarvelo.exe", L".\\.\\card.mem"}, window, "", "", L"C:\\windows\\card.mem"},
        {{L"tarvelo.exe", L"..\\cards\\x\\..\\card.mem"}, window, "", "", L"C:\\cards\\card.mem"},
        {{L"tarvelo.exe", L"C:/cards/./card.mem"}, window, "", "", L"C:\\cards\\card.mem"},
        {{L"tarvelo.exe", L"\\cards\\card.mem"}, window, "", "", L"C:\\cards\\card.mem"},
        // A leading "/" is a path on Windows, not an option ("/?" alone is the customary help),
        // but Wine takes it for a Unix path on Z:, so no row for it.
        {{L"tarvelo.exe", L"D:\\Cards\\Carte m\u00e9moire n\u00b0 1 \u2605.mem"}, window, "", "",
         L"D:\\Cards\\Carte m\u00e9moire n\u00b0 1 \u2605.mem"},
        {{L"tarvelo.exe", L"--", L"-card.mem"}, window, "", "", L"C:\\windows\\-card.mem"},
        {{L"tarvelo.exe", L"-"}, window, "", "", L"C:\\windows\\-"},
    };
    // clang-format on
    const InFolder folder(L"C:\\windows");
    for (const Case &c : cases) {
        std::string shown;
        for (const std::wstring &argument : c.arguments)
            shown += std::string(shown.empty() ? "" : " ")
                    + std::string(argument.begin(), argument.end());
        CAPTURE(shown);
        const CommandLine result = parseCommandLine(c.arguments, fullPathOf);
        CHECK(result.exitStatus == c.status);
        if (c.standardOutput == "help")
            CHECK_MESSAGE(isHelp(result.standardOutput), result.standardOutput);
        else
            CHECK(result.standardOutput == c.standardOutput);
        CHECK(result.standardError == c.standardError);
        CHECK((result.vgsCardPath == c.vgsCardPath));
    }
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
