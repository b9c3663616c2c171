#include "interface/command_line.h"

#include "interface/exit_status.h"
#include "interface/program_name.h"
#include "interface/version.h"

#include <algorithm>
#include <string_view>

namespace tarvelo {

namespace {

enum class Option { Help, Version };

struct OptionDescription
{
    Option option;
    std::string_view shortName;
    std::string_view longName;
    std::string_view text;
};

constexpr OptionDescription options[] = {
        {Option::Help, "h", "help", helpText::helpOption},
        {Option::Version, "v", "version", helpText::versionOption},
};

// The names Windows programs are asked for help by besides the options' own; the slash ones
// are read in any case. Help lists the customary one with the option's names, the others after
// the option's text.
constexpr std::string_view slashQuestionMark = "/?";
constexpr std::string_view windowsHelpNames[] = {slashQuestionMark, "-?", "/h", "/help"};
constexpr std::string_view otherWindowsHelpNames = " So do -?, /h and /help.";

const OptionDescription *optionNamed(std::string_view name)
{
    for (const OptionDescription &option : options) {
        if (name == option.shortName || name == option.longName)
            return &option;
    }
    return nullptr;
}

// The names an option is given by, as help lists them.
std::string namesOf(const OptionDescription &option, const CommandLinePlatform &platform)
{
    std::string names = "-";
    names.append(option.shortName).append(", --").append(option.longName);
    if (option.option == Option::Help && platform.windowsHelpNames)
        names.append(", ").append(slashQuestionMark);
    return names;
}

// What an option does, as help says it.
std::string textOf(const OptionDescription &option, const CommandLinePlatform &platform)
{
    std::string text(option.text);
    if (option.option == Option::Help && platform.windowsHelpNames)
        text.append(otherWindowsHelpNames);
    return text;
}

bool isWindowsHelpName(const std::string &argument)
{
    std::string lower = argument;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return std::find(std::begin(windowsHelpNames), std::end(windowsHelpNames), lower)
            != std::end(windowsHelpNames);
}

// `text` broken between words into lines of at most `width` columns, each ending in "\n".
std::string wrapped(std::string_view text, std::size_t width)
{
    std::string result;
    std::size_t lineStart = 0;
    std::size_t wordStart = 0;
    while (wordStart < text.size()) {
        std::size_t wordEnd = text.find(' ', wordStart);
        if (wordEnd == std::string_view::npos)
            wordEnd = text.size();
        const std::size_t lineLength = result.size() - lineStart;
        const std::size_t wordLength = wordEnd - wordStart;
        if (lineLength > 0 && lineLength + 1 + wordLength > width) {
            result += '\n';
            lineStart = result.size();
        } else if (lineLength > 0) {
            result += ' ';
        }
        result += text.substr(wordStart, wordLength);
        wordStart = wordEnd + 1;
    }
    return result + "\n";
}

// The status paragraph's lines are at most this wide, as every line of help is, to fit a
// terminal of 80 columns.
constexpr std::size_t exitStatusLineWidth = 80;

// The status paragraph: what each status means, status 2's reasons listed as the platform has
// them.
std::string exitStatusText(const CommandLinePlatform &platform)
{
    std::string text = "Exit status: 0 after Exit or the close box, 1 when a conversion "
                       "failed, 2 for a wrong command line, ";
    if (platform.needsADisplay)
        text += "when no display can be reached, ";
    text += "or when this help or the version cannot be written (\"" + writeErrorMessage("...")
            + "\" on standard error).";
    return wrapped(text, exitStatusLineWidth);
}

CommandLineReading usageError(const std::string &message)
{
    CommandLineReading reading;
    reading.exitStatus = exitStatus::cannotStart;
    reading.standardError = usageErrorMessage(message);
    return reading;
}

CommandLineReading answer(const std::string &text)
{
    CommandLineReading reading;
    reading.exitStatus = exitStatus::done;
    reading.standardOutput = text;
    return reading;
}

// What the arguments name: the options found, the files, and what was wrong.
struct Arguments
{
    bool help = false;
    bool version = false;
    std::vector<std::size_t> files;
    std::vector<std::string> unknownOptions;
    // The last option given a value it takes none of, as "--version=2" is.
    std::string unexpectedValueAfter;
};

// An option's name, without its dashes, ends at the first "=", where its value would begin.
void takeOption(const std::string &argument, std::size_t dashes, bool namedWithDashes,
                Arguments &found)
{
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(
            dashes, equals == std::string::npos ? std::string::npos : equals - dashes);
    const OptionDescription *option = optionNamed(name);
    if (!option) {
        found.unknownOptions.push_back(namedWithDashes ? argument.substr(0, equals) : name);
        return;
    }
    if (equals != std::string::npos) {
        found.unexpectedValueAfter = argument.substr(0, equals);
        return;
    }
    found.help = found.help || option->option == Option::Help;
    found.version = found.version || option->option == Option::Version;
}

Arguments argumentsIn(const std::vector<std::string> &arguments,
                      const CommandLinePlatform &platform)
{
    Arguments found;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (!optionsEnded && argument == "--")
            optionsEnded = true;
        else if (!optionsEnded && platform.windowsHelpNames && isWindowsHelpName(argument))
            found.help = true;
        else if (!optionsEnded && argument.size() > 1 && argument.front() == '-')
            takeOption(argument, argument[1] == '-' ? 2 : 1, platform.unknownOptionsWithDashes,
                       found);
        else
            found.files.push_back(i); // a lone "-" too, as a file of that name
    }
    return found;
}

} // namespace

CommandLineReading readCommandLine(const std::vector<std::string> &arguments,
                                   const CommandLinePlatform &platform)
{
    const Arguments found = argumentsIn(arguments, platform);
    if (!found.unexpectedValueAfter.empty())
        return usageError("Unexpected value after '" + found.unexpectedValueAfter + "'.");
    if (found.unknownOptions.size() == 1)
        return usageError("Unknown option '" + found.unknownOptions.front() + "'.");
    if (found.unknownOptions.size() > 1) {
        std::string names = found.unknownOptions.front();
        for (std::size_t i = 1; i < found.unknownOptions.size(); ++i)
            names += ", " + found.unknownOptions[i];
        return usageError("Unknown options: " + names + ".");
    }
    if (found.help)
        return answer(commandLineHelp(platform));
    if (found.version)
        return answer(std::string(programName) + " " + versionText + "\n");
    if (found.files.size() > 1)
        return usageError("only one card file can be given, not "
                          + std::to_string(found.files.size()) + ".");
    CommandLineReading reading;
    if (found.files.size() == 1) {
        if (arguments[found.files.front()].empty())
            return usageError("the card file's name is empty.");
        reading.vgsCardArgument = found.files.front();
    }
    return reading;
}

std::string commandLineHelp(const CommandLinePlatform &platform)
{
    // Each name stands in a column one wider than the longest option's names.
    std::size_t width = 0;
    for (const OptionDescription &option : options)
        width = std::max(width, namesOf(option, platform).size() + 1);
    const auto row = [width](const std::string &names, std::string_view text) {
        return "  " + names + std::string(width - std::min(width, names.size()), ' ') + " "
                + std::string(text) + "\n";
    };
    const std::string fileName(helpText::fileName);
    std::string help = "Usage: " + std::string(programName) + " [options] [" + fileName + "]\n"
            + programDescription + "\n\n" + std::string(helpText::explanation) + "\n\nOptions:\n";
    for (const OptionDescription &option : options)
        help += row(namesOf(option, platform), textOf(option, platform));
    help += "\nArguments:\n" + row(fileName, helpText::file);
    return help + "\n" + exitStatusText(platform);
}

std::string usageErrorMessage(const std::string &message)
{
    return programMessage(message) + "\nTry '" + std::string(programName)
            + " --help' for more information.\n";
}

std::string writeErrorMessage(const std::string &reason)
{
    return programMessage("write error: " + reason);
}

} // namespace tarvelo
