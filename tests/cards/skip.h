#pragma once

#include <string>

namespace tarvelo::test {

// A case that cannot run here (a tool or a file system this machine lacks) says why and returns.
// The test program then ends with status 77, which CTest counts as a skip rather than a pass.
void skipCase(const std::string &reason);

} // namespace tarvelo::test
