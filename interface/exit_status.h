#pragma once

// The statuses the program ends with.
namespace tarvelo::exitStatus {

inline constexpr int done = 0; // after Exit or the close box, or once help or the version is shown
inline constexpr int failed = 1; // after a failure was shown (the error rule)
inline constexpr int cannotStart = 2; // a wrong command line, no display, an answer not written

} // namespace tarvelo::exitStatus
