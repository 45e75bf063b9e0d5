// Writes the application icon as PNG files for installation: icon_tool <folder> <size>...
// gives <folder>/<size>/zeph.png for every size.
#include <QDir>
#include <QString>

#include "app/app_icons.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) return 2;
        const QString dir = folder + QLatin1Char('/') + QString::number(size);
        if (!QDir().mkpath(dir)) return 1;
        if (!zeph::RenderAppIcon(size).save(dir + QStringLiteral("/zeph.png"), "PNG")) return 1;
    }
    return 0;
}
