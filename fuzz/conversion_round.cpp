#include "fuzz/conversion_round.h"

#include "cards/card_conversion.h"
#include "fuzz/fuzz_paths.h"
#include "fuzz/scratch_folder.h"

#include <QFile>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace tarvelo::fuzz {

namespace {

constexpr int maxConversions = 8;

QString printable(QString path)
{
    return path.replace(QChar(0), QLatin1String("\\0"));
}

void print(const char *title, const Snapshot &snapshot)
{
    std::fprintf(stderr, "  %s:\n", title);
    for (const auto &[path, entry] : snapshot)
        std::fprintf(stderr, "    %s  %s\n", path.c_str(), entry.c_str());
}

[[noreturn]] void broken(const char *invariant, const QString &from, const QString &to,
                         const Snapshot &before, const Snapshot &after)
{
    std::fprintf(stderr, "invariant broken: %s\n  converting \"%s\" to \"%s\"\n", invariant,
                 qPrintable(printable(from)), qPrintable(printable(to)));
    print("before", before);
    print("after", after);
    std::abort();
}

bool exists(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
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
        const QString from = buildPath(bytes);
        const QString to = buildPath(bytes);
        bool converted = true;
        try {
            ConvertCard(from, to);
        } catch (const ConversionError &) {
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
