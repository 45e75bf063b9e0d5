#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace zeph {

// A profile in the INI form of the classic desktop: "[Section]" lines and "key=value" lines, in
// UTF-8. Section and key names compare without regard to case; values are taken as written
// (no quoting, no escapes). Lines the profile does not understand are kept as they are.
// QSettings' INI format does not fit this file: it writes the section "Recent File List" as
// "[Recent%20File%20List]", looks sections and keys up case-sensitively (so "[recent file list]"
// and "file1" are not found) and reads a backslash in a value as an escape ("C:\levels\one"
// comes back as "C:evelsne").
class IniProfile {
  public:
    // Reads the file; a missing or unreadable file gives an empty profile.
    static IniProfile Read(const QString& path);

    std::optional<QString> Value(const QString& section, const QString& key) const;

    // Replaces every key of `section` by `entries` (in this order); an empty list removes the
    // section. A section not there yet is added at the end.
    void SetSection(const QString& section,
                    const std::vector<std::pair<QString, QString>>& entries);

    // Writes the whole profile (through a temporary file renamed over the old one).
    bool Write(const QString& path) const;

    const QStringList& Lines() const { return lines_; }

  private:
    // The index of the section's header line, or -1.
    qsizetype FindSection(const QString& section) const;
    // One past the last line of the section that starts at `header`.
    qsizetype SectionEnd(qsizetype header) const;

    QStringList lines_;
};

}  // namespace zeph
