// libFuzzer entry: converts cards in a scratch folder with paths built from the fuzz input.
// The folder is made in $TARVELO_FUZZ_DIR, or else in $TMPDIR or /tmp.

#include "fuzz/conversion_round.h"
#include "fuzz/scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::unique_ptr<tarvelo::fuzz::ScratchFolder> folder;

std::filesystem::path scratchParent()
{
    for (const char *variable : {"TARVELO_FUZZ_DIR", "TMPDIR"}) {
        if (const char *value = std::getenv(variable); value && *value)
            return value;
    }
    return "/tmp";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder = std::make_unique<tarvelo::fuzz::ScratchFolder>(scratchParent());
    // Relative paths are taken against the current folder: the fuzzer works in the scratch one.
    std::filesystem::current_path(folder->root());
    // libFuzzer ends with exit(): remove the folder then.
    std::atexit([] { folder.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tarvelo::fuzz::runConversions(*folder, data, size);
    return 0;
}
