// The one main() of each doctest executable: doctest's own, except that a run in which a case was
// skipped ends with status 77, so that CTest sees the skip.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "skip.h"

namespace {
int skippedCases = 0;
}

void tarvelo::test::skipCase(const std::string &reason)
{
    ++skippedCases;
    MESSAGE("skipped: " << reason);
}

int main(int argc, char **argv)
{
    doctest::Context context(argc, argv);
    const int result = context.run();
    if (result != 0 || context.shouldExit())
        return result;
    return skippedCases > 0 ? 77 : 0;
}
