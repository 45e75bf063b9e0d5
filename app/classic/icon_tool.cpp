// The application icon drawn once at build time:
//   icon_tool <folder> <size>...   writes <folder>/<size>/zeph.png for every size, for the
//                                  desktop's icon theme;
//   icon_tool --source <file.cpp>  writes the pixels of every size the program shows, as the
//                                  definition of APP_ICON_PIXELS (app/app_icon_pixels.h).
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>

#include "app/classic/app_icon_pixels.h"
#include "app/classic/app_icons.h"

namespace {

// Collects the pixel arrays and the table that points to them as two texts and joins them at the
// end, since the arrays must be defined before the table names them. True means that the whole
// text was written and flushed.
bool WriteSource(const QString& path) {
    QByteArray text =
        "// Written by the icon tool from RenderAppIcon at build time; not to be edited.\n"
        "#include \"app/classic/app_icon_pixels.h\"\n\nnamespace zeph {\n\nnamespace {\n\n";
    QByteArray table =
        "}  // namespace\n\nconst IconPixels APP_ICON_PIXELS[std::size(APP_ICON_SIZES)] = {\n";
    for (int size : zeph::APP_ICON_SIZES) {
        const QImage image =
            zeph::RenderAppIcon(size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QByteArray name = "ICON_" + QByteArray::number(size);
        text += "const std::uint32_t " + name + "[] = {";
        for (int y = 0; y < size; ++y) {
            // Pixels are read as whole 32-bit values and written as numbers, so the text does not
            // depend on the machine's byte order.
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) {
                char value[32];
                // Eight values go on a line: x = 0, 8, 16 start a new one.
                std::snprintf(value, sizeof value, "%s0x%08x,", (x % 8 == 0) ? "\n    " : " ",
                              static_cast<unsigned>(row[x]));
                text += value;
            }
        }
        text += "\n};\n\n";
        table += "    {" + QByteArray::number(size) + ", " + name + "},\n";
    }
    text += table + "};\n\n}  // namespace zeph\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text) == text.size() && file.flush();
}

}  // namespace

int main(int argc, char** argv) {
    // Tested first, because these three arguments would also fit the folder form. The exit code is
    // 1 for a failed write and 2 for bad arguments.
    if (argc == 3 && QByteArray(argv[1]) == "--source") {
        return WriteSource(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc < 3) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, so that ends with 2 as well; sizes before
        // it are already written.
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) return 2;
        const QString dir = folder + QLatin1Char('/') + QString::number(size);
        if (!QDir().mkpath(dir)) return 1;
        if (!zeph::RenderAppIcon(size).save(dir + QStringLiteral("/zeph.png"), "PNG")) return 1;
    }
    return 0;
}
