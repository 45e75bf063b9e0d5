/*
 * Keeps an INI file as a list of raw lines and scans that list on each lookup, with no parsed copy
 * to keep in step. Read splits the bytes into lines, the setters exchange the lines of one
 * section, and Write joins them again. The object also carries a read problem and the state of the
 * final line break from Read to Write.
 */
#include "app/classic/ini_profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "model/file_error.h"
#include "model/input_file.h"

namespace zeph {

namespace {

// White space around the brackets and inside them is dropped, so " [ Files ] " gives "Files".
std::optional<QString> SectionName(const QByteArray& line) {
    const QString t = QString::fromUtf8(line).trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) {
        return std::nullopt;
    }
    return t.mid(1, t.size() - 2).trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

IniProfile IniProfile::Read(const QString& path) {
    IniProfile profile;
    std::string problem;
    const auto bytes =
        ReadInputBytes(QFile::encodeName(path).toStdString(), MAX_PROFILE_SIZE, problem);
    if (!bytes) {
        // A missing file is recognised by its reason text and leaves problem_ unset, so Write may
        // create it later.
        if (problem != FileErrorReason(ENOENT)) profile.problem_ = problem;
        return profile;
    }
    QByteArray text(reinterpret_cast<const char*>(bytes->data()),
                    static_cast<qsizetype>(bytes->size()));
    // Splitting empty text would give one empty line instead of none.
    if (text.isEmpty()) return profile;
    profile.ends_with_line_break_ = text.endsWith('\n');
    // Without this, "a\nb\n" would split into three lines, the last one empty.
    if (profile.ends_with_line_break_) text.chop(1);
    profile.lines_ = text.split('\n');
    return profile;
}

// When a section name occurs twice, the first one is used, for reading and for replacing.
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

std::optional<QByteArray> IniProfile::ValueBytes(const QString& section, const QString& key) const {
    const qsizetype header = FindSection(section);
    if (header < 0) return std::nullopt;
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        // The first '=' divides the line, so "a=b=c" has the key "a" and the value "b=c". The
        // first matching key wins.
        const qsizetype eq = lines_[i].indexOf('=');
        if (eq < 0) continue;
        if (SameName(QString::fromUtf8(lines_[i].left(eq)).trimmed(), key)) {
            // Trimming also removes the CR of a CRLF line.
            return lines_[i].mid(eq + 1).trimmed();
        }
    }
    return std::nullopt;
}

std::optional<QString> IniProfile::Value(const QString& section, const QString& key) const {
    const std::optional<QByteArray> bytes = ValueBytes(section, key);
    if (!bytes) return std::nullopt;
    return QString::fromUtf8(*bytes).trimmed();
}

void IniProfile::SetSection(const QString& section,
                            const std::vector<std::pair<QString, QString>>& entries) {
    std::vector<std::pair<QString, QByteArray>> bytes;
    bytes.reserve(entries.size());
    for (const auto& [key, value] : entries) bytes.emplace_back(key, value.toUtf8());
    SetSectionBytes(section, bytes);
}

void IniProfile::SetSectionBytes(const QString& section,
                                 const std::vector<std::pair<QString, QByteArray>>& entries) {
    QList<QByteArray> replacement;
    if (!entries.empty()) {
        replacement.push_back('[' + section.toUtf8() + ']');
        for (const auto& [key, value] : entries) replacement.push_back(key.toUtf8() + '=' + value);
    }
    const qsizetype header = FindSection(section);
    if (header < 0) {
        if (replacement.isEmpty()) return;
        // A blank line sets the new section off from the text before it, unless one is there
        // already.
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_.push_back({});
        lines_.append(replacement);
        ends_with_line_break_ = true;
        return;
    }
    qsizetype end = SectionEnd(header);
    // Keep the blank line that separates this section from the next one.
    while (end > header + 1 && lines_[end - 1].trimmed().isEmpty()) --end;
    // The last line is a new one, or the line before the section, which had its line break.
    if (end == lines_.size()) ends_with_line_break_ = true;
    lines_.remove(header, end - header);
    for (qsizetype i = 0; i < replacement.size(); ++i) lines_.insert(header + i, replacement[i]);
}

bool IniProfile::Write(const QString& path) const {
    if (problem_) return false;
    // If the folder cannot be made, opening the file below fails and reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes = lines_.join('\n');
    if (!lines_.isEmpty() && ends_with_line_break_) bytes += '\n';
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QStringList IniProfile::Lines() const {
    QStringList lines;
    lines.reserve(lines_.size());
    for (const QByteArray& line : lines_) lines.push_back(QString::fromUtf8(line));
    return lines;
}

}  // namespace zeph
