// The one command-line description both programs read: argument vectors to the status and texts
// the program ends with, or to the argument that names the VGS card, on each platform's terms.
#include "interface/command_line.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tarvelo;

namespace {

// Ends each status 2 text in the table below. The texts are compared whole, so its final newline
// counts too, and it says 'tarvelo' even in the rows run as tarvelo.exe.
const std::string hint = "Try 'tarvelo --help' for more information.\n";

// Usage, the description and the heading the options follow: the same for both.
const std::string helpStart
        = "Usage: tarvelo [options] [FILE]\n"
          "Converts VGS memory cards to Psemu memory cards.\n"
          "\n"
          "The window has two paths: the VGS card (.mem) to convert and the Psemu card\n"
          "(.mcr) to make. Convert renames the VGS card file to the Psemu card path:\n"
          "nothing is copied, no existing file is replaced, and nothing is kept between\n"
          "runs.\n"
          "\n"
          "Options:\n";

// Built at start-up from helpStart, so it must stay below it in this file: strings defined in one
// file are initialised from top to bottom. The comparison is exact, which makes the column spacing
// part of what is tested.
const std::string linuxHelp = helpStart
        + "  -h, --help     Shows this help and exits.\n"
          "  -v, --version  Shows the version and exits.\n"
          "\n"
          "Arguments:\n"
          "  FILE           The VGS card to start with in the VGS card path box.\n"
          "\n"
          "Exit status: 0 after Exit or the close box, 1 when a conversion failed, 2 for a\n"
          "wrong command line, when no display can be reached, or when this help or the\n"
          "version cannot be written (\"tarvelo: write error: ...\" on standard error).\n";

// The longer "-h, --help, /?" widens the first column by one, so each description starts one
// column further right than in linuxHelp. The exit status text also differs: it has no clause
// about a display that cannot be reached.
const std::string windowsHelp = helpStart
        + "  -h, --help, /?  Shows this help and exits. So do -?, /h and /help.\n"
          "  -v, --version   Shows the version and exits.\n"
          "\n"
          "Arguments:\n"
          "  FILE            The VGS card to start with in the VGS card path box.\n"
          "\n"
          "Exit status: 0 after Exit or the close box, 1 when a conversion failed, 2 for a\n"
          "wrong command line, or when this help or the version cannot be written\n"
          "(\"tarvelo: write error: ...\" on standard error).\n";

// Which platforms a row holds for. Both is never compared against, so a row marked with it is run
// on each platform.
enum Platforms { Both, LinuxOnly, WindowsOnly };

} // namespace

TEST_CASE("argument vectors answer with a status and a text, or name the card to start with")
{
    struct Case
    {
        Platforms platforms;
        // The whole vector, with the program's own name at index 0. One row leaves even that out,
        // and the answer must still be the window.
        std::vector<std::string> arguments;
        std::optional<int> status; // none: the window is shown
        // The marker lets one Both row stand for two different texts, as linuxHelp and windowsHelp
        // are not the same.
        std::string standardOutput; // "help": the platform's help text
        std::string standardError;
        // Held as text, although the reading gives an index. An empty value means that no index
        // may be given at all.
        std::optional<std::string> vgsCard; // the argument that names it
    };
    // No status at all, which is not the same as 0: "--help" ends the program with 0, while
    // "card.mem" lets it go on.
    const std::optional<int> window;
    const std::optional<std::string> noCard;
    // clang-format off
    const Case cases[] = {
        {Both, {"tarvelo"}, window, "", "", noCard},
        {Both, {}, window, "", "", noCard},
        {Both, {"tarvelo", "--help"}, 0, "help", "", noCard},
        {Both, {"/usr/bin/tarvelo", "-h"}, 0, "help", "", noCard},
        {Both, {"tarvelo", "-help"}, 0, "help", "", noCard},
        {Both, {"tarvelo", "card.mem", "--help"}, 0, "help", "", noCard},
        {Both, {"tarvelo", "a.mem", "b.mem", "--help"}, 0, "help", "", noCard},
        {Both, {"tarvelo", "--version", "--help"}, 0, "help", "", noCard},
        {Both, {"tarvelo", "--version"}, 0, "tarvelo 1.00\n", "", noCard},
        {Both, {"./tarvelo", "-v"}, 0, "tarvelo 1.00\n", "", noCard},
        {Both, {"tarvelo", "a.mem", "b.mem", "-v"}, 0, "tarvelo 1.00\n", "", noCard},

        // Linux names an unknown option without its dashes, Windows as it was typed.
        {LinuxOnly, {"tarvelo", "--bogus"}, 2, "", "tarvelo: Unknown option 'bogus'.\n" + hint, noCard},
        {LinuxOnly, {"tarvelo", "--bogus=3"}, 2, "", "tarvelo: Unknown option 'bogus'.\n" + hint, noCard},
        {LinuxOnly, {"tarvelo", "--carte-mémoire"}, 2, "",
         "tarvelo: Unknown option 'carte-mémoire'.\n" + hint, noCard},
        {LinuxOnly, {"tarvelo", "--help", "-x"}, 2, "", "tarvelo: Unknown option 'x'.\n" + hint, noCard},
        // A toolkit's option is not read, nor letters taken one by one.
        {LinuxOnly, {"tarvelo", "-platform", "offscreen"}, 2, "",
         "tarvelo: Unknown option 'platform'.\n" + hint, noCard},
        {LinuxOnly, {"tarvelo", "-hv"}, 2, "", "tarvelo: Unknown option 'hv'.\n" + hint, noCard},
        {LinuxOnly, {"tarvelo", "---x"}, 2, "", "tarvelo: Unknown option '-x'.\n" + hint, noCard},
        {LinuxOnly, {"tarvelo", "--=x"}, 2, "", "tarvelo: Unknown option ''.\n" + hint, noCard},
        {LinuxOnly, {"tarvelo", "-a", "--b", "card.mem"}, 2, "",
         "tarvelo: Unknown options: a, b.\n" + hint, noCard},
        {LinuxOnly, {"tarvelo", "-?"}, 2, "", "tarvelo: Unknown option '?'.\n" + hint, noCard},
        {WindowsOnly, {"tarvelo.exe", "--bogus"}, 2, "",
         "tarvelo: Unknown option '--bogus'.\n" + hint, noCard},
        {WindowsOnly, {"tarvelo.exe", "--bogus=3"}, 2, "",
         "tarvelo: Unknown option '--bogus'.\n" + hint, noCard},
        {WindowsOnly, {"tarvelo.exe", "--help", "-x"}, 2, "",
         "tarvelo: Unknown option '-x'.\n" + hint, noCard},
        {WindowsOnly, {"tarvelo.exe", "---x"}, 2, "", "tarvelo: Unknown option '---x'.\n" + hint, noCard},
        {WindowsOnly, {"tarvelo.exe", "--=x"}, 2, "", "tarvelo: Unknown option '--'.\n" + hint, noCard},
        {WindowsOnly, {"tarvelo.exe", "-a", "--b", "card.mem"}, 2, "",
         "tarvelo: Unknown options: -a, --b.\n" + hint, noCard},
        {Both, {"tarvelo", "--version=2"}, 2, "",
         "tarvelo: Unexpected value after '--version'.\n" + hint, noCard},
        {Both, {"tarvelo", "-h="}, 2, "", "tarvelo: Unexpected value after '-h'.\n" + hint, noCard},
        // A value where none is taken outweighs unknown options, and the last one is named.
        {Both, {"tarvelo", "--bogus", "--help=x", "--version=y", "-z"}, 2, "",
         "tarvelo: Unexpected value after '--version'.\n" + hint, noCard},
        {Both, {"tarvelo", "a.mem", "b c.mem"}, 2, "",
         "tarvelo: only one card file can be given, not 2.\n" + hint, noCard},
        {Both, {"tarvelo", "a.mem", "", "c.mem"}, 2, "",
         "tarvelo: only one card file can be given, not 3.\n" + hint, noCard},
        {Both, {"tarvelo", ""}, 2, "", "tarvelo: the card file's name is empty.\n" + hint, noCard},

        {Both, {"tarvelo", "card.mem"}, window, "", "", "card.mem"},
        {Both, {"tarvelo", "Carte mémoire n° 1 ★.mem"}, window, "", "", "Carte mémoire n° 1 ★.mem"},
        {Both, {"tarvelo", "--", "-card.mem"}, window, "", "", "-card.mem"},
        {Both, {"tarvelo", "--", "--help"}, window, "", "", "--help"},
        {Both, {"tarvelo", "card.mem", "--", "--"}, 2, "",
         "tarvelo: only one card file can be given, not 2.\n" + hint, noCard},
        {Both, {"tarvelo", "-"}, window, "", "", "-"},

        // "/?", "/h", "/help" and "-?" ask for help on Windows only; elsewhere the slash ones
        // are files' names.
        {WindowsOnly, {"tarvelo.exe", "/?"}, 0, "help", "", noCard},
        {WindowsOnly, {"tarvelo.exe", "-?"}, 0, "help", "", noCard},
        {WindowsOnly, {"tarvelo.exe", "/h"}, 0, "help", "", noCard},
        {WindowsOnly, {"tarvelo.exe", "/HELP"}, 0, "help", "", noCard},
        {WindowsOnly, {"tarvelo.exe", "card.mem", "/Help"}, 0, "help", "", noCard},
        {WindowsOnly, {"tarvelo.exe", "a.mem", "b.mem", "/?"}, 0, "help", "", noCard},
        {WindowsOnly, {"tarvelo.exe", "--", "/?"}, window, "", "", "/?"},
        {WindowsOnly, {"tarvelo.exe", "--", "/help"}, window, "", "", "/help"},
        {WindowsOnly, {"tarvelo.exe", "/hel"}, window, "", "", "/hel"},
        {LinuxOnly, {"tarvelo", "/?"}, window, "", "", "/?"},
        {LinuxOnly, {"tarvelo", "/help"}, window, "", "", "/help"},
        {LinuxOnly, {"tarvelo", "a.mem", "/?"}, 2, "",
         "tarvelo: only one card file can be given, not 2.\n" + hint, noCard},
    };
    // clang-format on
    struct Platform
    {
        CommandLinePlatform commandLine;
        const char *name;
        // Refers to one of the constants above, which outlive the loop, so the long text is not
        // copied.
        const std::string &help;
    };
    for (const Platform &platform : {Platform{linuxCommandLine, "Linux", linuxHelp},
                                     Platform{windowsCommandLine, "Windows", windowsHelp}}) {
        for (const Case &c : cases) {
            // The platform's own flag picks the rows to leave out: LinuxOnly ones where
            // windowsHelpNames is set, WindowsOnly ones where it is not. This is what lets the
            // table expect help from "/?" in one row and a card of that name in another.
            if (c.platforms == (platform.commandLine.windowsHelpNames ? LinuxOnly : WindowsOnly))
                continue;
            std::string shown;
            // For failure messages only: joined by spaces, "b c.mem" looks like two arguments
            // here, while the reading still gets it as one.
            for (const std::string &argument : c.arguments)
                shown += (shown.empty() ? "" : " ") + argument;
            CAPTURE(platform.name);
            CAPTURE(shown);
            const CommandLineReading reading = readCommandLine(c.arguments, platform.commandLine);
            CHECK(reading.exitStatus == c.status);
            // The marker is swapped for the platform's text here; any other value is compared as
            // it stands, so an empty one demands that nothing is written.
            CHECK(reading.standardOutput
                  == (c.standardOutput == "help" ? platform.help : c.standardOutput));
            CHECK(reading.standardError == c.standardError);
            // REQUIRE rather than CHECK, since the index is dereferenced next: a row that expects
            // a card but gets no index must end the test case before that.
            REQUIRE(reading.vgsCardArgument.has_value() == c.vgsCard.has_value());
            // The index counts from the program's name and includes "--": for "tarvelo --
            // -card.mem" it must be 2. An index past the end makes at() throw, which fails the
            // test.
            if (c.vgsCard)
                CHECK(c.arguments.at(*reading.vgsCardArgument) == *c.vgsCard);
        }
    }
}

// The card's path is made of the platform's own form of its argument (here bytes that are no
// UTF-8): the reading sees only each argument's UTF-8 text.
TEST_CASE("the card's path is the platform's own argument, made absolute by the platform")
{
    // One argument in two forms. The test gives them different contents, so a path made from the
    // wrong one shows.
    struct Argument
    {
        std::string text;
        std::string bytes;
    };
    const auto utf8Of = [](const Argument &argument) {
        return argument.text;
    };
    // Takes the whole argument, not its text, and so can reach the bytes. The prefix proves that
    // the path went through this function.
    const auto absolutePathOf = [](const Argument &argument) {
        return "/cards/" + argument.bytes;
    };
    const Argument program{"tarvelo", "tarvelo"};

    // The text is enough to find the card at index 1. That argument's bytes then go through
    // absolutePathOf, giving "/cards/\xff.mem"; a path made from the text would not match.
    const CommandLineOf<std::string> card = readCommandLine<std::string>(
            std::vector<Argument>{program, {"\xef\xbf\xbd.mem", "\xff.mem"}}, linuxCommandLine,
            utf8Of, absolutePathOf);
    CHECK_FALSE(card.exitStatus);
    CHECK(card.vgsCardPath == "/cards/\xff.mem");

    // Help ends the program, so no argument names a card and the path must keep its empty value.
    const CommandLineOf<std::string> help = readCommandLine<std::string>(
            std::vector<Argument>{program, {"-h", "-h"}}, linuxCommandLine, utf8Of, absolutePathOf);
    CHECK(help.exitStatus == 0);
    CHECK(help.standardOutput == linuxHelp);
    CHECK(help.vgsCardPath.empty());
}

// A terminal of 80 columns shows each line of help whole.
TEST_CASE("every line of help fits 80 columns")
{
    for (const CommandLinePlatform &platform : {linuxCommandLine, windowsCommandLine}) {
        // Asks for the text directly, without an argument vector, so the widths measured are those
        // of the program's own help and not of the copies above.
        const std::string help = commandLineHelp(platform);
        // Each line runs from start up to the newline at end, and the next begins just after it.
        // The walk relies on the text ending with a newline, as both help texts do.
        for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
            end = help.find('\n', start);
            CAPTURE(help.substr(start, end - start));
            // The newline is not counted, and a line of exactly 80 passes. The difference is in
            // bytes, which equal columns as long as the help is plain ASCII.
            CHECK(end - start <= 80);
        }
    }
}
