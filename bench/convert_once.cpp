// Converts one card, for counting the system calls a conversion makes. The conversion is
// bracketed by two marker writes to stderr, so a trace shows exactly what happens in between.
//
// Usage: convert_once VGS_PATH PSEMU_PATH
// On success prints "convert_us=<float>", the time the conversion took.

#include "cards/card_conversion.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace {

void mark(std::string_view text)
{
    // A raw write: it shows in the trace as one call, and nothing is buffered.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: convert_once VGS_PATH PSEMU_PATH\n");
        return 2;
    }
    const std::filesystem::path vgsPath = argv[1];
    const std::filesystem::path psemuPath = argv[2];
    mark("convert: begin\n");
    const auto started = std::chrono::steady_clock::now();
    try {
        tarvelo::ConvertCard(vgsPath, psemuPath);
    } catch (const tarvelo::ConversionError &error) {
        mark("convert: end\n");
        std::fprintf(stderr, "convert_once: %s\n", error.what());
        return 1;
    }
    const auto finished = std::chrono::steady_clock::now();
    mark("convert: end\n");
    std::printf("convert_us=%.1f\n",
                std::chrono::duration<double, std::micro>(finished - started).count());
    return 0;
}
