// A build tool: writes a C++ source file that defines the program's icon as programIconPixels,
// and the pictures, in the order given, as picturePixels (app/picture_pixels.h).
// Usage: embed_pictures OUTPUT.cpp ICON.png PICTURE.png...

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

#include <cstdio>

namespace {

// Returns 1 so that main can report a problem and end with a failing exit status in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "embed_pictures: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Four is the program's own name, the output, the icon and at least one picture: with none,
    // picturePixels would be an array without elements.
    if (argc < 4)
        return fail(QStringLiteral("usage: embed_pictures OUTPUT.cpp ICON.png PICTURE.png..."));

    // The whole source is built in memory and the output file is opened last, so an unreadable or
    // refused image leaves an existing output untouched.
    QString source;
    QTextStream out(&source);
    out << "// Made by embed_pictures from the artwork in interface/pictures.\n\n"
           "#include \"app/picture_pixels.h\"\n\n"
           "namespace tarvelo {\n";
    QString pictures;
    QString icon;
    for (int i = 2; i < argc; ++i) {
        const bool isIcon = i == 2;
        const QString path = QString::fromLocal8Bit(argv[i]);
        // argv[2] is the icon, so argv[3] becomes picture0 and argv[4] picture1.
        const QString name
                = isIcon ? QStringLiteral("icon") : QStringLiteral("picture%1").arg(i - 3);
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull())
            return fail(QStringLiteral("cannot read %1: %2").arg(path, reader.errorString()));
        // The window shows the artwork opaque; a transparent pixel would show up differently.
        // The icon keeps its transparent corners.
        if (!isIcon && image.hasAlphaChannel())
            return fail(QStringLiteral("%1 has an alpha channel").arg(path));
        // Both formats hold 32 bits a pixel, which the cast of each row to QRgb below relies on.
        image.convertTo(isIcon ? QImage::Format_ARGB32 : QImage::Format_RGB32);

        out << "\nnamespace {\nconst std::uint32_t " << name << "Data[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            // A line breaks before every eighth pixel, counted from the start of each row. The
            // field width pads a value such as 0xff to 000000ff, and must go back to 0 before the
            // comma, or that would be padded too.
            for (int x = 0; x < image.width(); ++x)
                out << ((x % 8) ? " " : "\n    ") << "0x" << Qt::hex << qSetFieldWidth(8)
                    << qSetPadChar(QLatin1Char('0')) << row[x] << qSetFieldWidth(0) << Qt::dec
                    << ",";
        }
        out << "\n};\n} // namespace\n";
        // A 48 by 32 icon gives "{48, 32, iconData}".
        const QString entry = QStringLiteral("{%1, %2, %3Data}")
                                      .arg(image.width())
                                      .arg(image.height())
                                      .arg(name);
        if (isIcon)
            icon = entry;
        else
            pictures += QStringLiteral("\n    ") + entry + QLatin1Char(',');
    }
    // A const object at namespace scope is private to its source file unless declared extern;
    // other files could not link to these otherwise.
    out << "\nextern const PicturePixels programIconPixels = " << icon << ";\n"
        << "\nextern const PicturePixels picturePixels[] = {" << pictures << "\n};\n"
        << "\n} // namespace tarvelo\n";

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(source.toUtf8()) < 0)
        return fail(QStringLiteral("cannot write %1").arg(file.fileName()));
    return 0;
}
