#include "app/recent_file_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <utility>

namespace zeph {

namespace {

constexpr const char* SECTION = "Recent File List";
constexpr int DISPLAY_LENGTH = 30;

QString KeyOf(int number) { return QStringLiteral("File%1").arg(number); }

bool SamePath(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

RecentFileList::RecentFileList(QString profile_path) : profile_path_(std::move(profile_path)) {}

QString RecentFileList::DefaultProfilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
    return folder + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".ini");
}

void RecentFileList::Load() {
    files_.clear();
    QSettings profile(profile_path_, QSettings::IniFormat);
    profile.beginGroup(QString::fromLatin1(SECTION));
    for (int n = 1; n <= CAPACITY; ++n) {
        const QString path = profile.value(KeyOf(n)).toString();
        if (!path.isEmpty()) files_.push_back(path);
    }
}

void RecentFileList::Save() const {
    QSettings profile(profile_path_, QSettings::IniFormat);
    profile.beginGroup(QString::fromLatin1(SECTION));
    for (int n = 1; n <= CAPACITY; ++n) {
        if (n <= files_.size()) {
            profile.setValue(KeyOf(n), files_[n - 1]);
        } else {
            profile.remove(KeyOf(n));
        }
    }
    profile.endGroup();
    profile.sync();
}

void RecentFileList::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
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
    const QFileInfo info(files_[index]);
    QString shown = info.absolutePath() == QDir::currentPath()
                        ? info.fileName()
                        : AbbreviatePath(QDir::toNativeSeparators(files_[index]), DISPLAY_LENGTH);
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
