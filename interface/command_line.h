#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

// Where the programs' command lines differ.
struct CommandLinePlatform
{
    // "/?", "/h", "/help" (in any case) and "-?" ask for help as well, as is customary on
    // Windows; elsewhere the first three name files, and "-?" is an unknown option.
    bool windowsHelpNames;
    // The program ends with status 2 when no display can be reached: help says so.
    bool needsADisplay;
    // An unknown option is named as it was typed, its dashes with it ("--bogus"); otherwise by
    // its name alone ("bogus").
    bool unknownOptionsWithDashes;
};
inline constexpr CommandLinePlatform linuxCommandLine{false, true, false};
inline constexpr CommandLinePlatform windowsCommandLine{true, false, true};

// What the command line asks for, read from the arguments' UTF-8 texts: to end at once with a
// status and a text to print (--help, --version, a wrong command line), or to show the window,
// with a VGS card to start with, named by its place among the arguments.
struct CommandLineReading
{
    // Set when the program is to end without showing the window.
    std::optional<int> exitStatus;
    std::string standardOutput; // UTF-8
    std::string standardError; // UTF-8
    // Which argument is the VGS card FILE given (the program's own name is 0), if one is.
    std::optional<std::size_t> vgsCardArgument;
};

// Reads the program's arguments (the first one is the program itself, and may be missing), as
// UTF-8. "-name" is the option "name", as "--name" is, not the letters n, a, m, e; so toolkit
// options such as -platform are unknown options like any other.
CommandLineReading readCommandLine(const std::vector<std::string> &arguments,
                                   const CommandLinePlatform &platform);

// The help text, as --help prints it.
std::string commandLineHelp(const CommandLinePlatform &platform);

// The texts help is made of besides its usage line, the program's description (version.h) and
// the exit statuses, as help lays them out.
namespace helpText {
inline constexpr std::string_view explanation
        = "The window has two paths: the VGS card (.mem) to convert and the Psemu card\n"
          "(.mcr) to make. Convert renames the VGS card file to the Psemu card path:\n"
          "nothing is copied, no existing file is replaced, and nothing is kept between\n"
          "runs.";
inline constexpr std::string_view helpOption = "Shows this help and exits.";
inline constexpr std::string_view versionOption = "Shows the version and exits.";
inline constexpr std::string_view fileName = "FILE";
inline constexpr std::string_view file = "The VGS card to start with in the VGS card path box.";
} // namespace helpText

// What standard error gets for a wrong command line, `message` saying what is wrong.
std::string usageErrorMessage(const std::string &message);

// The line standard error gets when help or the version could not be written, for `reason`.
std::string writeErrorMessage(const std::string &reason);

// What the command line asks for, with the VGS card's path in the platform's own form, made
// absolute; empty when no FILE was given.
template<typename Path>
struct CommandLineOf
{
    std::optional<int> exitStatus;
    std::string standardOutput; // UTF-8
    std::string standardError; // UTF-8
    Path vgsCardPath;
};

// Reads `arguments` kept in the platform's own form: `utf8Of` gives each one's text for the
// reading, and the FILE, unchanged, goes to `absolutePathOf`. Nothing of a name that has no
// UTF-8 form is lost on the way.
template<typename Path, typename Arguments, typename Utf8Of, typename AbsolutePathOf>
CommandLineOf<Path> readCommandLine(const Arguments &arguments, const CommandLinePlatform &platform,
                                    Utf8Of utf8Of, AbsolutePathOf absolutePathOf)
{
    std::vector<std::string> texts;
    texts.reserve(std::size_t(std::size(arguments)));
    for (const auto &argument : arguments)
        texts.push_back(utf8Of(argument));
    CommandLineReading reading = readCommandLine(texts, platform);
    CommandLineOf<Path> result{reading.exitStatus, std::move(reading.standardOutput),
                               std::move(reading.standardError), Path()};
    if (reading.vgsCardArgument) {
        const auto file
                = std::next(std::begin(arguments), std::ptrdiff_t(*reading.vgsCardArgument));
        result.vgsCardPath = absolutePathOf(*file);
    }
    return result;
}

} // namespace tarvelo
