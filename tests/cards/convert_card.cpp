// Converts one card, as the window's Convert does, for tests that run the conversion in a
// process of its own. Usage: convert_card VGS_PATH PSEMU_PATH
// Ends with status 0, or 1 after printing the failure's message to stderr.

#include "cards/card_conversion.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: convert_card VGS_PATH PSEMU_PATH\n");
        return 2;
    }
    try {
        tarvelo::ConvertCard(argv[1], argv[2]);
    } catch (const tarvelo::ConversionError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
