#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zeph {

// The list of the most recently opened or saved files, newest first, kept in an INI profile in
// the section "Recent File List" under the keys "File1" to "File10". A path is kept as the bytes
// the file system names it by (QFile::encodeName), which need not be UTF-8: an entry read from
// the profile is written back and opened as the bytes it was read as.
class RecentFileList {
  public:
    // Files kept: the File menu has ten recent-file commands.
    static constexpr int CAPACITY = 10;

    explicit RecentFileList(QString profile_path);

    // "<user configuration folder>/<executable name>.ini".
    static QString DefaultProfilePath();

    // Reads the list from the profile; missing or empty keys are skipped. A profile that is there
    // and cannot be read (IniProfile::Read) gives an empty list and one line on stderr,
    // "zeph: profile PATH: cannot be read: REASON".
    void Load();
    // Writes the list back: its entries as File1..FileN, the remaining keys removed (nothing,
    // when the profile cannot be read).
    void Save() const;

    // Puts `path` at the top; an equal entry further down is removed and the oldest entry
    // drops off beyond the capacity. A path with a line break cannot be kept in the profile and
    // is not added.
    void Add(const QString& path);
    void Remove(int index);

    // The entries as text (QFile::decodeName), for showing and comparing.
    QStringList Files() const;
    // Entry `index` as the file system names it: the path to open.
    const QByteArray& LocalFile(int index) const { return files_[index]; }

    // The menu text of entry `index`: "&<n> " and the path (only the name for a file in the
    // current directory, shortened to about 30 characters), with "&" doubled.
    QString MenuText(int index) const;

  private:
    QString profile_path_;
    QList<QByteArray> files_;
};

// A path shortened for display: the whole path when at most `max_length` characters, else the
// first folder, "...", and as many trailing components as fit; the file name always stays.
QString AbbreviatePath(const QString& path, int max_length);

}  // namespace zeph
