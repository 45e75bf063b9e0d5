#pragma once

#include <QString>
#include <QStringList>

namespace zeph {

// The list of the most recently opened or saved files, newest first, kept in an INI profile in
// the section "Recent File List" under the keys "File1" to "File10".
class RecentFileList {
  public:
    // Files kept: the File menu has ten recent-file commands.
    static constexpr int CAPACITY = 10;

    explicit RecentFileList(QString profile_path);

    // "<user configuration folder>/<executable name>.ini".
    static QString DefaultProfilePath();

    // Reads the list from the profile; missing or empty keys are skipped.
    void Load();
    // Writes the list back: its entries as File1..FileN, the remaining keys removed.
    void Save() const;

    // Puts `path` at the top; an equal entry further down is removed and the oldest entry
    // drops off beyond the capacity. A path with a line break cannot be kept in the profile and
    // is not added.
    void Add(const QString& path);
    void Remove(int index);

    const QStringList& Files() const { return files_; }

    // The menu text of entry `index`: "&<n> " and the path (only the name for a file in the
    // current directory, shortened to about 30 characters), with "&" doubled.
    QString MenuText(int index) const;

  private:
    QString profile_path_;
    QStringList files_;
};

// A path shortened for display: the whole path when at most `max_length` characters, else the
// first folder, "...", and as many trailing components as fit; the file name always stays.
QString AbbreviatePath(const QString& path, int max_length);

}  // namespace zeph
