#include "fuzz/fuzz_paths.h"

namespace tarvelo::fuzz {

namespace {

constexpr uint8_t emptyPath = 0xff;
constexpr uint8_t componentCountMask = 0x03;
constexpr uint8_t doubleSlashBit = 0x04;
constexpr uint8_t trailingSlashBit = 0x08;

QStringList makeComponents()
{
    QStringList names = {
            // In the scratch folder (see scratch_folder.cpp).
            QStringLiteral("card-a.mem"),
            QStringLiteral("card-b.mem"),
            QStringLiteral("card-c.mcr"),
            QStringLiteral("sub"),
            QStringLiteral("inner.mem"),
            QStringLiteral("link-file"),
            QStringLiteral("link-dir"),
            // Not there.
            QStringLiteral("new.mcr"),
            QStringLiteral("new"),
            QStringLiteral("x"),
            // Dots, but never "..".
            QStringLiteral("."),
            QStringLiteral("..."),
            QStringLiteral(".x"),
            QStringLiteral("x."),
            QStringLiteral(".mem"),
            // Too long for one name (ENAMETOOLONG), and the longest allowed.
            QString(300, QLatin1Char('a')),
            QString(255, QLatin1Char('b')),
    };
    // With a NUL: whatever stands before it is itself a safe name, or nothing.
    names << QString(QChar(0)) << QStringLiteral("card-a.mem") + QChar(0)
          << QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    return names;
}

} // namespace

const QStringList &pathComponents()
{
    static const QStringList components = makeComponents();
    return components;
}

QString buildPath(FuzzBytes &bytes)
{
    const uint8_t shape = bytes.next();
    if (shape == emptyPath)
        return {};
    const QStringList &components = pathComponents();
    const int count = 1 + (shape & componentCountMask);
    const QString separator = QLatin1String((shape & doubleSlashBit) ? "//" : "/");
    QString path;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            path += separator;
        path += components.at(bytes.next() % components.size());
    }
    if (shape & trailingSlashBit)
        path += QLatin1Char('/');
    return path;
}

} // namespace tarvelo::fuzz
