#include "app/ini_profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zeph {

namespace {

std::optional<QString> SectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) {
        return std::nullopt;
    }
    return t.mid(1, t.size() - 2).trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

IniProfile IniProfile::Read(const QString& path) {
    IniProfile profile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return profile;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    profile.lines_ = text.split(QLatin1Char('\n'));
    if (!profile.lines_.isEmpty() && profile.lines_.last().isEmpty()) profile.lines_.removeLast();
    return profile;
}

qsizetype IniProfile::FindSection(const QString& section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const std::optional<QString> name = SectionName(lines_[i]);
        if (name && SameName(*name, section)) return i;
    }
    return -1;
}

qsizetype IniProfile::SectionEnd(qsizetype header) const {
    qsizetype i = header + 1;
    while (i < lines_.size() && !SectionName(lines_[i])) ++i;
    return i;
}

std::optional<QString> IniProfile::Value(const QString& section, const QString& key) const {
    const qsizetype header = FindSection(section);
    if (header < 0) return std::nullopt;
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const qsizetype eq = lines_[i].indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (SameName(lines_[i].left(eq).trimmed(), key)) return lines_[i].mid(eq + 1).trimmed();
    }
    return std::nullopt;
}

void IniProfile::SetSection(const QString& section,
                            const std::vector<std::pair<QString, QString>>& entries) {
    QStringList replacement;
    if (!entries.empty()) {
        replacement.push_back(QLatin1Char('[') + section + QLatin1Char(']'));
        for (const auto& [key, value] : entries)
            replacement.push_back(key + QLatin1Char('=') + value);
    }
    const qsizetype header = FindSection(section);
    if (header < 0) {
        if (replacement.isEmpty()) return;
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_.push_back(QString());
        lines_.append(replacement);
        return;
    }
    qsizetype end = SectionEnd(header);
    // Keep the blank line that separates this section from the next one.
    while (end > header + 1 && lines_[end - 1].trimmed().isEmpty()) --end;
    lines_.remove(header, end - header);
    for (qsizetype i = 0; i < replacement.size(); ++i) lines_.insert(header + i, replacement[i]);
}

bool IniProfile::Write(const QString& path) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace zeph
