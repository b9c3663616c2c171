/*
 * Replays fuzz input as a chain of card conversions and judges each one by comparing snapshots of
 * the scratch folder. The folder is reset once per input, so later conversions work on what
 * earlier ones left behind. A broken invariant prints both snapshots to stderr and aborts, which
 * libFuzzer reports as a crash.
 */
#include "fuzz/conversion_round.h"

#include "cards/card_conversion.h"
#include "fuzz/fuzz_paths.h"
#include "fuzz/scratch_folder.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tarvelo::fuzz {

namespace {

// A path takes at most five reads (a shape and four components), so one input drives at most 8 * 2
// * 5 = 80.
constexpr int maxConversions = 8;

// Paths may hold a NUL, at which %s would stop: x, NUL, y is shown as x\0y.
std::string printable(const std::string &path)
{
    std::string text;
    for (const char c : path) {
        if (c == '\0')
            text += "\\0";
        else
            text += c;
    }
    return text;
}

void print(const char *title, const Snapshot &snapshot)
{
    std::fprintf(stderr, "  %s:\n", title);
    for (const auto &[path, entry] : snapshot)
        std::fprintf(stderr, "    %s  %s\n", path.c_str(), entry.c_str());
}

[[noreturn]] void broken(const char *invariant, const std::string &from, const std::string &to,
                         const Snapshot &before, const Snapshot &after)
{
    std::fprintf(stderr, "invariant broken: %s\n  converting \"%s\" to \"%s\"\n", invariant,
                 printable(from).c_str(), printable(to).c_str());
    print("before", before);
    print("after", after);
    std::abort();
}

// lstat does not follow a final symlink, so a dangling link still counts as present.
bool exists(const std::string &path)
{
    struct stat status
    {
    };
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

void runConversions(const ScratchFolder &folder, const uint8_t *data, size_t size)
{
    folder.reset();
    const Snapshot original = folder.snapshot();
    const std::vector<std::string> originalContents = contentsOf(original);

    FuzzBytes bytes(data, size);
    Snapshot before = original;
    for (int i = 0; i < maxConversions && !bytes.atEnd(); ++i) {
        // Separate statements fix the read order, so an input replays identically.
        const std::string from = buildPath(bytes);
        const std::string to = buildPath(bytes);
        bool converted = true;
        try {
            ConvertCard(from, to);
        } catch (const ConversionError &) {
            // Any other exception type escapes and ends the run.
            converted = false;
        }
        const Snapshot after = folder.snapshot();
        if (contentsOf(after) != originalContents)
            broken("an entry was lost, duplicated or replaced", from, to, before, after);
        if (!converted && after != before)
            broken("a failed conversion changed the folder", from, to, before, after);
        if (converted && exists(from))
            broken("a successful conversion left the old name", from, to, before, after);
        before = after;
    }
}

} // namespace tarvelo::fuzz
