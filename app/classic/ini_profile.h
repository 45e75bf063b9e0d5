#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zeph {

// Largest profile read, in bytes: ten recent files and a few settings take a few kilobytes.
inline constexpr std::uint64_t MAX_PROFILE_SIZE = 1 << 20;

// A profile in the INI form of the classic desktop: "[Section]" lines and "key=value" lines, in
// UTF-8. Section and key names compare without regard to case; values are taken as written
// (no quoting, no escapes). Lines are kept as the bytes they were read as, whatever their
// encoding, and every line the profile does not change is written back byte for byte.
// QSettings' INI format does not fit this file: it writes the section "Recent File List" as
// "[Recent%20File%20List]", looks sections and keys up case-sensitively (so "[recent file list]"
// and "file1" are not found) and reads a backslash in a value as an escape ("C:\levels\one"
// comes back as "C:evelsne").
class IniProfile {
  public:
    // Reads the file as every input is read (model/input_file.h): without blocking on a FIFO, a
    // regular file only (a symbolic link to one is followed), at most MAX_PROFILE_SIZE bytes. A
    // missing file gives an empty profile. A file that is there and cannot be read gives an empty
    // profile with problem() set, which Write refuses to write: a file this program could not
    // read is never replaced by it.
    static IniProfile Read(const QString& path);

    // Why the file could not be read ("not a regular file", "larger than 1 MiB", ...), in the
    // words of model/file_error.h; nullopt when it was read or is missing.
    const std::optional<std::string>& problem() const { return problem_; }

    // The value decoded from UTF-8 (a byte that is not UTF-8 becomes U+FFFD).
    std::optional<QString> Value(const QString& section, const QString& key) const;
    // The value as the bytes the file holds.
    std::optional<QByteArray> ValueBytes(const QString& section, const QString& key) const;

    // Replaces every key of `section` by `entries` (in this order); an empty list removes the
    // section. A section not there yet is added at the end. Keys and values are written in UTF-8.
    void SetSection(const QString& section,
                    const std::vector<std::pair<QString, QString>>& entries);
    // The same with each value written as the bytes given.
    void SetSectionBytes(const QString& section,
                         const std::vector<std::pair<QString, QByteArray>>& entries);

    // Writes the whole profile (through a temporary file renamed over the old one). False, with
    // nothing written, when Read could not read the file.
    bool Write(const QString& path) const;

    // The lines, decoded from UTF-8.
    QStringList Lines() const;

  private:
    // The index of the section's header line, or -1.
    qsizetype FindSection(const QString& section) const;
    // One past the last line of the section that starts at `header`.
    qsizetype SectionEnd(qsizetype header) const;

    QList<QByteArray> lines_;  // without their LF; a CR before it stays
    bool ends_with_line_break_ = true;
    std::optional<std::string> problem_;
};

}  // namespace zeph
