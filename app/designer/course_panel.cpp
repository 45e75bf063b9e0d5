/*
 * Shows the levels of one folder as a list that can be reordered, and carries out the commands on
 * them, beside fields for the open level's title and note. LevelAttached and LevelSaved set
 * folder_ and level_, then Reload reads the folder into list_ and makes the rows from it. Row i of
 * the widget therefore stands for entry i of list_, which is how a row number becomes a name and a
 * path. The flag reloading_ is set while code fills the widgets, so that their signals are not
 * taken for the user's edits.
 */
#include "app/designer/course_panel.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "app/classic/message_box.h"
#include "app/designer/designer_window.h"
#include "model/course.h"
#include "model/course_files.h"
#include "model/scene_file.h"

namespace zeph {

namespace {

// NameRefused turns down a level name with one of these endings, so a level cannot pass for a file
// kept beside one.
constexpr std::string_view COMPANION_ENDINGS[] = {".keys", ".about", ".json"};

// The name a new level is offered.
const char* const NEW_LEVEL_BASE = "new-level";

// An empty title or note adds no line, so a section may be its heading alone. The note "a\n\nb"
// becomes "note = a", "note = " and "note = b"; a single line break at the end of a note adds no
// further line.
void AppendSection(std::string& text, const char* section, const AboutText& about) {
    text += section;
    text += '\n';
    if (!about.title.empty()) text += "title = " + about.title + '\n';
    std::string_view note = about.note;
    while (!note.empty()) {
        const std::size_t end = note.find('\n');
        text += "note = ";
        text += note.substr(0, end);
        text += '\n';
        // The last line has no line break: find gives npos, and the whole rest must go. There end
        // + 1 would wrap to 0, remove nothing and keep the loop running.
        note.remove_prefix(end == std::string_view::npos ? note.size() : end + 1);
    }
}

std::string Bytes(const QString& text) { return text.toUtf8().toStdString(); }
QString FromBytes(const std::string& text) { return QString::fromUtf8(text); }

}  // namespace

// Both headings are written even when all the texts are empty, so clearing the fields and saving
// leaves a file with "[ja]" and "[en]" in it.
std::string AboutFileText(const LevelAbout& about) {
    std::string text;
    AppendSection(text, "[ja]", about.ja);
    text += '\n';
    AppendSection(text, "[en]", about.en);
    return text;
}

// The widgets must all exist before the closing Retranslate and Reload, which use them without
// checking the pointers.
CoursePanel::CoursePanel(CDesignerWindow& window, QWidget* parent)
    : QWidget(parent), window_(window) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    folder_label_ = new QLabel(this);
    folder_label_->setWordWrap(true);
    layout->addWidget(folder_label_);

    levels_ = new QListWidget(this);
    levels_->setObjectName(QStringLiteral("courseList"));
    levels_->setDragDropMode(QAbstractItemView::InternalMove);
    levels_->setDefaultDropAction(Qt::MoveAction);
    levels_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(levels_, 1);
    connect(levels_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenRow(levels_->row(item)); });
    connect(levels_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // The model counts the target row before the moved row is taken out, so a move downwards is
    // one too high. Dragging row 1 below row 3 reports start 1 and row 4, which becomes 3;
    // dragging row 3 above row 1 reports row 1, which stays.
    connect(levels_->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                RowsMoved(start, row > start ? row - 1 : row);
            });

    auto* buttons = new QGridLayout;
    const auto button = [this, buttons](const char* name, int row, int column) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b, row, column);
        return b;
    };
    new_ = button("courseNew", 0, 0);
    duplicate_ = button("courseDuplicate", 0, 1);
    rename_ = button("courseRename", 1, 0);
    delete_ = button("courseDelete", 1, 1);
    layout->addLayout(buttons);
    connect(new_, &QPushButton::clicked, this, [this] {
        const QString name =
            AskName(tr("新規レベル"), FromBytes(FreeLevelName(FolderBytes(), NEW_LEVEL_BASE)));
        if (!name.isEmpty()) NewLevel(name);
    });
    // The row is read once, before the name is asked for, so the suggested name and the copy both
    // come from the same level.
    connect(duplicate_, &QPushButton::clicked, this, [this] {
        const int row = CurrentRow();
        const std::string base = NameAt(row) + "-copy";
        const QString name = AskName(tr("複製"), FromBytes(FreeLevelName(FolderBytes(), base)));
        if (!name.isEmpty()) DuplicateRow(row, name);
    });
    connect(rename_, &QPushButton::clicked, this, [this] {
        const int row = CurrentRow();
        const QString name = AskName(tr("名前の変更"), FromBytes(NameAt(row)));
        if (!name.isEmpty()) RenameRow(row, name);
    });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteRow(CurrentRow()); });

    about_label_ = new QLabel(this);
    layout->addWidget(about_label_);
    // Takes the member pointers by reference and fills them in, so one call makes the label, title
    // and note of one language.
    const auto fields = [this, layout](QLabel*& label, QLineEdit*& title, QPlainTextEdit*& note,
                                       const char* title_name, const char* note_name) {
        label = new QLabel(this);
        layout->addWidget(label);
        title = new QLineEdit(this);
        title->setObjectName(QString::fromLatin1(title_name));
        layout->addWidget(title);
        note = new QPlainTextEdit(this);
        note->setObjectName(QString::fromLatin1(note_name));
        note->setFixedHeight(note->fontMetrics().lineSpacing() * 4 + 10);
        layout->addWidget(note);
        // textEdited comes only from typing, but the note's textChanged also fires when code sets
        // the text, which is why NoteAboutEdit looks at reloading_.
        connect(title, &QLineEdit::textEdited, this, [this] { NoteAboutEdit(); });
        connect(note, &QPlainTextEdit::textChanged, this, [this] { NoteAboutEdit(); });
    };
    fields(ja_label_, title_ja_, note_ja_, "aboutTitleJa", "aboutNoteJa");
    fields(en_label_, title_en_, note_en_, "aboutTitleEn", "aboutNoteEn");
    Retranslate();
    Reload();
}

// Reload calls this too, because the folder label depends on folder_ as well as on the language.
void CoursePanel::Retranslate() {
    new_->setText(tr("新規レベル"));
    duplicate_->setText(tr("複製"));
    rename_->setText(tr("名前の変更"));
    delete_->setText(tr("削除"));
    about_label_->setText(tr("タイトルとノート（保存で書き込み）"));
    ja_label_->setText(tr("日本語"));
    en_label_->setText(tr("英語"));
    for (QLineEdit* title : {title_ja_, title_en_}) title->setPlaceholderText(tr("タイトル"));
    for (QPlainTextEdit* note : {note_ja_, note_en_}) note->setPlaceholderText(tr("ノート"));
    folder_label_->setText(folder_.isEmpty() ? tr("保存するとそのフォルダーのレベルが並びます。")
                                             : QFileInfo(folder_).fileName() + QStringLiteral("/"));
}

void CoursePanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // new_ is null until the constructor has made the buttons, and there is nothing to translate
    // before that.
    if (event->type() == QEvent::LanguageChange && new_ != nullptr) Retranslate();
}

std::string CoursePanel::FolderBytes() const { return QFile::encodeName(folder_).toStdString(); }

// An empty name means that there is no such row. It covers the -1 of a list without a current row,
// and the row that shows a read error, for which list_ has no entry.
std::string CoursePanel::NameAt(int row) const {
    if (row < 0 || row >= static_cast<int>(list_.entries.size())) return {};
    return list_.entries[static_cast<std::size_t>(row)].name;
}

QString CoursePanel::LevelAt(int row) const {
    const std::string name = NameAt(row);
    if (name.empty()) return {};
    return QFile::decodeName(
        QByteArray::fromStdString((std::filesystem::path(FolderBytes()) / name).string()));
}

int CoursePanel::CurrentRow() const { return levels_->currentRow(); }

// An empty path keeps folder_, so the list stays in view with no row marked as open, and the title
// and note fields are emptied.
void CoursePanel::LevelAttached(const QString& path) {
    level_ = path;
    if (!path.isEmpty()) folder_ = QFileInfo(path).absolutePath();
    Reload();
    LoadAbout(path);
}

void CoursePanel::LevelSaved(const QString& path) {
    // Must be compared before level_ takes the new path. It is true for the first save of an
    // untitled level and for a save under another name.
    const bool new_file = path != level_;
    level_ = path;
    folder_ = QFileInfo(path).absolutePath();
    const LevelAbout about{{Bytes(title_ja_->text()), Bytes(note_ja_->toPlainText())},
                           {Bytes(title_en_->text()), Bytes(note_en_->toPlainText())}};
    const bool empty = about.ja.title.empty() && about.ja.note.empty() && about.en.title.empty() &&
                       about.en.note.empty();
    // A new file gets the texts even if they were not edited, so they follow the level to its new
    // name; it gets no about file when all four are empty. Saving to the same path writes only
    // after an edit.
    if (about_edited_ || (new_file && !empty)) {
        const std::string text = AboutFileText(about);
        const std::string target = AboutPath(QFile::encodeName(path).toStdString());
        const auto bytes =
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        // After a failed write about_edited_ stays set, so the next save tries again.
        if (const std::error_code ec = ReplaceFile(target, bytes, LinkHandling::WriteThrough)) {
            Fail(target + ": " + ec.message());
        } else {
            about_edited_ = false;
        }
    }
    Reload();
}

// When there is no about text to read, as for an untitled level, the four fields are cleared
// rather than left with the previous level's texts.
void CoursePanel::LoadAbout(const QString& level) {
    reloading_ = true;
    std::string error;
    const std::optional<LevelAbout> about =
        level.isEmpty() ? std::nullopt
                        : ReadLevelAbout(QFile::encodeName(level).toStdString(), error);
    const LevelAbout shown = about.value_or(LevelAbout{});
    title_ja_->setText(FromBytes(shown.ja.title));
    note_ja_->setPlainText(FromBytes(shown.ja.note));
    title_en_->setText(FromBytes(shown.en.title));
    note_en_->setPlainText(FromBytes(shown.en.note));
    about_edited_ = false;
    reloading_ = false;
}

void CoursePanel::NoteAboutEdit() {
    if (reloading_) return;
    about_edited_ = true;
    if (on_about_edited) on_about_edited();
}

void CoursePanel::Reload() {
    reloading_ = true;
    // The selection is kept by row number, not by name, so after a reordering the callers set the
    // row themselves.
    const int current = levels_->currentRow();
    levels_->clear();
    list_ = CourseList{};
    if (!folder_.isEmpty()) {
        std::string error;
        // No list and no error means that the folder has no list file, and the order is then taken
        // from the levels found in it. With an error, its text becomes the only row while list_
        // stays empty, so no command can act on that row.
        if (std::optional<CourseList> list = ReadCourseList(FolderBytes(), error)) {
            list_ = std::move(*list);
        } else if (error.empty()) {
            if (std::optional<Course> course = ReadCourseFolder(FolderBytes(), error)) {
                std::vector<std::string> names;
                for (const std::string& level : course->levels) {
                    names.push_back(std::filesystem::path(level).filename().string());
                }
                list_ = CourseListOf(names);
            }
        } else {
            levels_->addItem(FromBytes(error));
        }
    }
    // A level listed twice is bold in both rows, and the first of them is the one selected by
    // default.
    int open_row = -1;
    for (std::size_t i = 0; i < list_.entries.size(); ++i) {
        const QString name = FromBytes(list_.entries[i].name);
        auto* item = new QListWidgetItem(name, levels_);
        const QString path = LevelAt(static_cast<int>(i));
        // An entry whose file is missing keeps its row in grey, so that row numbers still match
        // list_.
        if (!QFileInfo::exists(path)) {
            item->setForeground(Qt::gray);
            item->setToolTip(tr("ファイルがありません"));
        }
        if (!level_.isEmpty() && path == level_) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
            if (open_row < 0) open_row = static_cast<int>(i);
        }
    }
    // The old row is kept if it still exists, otherwise the open level's row is taken. With 4 rows
    // left, an old row 4 is out of range; an open_row of -1 selects nothing.
    levels_->setCurrentRow(current >= 0 && current < levels_->count() ? current : open_row);
    reloading_ = false;
    Retranslate();
    UpdateButtons();
}

void CoursePanel::UpdateButtons() {
    const bool has_folder = !folder_.isEmpty();
    const bool has_row = !NameAt(CurrentRow()).empty();
    new_->setEnabled(has_folder);
    duplicate_->setEnabled(has_row);
    rename_->setEnabled(has_row);
    delete_->setEnabled(has_row);
}

// Returns false so that a command can report and fail in one expression; in "r.ok ||
// Fail(r.error)" the box appears only on failure.
bool CoursePanel::Fail(const std::string& error) {
    ShowMessageBox(this, tr("できませんでした: %1").arg(FromBytes(error)), MessageIcon::Warning);
    return false;
}

bool CoursePanel::NameRefused(const QString& name) {
    const std::string bytes = Bytes(name);
    // The test for an empty name comes first because front() needs at least one character. The
    // last test refuses spaces at either end: " a" differs from its trimmed form, while "a b"
    // passes.
    bool refused = bytes.empty() || bytes.front() == '.' || bytes.find('/') != std::string::npos ||
                   bytes == COURSE_LIST_NAME || bytes != Bytes(name.trimmed());
    for (const std::string_view ending : COMPANION_ENDINGS) refused |= bytes.ends_with(ending);
    if (!refused) return false;
    ShowMessageBox(this,
                   tr("「%1」はレベルの名前に使えません。/ を含まず、. で始まらず、"
                      ".keys .about .json で終わらない名前にしてください。")
                       .arg(name),
                   MessageIcon::Warning);
    return true;
}

// Cancelling and accepting an empty field both give an empty string, on which the buttons do
// nothing.
QString CoursePanel::AskName(const QString& title, const QString& suggested) {
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, title, tr("レベルの名前:"), QLineEdit::Normal, suggested, &ok);
    return ok ? name : QString();
}

bool CoursePanel::OpenRow(int row) {
    const QString path = LevelAt(row);
    if (path.isEmpty()) return false;
    // The open level is not loaded again, so its unsaved changes stay.
    if (path == level_) return true;
    return window_.FileOpen(path);
}

void CoursePanel::RowsMoved(int from, int to) {
    if (reloading_) return;
    // The widget has moved its row already; the list follows, then the rows are made again.
    if (from != to && from >= 0 && to >= 0 &&
        static_cast<std::size_t>(from) < list_.entries.size() &&
        static_cast<std::size_t>(to) < list_.entries.size()) {
        MoveEntry(list_, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
        std::string error;
        if (!WriteCourseList(FolderBytes(), list_, error)) Fail(error);
    }
    // This runs inside the model's own rowsMoved signal, and Reload clears that model, so the
    // rebuild waits for the event loop. Since Reload reads the folder again, a failed write also
    // brings the stored order back.
    QMetaObject::invokeMethod(
        this,
        [this, to] {
            Reload();
            levels_->setCurrentRow(to);
        },
        Qt::QueuedConnection);
}

// Here the widget has not moved anything and no model signal is running, so the rows can be
// rebuilt at once. The target `to` is the entry's final place, as in RowsMoved after its
// correction.
bool CoursePanel::MoveRow(int from, int to) {
    const auto count = list_.entries.size();
    if (from < 0 || to < 0 || static_cast<std::size_t>(from) >= count ||
        static_cast<std::size_t>(to) >= count) {
        return false;
    }
    MoveEntry(list_, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    std::string error;
    const bool written = WriteCourseList(FolderBytes(), list_, error);
    Reload();
    levels_->setCurrentRow(to);
    return written || Fail(error);
}

bool CoursePanel::NewLevel(const QString& name) {
    if (folder_.isEmpty() || NameRefused(name)) return false;
    const std::string folder = FolderBytes();
    // Taken before FileNew, so the new level goes after the row that was current when the command
    // began.
    const int row = CurrentRow();
    // FreeLevelName gives back the wanted name when it is free, so a different answer means that
    // it is taken.
    if (FreeLevelName(folder, Bytes(name)) != Bytes(name)) {
        ShowMessageBox(this, tr("「%1」はこのフォルダーにすでにあります。").arg(name),
                       MessageIcon::Warning);
        return false;
    }
    // The new file is built from the window's scene, so the window must hold a new level first. If
    // FileNew returns false, nothing has been written yet.
    if (!window_.FileNew()) return false;
    const auto bytes = BuildLevelFile(window_.document().GetScene(), {});
    if (!bytes) return Fail(Bytes(name));
    if (const CourseFileResult r = WriteNewCourseFile(folder, Bytes(name), *bytes); !r.ok) {
        return Fail(r.error);
    }
    // With row 2 current the level is listed at 3; with no current row it goes to the end.
    const std::size_t at = row < 0 ? list_.entries.size() : static_cast<std::size_t>(row) + 1;
    // The level's file exists by now, so a failure to list it is reported but the level is still
    // opened.
    if (const CourseFileResult r = ListCourseLevel(folder, Bytes(name), at); !r.ok) {
        Fail(r.error);
    }
    const QString path = QFile::decodeName(
        QByteArray::fromStdString((std::filesystem::path(folder) / Bytes(name)).string()));
    QString error;
    if (!window_.OpenAtStart(path, error)) return Fail(Bytes(error));
    return true;
}

bool CoursePanel::DuplicateRow(int row, const QString& name) {
    if (NameAt(row).empty() || NameRefused(name)) return false;
    const CourseFileResult r = DuplicateCourseLevel(FolderBytes(), NameAt(row), Bytes(name),
                                                    static_cast<std::size_t>(row));
    // Reloading before the result is looked at makes the list show what is on disk, even if the
    // copy failed.
    Reload();
    return r.ok || Fail(r.error);
}

bool CoursePanel::RenameRow(int row, const QString& name) {
    const std::string from = NameAt(row);
    if (from.empty() || NameRefused(name)) return false;
    if (Bytes(name) == from) return true;
    // Must be found out before the rename, while the row still gives the old path.
    const bool open = LevelAt(row) == level_;
    // The window loads the level again from its new name, so changes have to be dealt with first;
    // a false here leaves the files untouched.
    if (open && !window_.SaveModified()) return false;
    const CourseFileResult r = RenameCourseLevel(FolderBytes(), from, Bytes(name));
    if (!r.ok) {
        Reload();
        return Fail(r.error);
    }
    if (open) {
        QString error;
        const QString path = QFile::decodeName(QByteArray::fromStdString(
            (std::filesystem::path(FolderBytes()) / Bytes(name)).string()));
        if (!window_.OpenAtStart(path, error)) return Fail(Bytes(error));
    } else {
        Reload();
    }
    return true;
}

bool CoursePanel::DeleteRow(int row) {
    const std::string level = NameAt(row);
    if (level.empty()) return false;
    // Compares paths rather than rows, so each row of an open level that is listed twice is
    // refused.
    if (LevelAt(row) == level_) {
        ShowMessageBox(
            this, tr("開いているレベルは削除できません。別のレベルを開いてから削除してください。"),
            MessageIcon::Information);
        return false;
    }
    // The question names the level's companion files too, so the user sees everything that goes
    // with it. Only Yes deletes, and No is the default button.
    QStringList files{FromBytes(level)};
    for (const std::string& companion : LevelCompanions(FolderBytes(), level)) {
        files << FromBytes(companion);
    }
    const auto answer =
        QMessageBox::question(this, tr("削除"),
                              tr("「%1」を削除しますか？\n削除するファイル: %2")
                                  .arg(FromBytes(level), files.join(QStringLiteral(", "))),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return false;
    const CourseFileResult r = DeleteCourseLevel(FolderBytes(), level);
    Reload();
    return r.ok || Fail(r.error);
}

}  // namespace zeph
