#pragma once

// Object names a test or an end-to-end driver reaches:
//   courseDock         the dock (on the left, under the palette)
//   courseList         the folder's levels in the course's order (QListWidget; one row per
//                      entry of course.txt, a level listed twice has two rows); a double click
//                      opens one, a drag reorders them
//   courseNew, courseDuplicate, courseRename, courseDelete   the buttons under the list
//   aboutTitleJa, aboutNoteJa, aboutTitleEn, aboutNoteEn     the open level's title and note

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "model/course_list_file.h"
#include "play/level_about.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zeph {

class CDesignerWindow;

// The text of a level's about file for `about`: a [ja] and an [en] section, each with its title
// and one "note = " line per line of its note, read back by ParseLevelAbout as the same texts
// (spaces around a line of a note are not kept).
std::string AboutFileText(const LevelAbout& about);

// The course the open level belongs to, as a side panel of the designer's window: the levels of
// its folder (course.txt, else its level files by name) and the open level's title and note in
// both languages. Every change of the folder goes through model/course_files; the title and note
// are written beside the level when the level is saved, and only when they were edited.
class CoursePanel final : public QWidget {
    Q_OBJECT

  public:
    explicit CoursePanel(CDesignerWindow& window, QWidget* parent = nullptr);

    // The window's level is now the one at `path` (empty: untitled, the folder is kept).
    void LevelAttached(const QString& path);
    // The window's level was written at `path`: its about file follows when edited.
    void LevelSaved(const QString& path);
    // The title or note was edited since the level was attached or saved: the level has changes
    // to keep, as an edit of the field has.
    bool IsAboutEdited() const { return about_edited_; }
    // Told when the title or note is edited.
    std::function<void()> on_about_edited;

    QString Folder() const { return folder_; }
    // The level named by row `row` (a path), empty when there is no such row.
    QString LevelAt(int row) const;

    // The panel's commands, as its widgets run them with the names asked; each reports a
    // failure in a message box and returns false.
    bool OpenRow(int row);
    bool MoveRow(int from, int to);
    bool NewLevel(const QString& name);
    bool DuplicateRow(int row, const QString& name);
    bool RenameRow(int row, const QString& name);
    // Asks first.
    bool DeleteRow(int row);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();
    void Reload();
    void LoadAbout(const QString& level);
    void NoteAboutEdit();
    void UpdateButtons();
    bool Fail(const std::string& error);
    bool NameRefused(const QString& name);
    QString AskName(const QString& title, const QString& suggested);
    void RowsMoved(int from, int to);
    int CurrentRow() const;
    std::string FolderBytes() const;
    std::string NameAt(int row) const;

    CDesignerWindow& window_;
    QString folder_;
    QString level_;  // the open level's path; empty while untitled
    CourseList list_;
    bool reloading_ = false;
    bool about_edited_ = false;
    QLabel* folder_label_ = nullptr;
    QListWidget* levels_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* duplicate_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* delete_ = nullptr;
    QLabel* about_label_ = nullptr;
    QLabel* ja_label_ = nullptr;
    QLabel* en_label_ = nullptr;
    QLineEdit* title_ja_ = nullptr;
    QPlainTextEdit* note_ja_ = nullptr;
    QLineEdit* title_en_ = nullptr;
    QPlainTextEdit* note_en_ = nullptr;
};

}  // namespace zeph
