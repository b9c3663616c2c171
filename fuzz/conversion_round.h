#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvelo::fuzz {

class ScratchFolder;

// Resets the folder, then runs up to eight conversions whose paths come from `data`, taken
// against the folder (which must be the current folder). After each one it checks that no
// entry was lost, duplicated or replaced; a failed conversion must leave the folder exactly as
// it was, a successful one must have moved the old name away. Aborts on a broken invariant.
void runConversions(const ScratchFolder &folder, const uint8_t *data, size_t size);

} // namespace tarvelo::fuzz
