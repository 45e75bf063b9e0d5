#include "app/classic/recent_file_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <iostream>
#include <utility>

#include "app/classic/ini_profile.h"

namespace zeph {

namespace {

constexpr const char* SECTION = "Recent File List";
// Characters of a menu text beyond which the folders in the middle of the path are left out, so
// that the File menu stays narrow.
constexpr int DISPLAY_LENGTH = 30;

QString KeyOf(int number) { return QStringLiteral("File%1").arg(number); }

// The absolute path `path` names, as QFileInfo gives it; a path that is no UTF-8 (which its text
// would not name) is only put after the current folder when relative.
QByteArray AbsolutePath(const QByteArray& path) {
    const QString text = QFile::decodeName(path);
    if (QFile::encodeName(text) == path) {
        return QFile::encodeName(QFileInfo(text).absoluteFilePath());
    }
    if (path.startsWith('/')) return path;
    return QFile::encodeName(QDir::currentPath()) + '/' + path;
}

bool SamePath(const QByteArray& a, const QByteArray& b) {
    return AbsolutePath(a) == AbsolutePath(b);
}

}  // namespace

RecentFileList::RecentFileList(QString profile_path) : profile_path_(std::move(profile_path)) {}

QString RecentFileList::DefaultProfilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
    return folder + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".ini");
}

void RecentFileList::Load() {
    files_.clear();
    const IniProfile profile = IniProfile::Read(profile_path_);
    if (profile.problem()) {
        std::cerr << "zeph: profile " << QFile::encodeName(profile_path_).toStdString()
                  << ": cannot be read: " << *profile.problem() << '\n';
    }
    for (int n = 1; n <= CAPACITY; ++n) {
        const std::optional<QByteArray> path =
            profile.ValueBytes(QString::fromLatin1(SECTION), KeyOf(n));
        if (path && !path->isEmpty()) files_.push_back(*path);
    }
}

void RecentFileList::Save() const {
    IniProfile profile = IniProfile::Read(profile_path_);
    std::vector<std::pair<QString, QByteArray>> entries;
    for (int n = 1; n <= files_.size(); ++n) entries.emplace_back(KeyOf(n), files_[n - 1]);
    profile.SetSectionBytes(QString::fromLatin1(SECTION), entries);
    profile.Write(profile_path_);
}

QStringList RecentFileList::Files() const {
    QStringList files;
    files.reserve(files_.size());
    for (const QByteArray& file : files_) files.push_back(QFile::decodeName(file));
    return files;
}

void RecentFileList::Add(const QString& path) {
    // A line break would end the profile line and start another key.
    if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) return;
    const QByteArray absolute = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    for (qsizetype i = 0; i < files_.size(); ++i) {
        if (SamePath(files_[i], absolute)) {
            files_.removeAt(i);
            break;
        }
    }
    files_.prepend(absolute);
    while (files_.size() > CAPACITY) files_.removeLast();
}

void RecentFileList::Remove(int index) {
    if (index >= 0 && index < files_.size()) files_.removeAt(index);
}

QString RecentFileList::MenuText(int index) const {
    const QString file = QFile::decodeName(files_[index]);
    const QFileInfo info(file);
    QString shown = info.absolutePath() == QDir::currentPath()
                        ? info.fileName()
                        : AbbreviatePath(QDir::toNativeSeparators(file), DISPLAY_LENGTH);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

QString AbbreviatePath(const QString& path, int max_length) {
    if (path.size() <= max_length) return path;
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 3) return path;
    // parts[0] is empty for an absolute path; keep the first folder after it.
    const QString head = parts[0].isEmpty() ? QLatin1Char('/') + parts[1] : parts[0];
    const int first_tail = parts[0].isEmpty() ? 2 : 1;
    QString tail = parts.last();
    for (qsizetype i = parts.size() - 2; i >= first_tail; --i) {
        const QString longer = parts[i] + QLatin1Char('/') + tail;
        if (head.size() + 5 + longer.size() > max_length) break;
        tail = longer;
    }
    return head + QStringLiteral("/.../") + tail;
}

}  // namespace zeph
