#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tarvelo {

// The name the program is installed by. Its help, its version and every line it writes to
// standard error name it so, whatever path started it.
inline constexpr std::string_view programName = "tarvelo";

// A line for standard error (without its line end): the program's name, then `text`.
inline std::string programMessage(std::string_view text)
{
    return std::string(programName) + ": " + std::string(text);
}

// Writes programMessage(text) to standard error as a line of its own.
inline void printProgramMessage(std::string_view text)
{
    std::fprintf(stderr, "%s\n", programMessage(text).c_str());
}

// What the reason begins with when the program ends because it could not reach a display.
inline constexpr std::string_view cannotReachADisplay = "cannot reach a display: ";

} // namespace tarvelo
