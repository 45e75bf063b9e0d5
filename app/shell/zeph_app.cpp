/*
 * Starts the application, owns its world, document and windows, and passes commands between them.
 * InitInstance chooses from the arguments between the designer's window, which works without the
 * classic frame, and that frame, to which a player's window can be added. Commands from the frame
 * and the keyboard filter then arrive in OnCommand, which offers them to the player's window, next
 * to the view, and last handles them itself. Opening and saving go through the document;
 * afterwards title, view and recent files are brought up to date. Which window pointers are set
 * depends on the start, so shared code tests them.
 */
#include "app/shell/zeph_app.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/classic/about_dlg.h"
#include "app/classic/app_icons.h"
#include "app/classic/keyboard_filter.h"
#include "app/classic/main_frame.h"
#include "app/classic/message_box.h"
#include "app/classic/zeph_view.h"
#include "app/designer/designer_window.h"
#include "app/shell/command_line.h"
#include "app/shell/extra_options.h"
#include "app/shell/zeph_doc.h"
#include "model/course.h"
#include "model/runs_store.h"
#include "play/course_cursor.h"
#include "resources/command_ids.h"
#include "resources/player_menus.h"
#include "resources/strings.h"

namespace zeph {

namespace {

// Milliseconds between two readings of the key-lock states: Caps and Num Lock can change while
// another window has the keyboard, and this one then gets no key event.

bool IsFileCommand(int id) {
    // These commands stay enabled whatever the document holds. The status bar and the recent
    // files, whose state varies, are answered separately in QueryCommand.
    return id == ID_FILE_NEW || id == ID_FILE_OPEN || id == ID_FILE_SAVE || id == ID_FILE_SAVE_AS ||
           id == ID_APP_EXIT || id == ID_APP_ABOUT;
}

bool SameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // The canonical path resolves symbolic links, so a link and its target count as one file. It
    // is empty for a file that does not exist; then the absolute paths are compared, with links
    // unresolved.
    const QString ca = fa.canonicalFilePath();
    const QString cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The open and save dialogs: every file listed, no extension added to a typed name. `folder`, when
// not empty, is where the dialog starts.
QString PromptFileName(QWidget* parent, bool save, const QString& initial,
                       const QString& folder = QString()) {
    QFileDialog dialog(parent,
                       save ? QCoreApplication::translate("zeph::CZephApp", "名前を付けて保存")
                            : QCoreApplication::translate("zeph::CZephApp", "開く"));
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    // Hides the pattern in parentheses that AllFilesFilter appends, leaving the filter's name.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(AllFilesFilter());
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type the name of a file yet to be made; opening demands one that
    // exists.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!initial.isEmpty()) dialog.selectFile(initial);
    // An empty result means that nothing was chosen, and the callers then stop without a message.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QString InstalledLevelsFolder() {
    const QDir bin(QCoreApplication::applicationDirPath());
    // Taken relative to the program: from /usr/bin this gives /usr/share/zeph/levels. Without such
    // a folder the result is /usr/levels, returned whether or not it exists.
    const QString installed = bin.absoluteFilePath(QStringLiteral("../share/zeph/levels"));
    if (QFileInfo(installed).isDir()) return QDir::cleanPath(installed);
    return QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../levels")));
}

std::optional<std::string> EnvironmentRunsStore() {
    return DefaultRunsStore(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

QString AllFilesFilter() {
    // The dialog shows the text before the last parenthesis and filters by the last one.
    return QCoreApplication::translate(STRING_TEXT_CONTEXT, ALL_FILES_FILTER_NAME) +
           QStringLiteral(" (*)");
}

CZephApp::CZephApp(AppPaths paths)
    : paths_(std::move(paths)), world_(MakeWorld()), recent_(paths_.profile) {
    // Japanese, with the standard texts of Qt's own buttons and dialogs in Japanese, until the
    // start chooses otherwise.
    translations_.Apply(Language::Japanese);
    QApplication::setWindowIcon(AppIcon());
}

CZephApp::~CZephApp() {
    // The filter was given the frame and the view and calls back into this object, so it goes
    // before any of them.
    if (keyboard_filter_) qApp->removeEventFilter(keyboard_filter_.get());
    keyboard_filter_.reset();
    // The window and view go first, then the document (which writes the settings file).
    designer_.reset();
    // The player's window holds on to the frame and the view it was built with, so it goes before
    // them.
    player_.reset();
    frame_.reset();
    doc_.reset();
}

// Decides the whole start: usage errors return before a window is made, and Running tells main to
// enter the event loop. main has already parsed the raw arguments once to answer help and version;
// these are the ones Qt left after taking out its own options.
CZephApp::StartResult CZephApp::InitInstance(const std::vector<std::string>& args) {
    recent_.Load();
    std::string error;
    const std::optional<ExtraOptions> options = TakeExtraOptions(args, error);
    if (!options) {
        std::cerr << "zeph: " << error << '\n';
        return StartResult::ExitUsage;
    }
    const Language language = ChosenLanguage(options->language, paths_.profile);
    // The constructor has already applied Japanese, so a Japanese start does not install the
    // translators twice.
    if (language != translations_.language()) translations_.Apply(language);
    const CommandLineInfo info = ParseCommandLine(options->rest);
    // A start for the object system opens no window, so replay, design and course refuse to be
    // combined with it.
    const bool plain_open = !info.run_embedded && !info.run_automated;
    std::optional<KeyScript> replay;
    if (options->replay_key_file) {
        // ParseCommandLine gives FileOpen only when a file name is present, so this test also
        // demands the level. "--replay k" alone arrives as FileNew and is refused.
        if (info.shell_command != ShellCommand::FileOpen || !plain_open) {
            std::cerr << "zeph: --replay takes KEYFILE LEVEL\n";
            return StartResult::ExitUsage;
        }
        replay = ReadReplayFile(*options->replay_key_file, error);
        if (!replay) {
            std::cerr << "zeph: " << error << '\n';
            return StartResult::ExitUsage;
        }
    }
    std::string file_name = info.file_name;
    if (options->design) {
        if ((info.shell_command != ShellCommand::FileNew &&
             info.shell_command != ShellCommand::FileOpen) ||
            !plain_open) {
            std::cerr << "zeph: --design takes at most one LEVEL or FOLDER\n";
            return StartResult::ExitUsage;
        }
        std::error_code ec;
        // With the error code a path that does not exist gives false instead of an exception. It
        // then goes on as a level name, and opening it reports the failure.
        if (!file_name.empty() && std::filesystem::is_directory(file_name, ec)) {
            const std::optional<Course> folder = ReadCourseFolder(file_name, error);
            if (!folder || folder->levels.empty()) {
                std::cerr << "zeph: no level in " << file_name << ": " << error << '\n';
                return StartResult::ExitUsage;
            }
            // From here a folder is treated as if its first level had been named.
            file_name = folder->levels.front();
        }
        return StartDesigner(file_name);
    }
    std::optional<Course> course;
    std::optional<std::size_t> start_position;
    if (options->course) {
        const bool opens_level = info.shell_command == ShellCommand::FileOpen;
        if ((info.shell_command != ShellCommand::FileNew && !opens_level) || !plain_open) {
            std::cerr << "zeph: --course takes at most one LEVEL\n";
            return StartResult::ExitUsage;
        }
        bool opens_folder = false;
        course = ChooseCourse(file_name, opens_folder, error);
        // A named level may belong to no course and is then played alone; without a name there is
        // nothing to play.
        if (!course && !opens_level) {
            std::cerr << "zeph: no course: " << error << '\n';
            return StartResult::ExitUsage;
        }
        // A folder also arrives as FileOpen, since the parser sees just a name, so the test above
        // lets an unreadable folder through and it is caught here.
        if (opens_folder) {
            if (!course) {
                std::cerr << "zeph: no course: " << error << '\n';
                return StartResult::ExitUsage;
            }
            // Clearing the name sends a named folder down the same path as a start without a name:
            // the level is picked from the course.
            file_name.clear();
        }
        // Starts at the first level not cleared. The cursor may pass over levels, whose lines are
        // printed below, so the position it returns, not the one asked for, is used from here on.
        if (course && file_name.empty()) {
            const CourseCursor::Step step =
                CourseCursor(*course).GoTo(FirstUnclearedLevel(*course, paths_.runs_store));
            if (!step.position) {
                std::cerr << "zeph: no course: " << course->list << ": no level can be opened\n";
                return StartResult::ExitUsage;
            }
            for (const std::string& line : step.skipped) std::cerr << "zeph: " << line << '\n';
            start_position = step.position;
            file_name = course->levels[*start_position];
        }
        // A course named on the command line is the one `--course` alone goes on with.
        if (course && !info.file_name.empty()) {
            // The test above looks at info.file_name because file_name may by now hold a level
            // picked from the course, which the user did not name.
            RememberCourseFolder(paths_.profile, QFile::decodeName(course->folder.c_str()));
        }
    }
    // There is no object system to serve and nothing registered, and the program prints
    // nothing: such starts end at once.
    if (info.run_embedded || info.run_automated) return StartResult::ExitSuccess;
    // FileDde is not among these: it goes on and opens a window like an ordinary start.
    if (info.shell_command == ShellCommand::AppUnregister ||
        info.shell_command == ShellCommand::FilePrint ||
        info.shell_command == ShellCommand::FilePrintTo) {
        return StartResult::ExitSuccess;
    }

    // The player's window plays and does not edit: its lock is held in memory, the settings file
    // is neither read nor written.
    doc_ = std::make_unique<CZephDoc>(
        *world_, options->course ? std::nullopt : std::optional<std::string>(paths_.settings));
    CreateFrame();
    if (options->course) {
        CreatePlayerWindow(std::move(course));
        // The place in the course is passed on before the level is opened; the window hears of the
        // level itself through DocumentAttached.
        if (start_position) player_->OpenNextAt(*start_position);
    }
    if (file_name.empty()) {
        doc_->OnNewDocument();
    } else {
        const QString path = QString::fromLocal8Bit(file_name.c_str());
        QString error;
        // The frame is not shown yet, so the message on failure has no parent window.
        if (!doc_->OnOpenDocument(path, error)) {
            ShowMessageBox(nullptr, error, MessageIcon::Warning);
            return StartResult::ExitFailure;
        }
        if (player_) {
            // Written once the field is on the screen.
            recent_.Add(doc_->PathName());
            RefreshRecentMenu();
            player_->WhenFieldShown([this] { recent_.Save(); });
        } else {
            AddToRecentFiles(doc_->PathName());
        }
    }
    // Has to follow the branches above: title, view and player's window are all brought up to date
    // from the opened or new document.
    DocumentAttached();
    if (player_) {
        frame_->ApplyPlayerGeometry(QSize(FIELD_WIDTH, FIELD_HEIGHT));
    } else {
        frame_->ApplyInitialGeometry();
    }
    frame_->show();
    view_->setFocus(Qt::OtherFocusReason);
    // Comes after the level is open, because StartReplay compares the recording with the level now
    // in the world.
    if (replay) StartReplay(*options->replay_key_file, std::move(*replay));
    if (player_) player_->ShowHowToOnFirstStart();
    return StartResult::Running;
}

// Runs instead of the rest of InitInstance, so frame, view, keyboard filter and player's window
// are never made. The document is created before the window because the window receives this
// object as its host, and NewLevel, SaveLevel and the like work on that document.
CZephApp::StartResult CZephApp::StartDesigner(const std::string& file_name) {
    // Editing is allowed here whatever the settings file says, which is neither read nor written.
    doc_ = std::make_unique<CZephDoc>(*world_, std::nullopt, 0);
    designer_ = std::make_unique<CDesignerWindow>(*world_, static_cast<DesignerHost&>(*this),
                                                  paths_.profile);
    if (file_name.empty()) {
        designer_->NewLevelAtStart();
    } else {
        const QString path = QString::fromLocal8Bit(file_name.c_str());
        QString error;
        if (!designer_->OpenAtStart(path, error)) {
            ShowMessageBox(nullptr, error, MessageIcon::Warning);
            designer_.reset();
            return StartResult::ExitFailure;
        }
    }
    designer_->show();
    designer_->FocusField();
    return StartResult::Running;
}

void CZephApp::NewLevel() { doc_->OnNewDocument(); }

// Unlike OpenDocumentFile, this neither asks about unsaved changes nor shows a message: the caller
// gets false and the error text.
bool CZephApp::OpenLevel(const QString& path, QString& error) {
    if (!doc_->OnOpenDocument(path, error)) return false;
    AddToRecentFiles(doc_->PathName());
    return true;
}

bool CZephApp::SaveLevel(const QString& path, QString& error) {
    if (!doc_->OnSaveDocument(path, error)) return false;
    AddToRecentFiles(doc_->PathName());
    return true;
}

QString CZephApp::LevelPath() const { return doc_->PathName(); }

QString CZephApp::LevelTitle() const { return doc_->Title(); }

void CZephApp::SetLevelModified(bool modified) { doc_->SetModifiedFlag(modified); }

// A nullopt has to be read together with opens_folder: for a folder it means that the course could
// not be read, for a level that no course was found for it.
std::optional<Course> CZephApp::ChooseCourse(const std::string& named, bool& opens_folder,
                                             std::string& error) const {
    // A folder named is its course; a level named plays in the course whose list names it, else
    // alone; nothing named goes on with the course played last, else the installed one.
    std::error_code ec;
    opens_folder = !named.empty() && std::filesystem::is_directory(named, ec);
    std::optional<Course> course;
    if (opens_folder) {
        course = ReadCourseFolder(named, error);
    } else if (!named.empty()) {
        course = CourseOfLevel(named);
    } else if (const std::optional<QString> last = LastCourseFolder(paths_.profile)) {
        std::string last_error;
        course = ReadCourseFolder(QFile::encodeName(*last).toStdString(), last_error);
        // A last course that cannot be read is only mentioned on the terminal; the installed
        // course then takes its place.
        if (!course) std::cerr << "zeph: the course played last: " << last_error << '\n';
    }
    // A named level or folder ends here even without a course, so the installed one never replaces
    // what the user asked for.
    if (course || !named.empty()) return course;
    return ReadCourse(QFile::encodeName(paths_.levels).toStdString(), error);
}

void CZephApp::StartReplay(const std::string& key_file, KeyScript script) {
    const std::optional<std::string>& recorded_on = script.notes.level_id;
    // A recording without a level id is played without this check; a different id brings a warning
    // but does not stop the replay.
    if (recorded_on && *recorded_on != LevelId(world_->scene)) {
        std::cerr << "zeph: " << key_file
                  << ": recorded on another level; it is played on this one anyway\n";
    }
    // The player's window replays once; after it, the runs are the player's.
    view_->session().SetReplay(std::move(script), player_ != nullptr);
    // F5 once the window is up, from the event loop as a key would come.
    QTimer::singleShot(0, this, [this] { OnCommand(ID_GAME_START); });
}

void CZephApp::RunRecorded(const FinishedRecording& finished) {
    // The player loses nothing when the store cannot be written: no box, one line for whoever
    // reads the terminal.
    if (!paths_.runs_store) {
        std::cerr << "zeph: the run is not kept: neither XDG_DATA_HOME nor HOME names a folder\n";
        return;
    }
    // A value returned here is the error text, so the condition holds on failure.
    if (const auto failed =
            RecordFinishedRun(*paths_.runs_store, finished.level_id, finished.run)) {
        std::cerr << "zeph: the run is not kept: " << *failed << '\n';
    }
}

bool CZephApp::OpenLevel(const QString& path) {
    const OpenOutcome opened = OpenDocumentFile(path);
    // A level that is already open counts as success. False covers both a failure, already shown
    // in a message box, and a user who cancelled the question about unsaved changes.
    return opened == OpenOutcome::Opened || opened == OpenOutcome::AlreadyOpen;
}

void CZephApp::SwitchLanguage() {
    SwitchLanguage(language() == Language::English ? Language::Japanese : Language::English);
}

// Call it after CreateFrame: it dereferences the frame and the view, and adds the player's
// shortcuts to the keyboard filter made there.
void CZephApp::CreatePlayerWindow(std::optional<Course> course) {
    player_ = std::make_unique<CPlayerWindow>(
        *world_, *frame_, *view_, static_cast<PlayerHost&>(*this),
        PlayerPaths{paths_.runs_store, paths_.profile}, std::move(course));
    keyboard_filter_->SetExtraAccelerators(PLAYER_ACCELERATORS);
}

void CZephApp::CreateFrame() {
    frame_ = std::make_unique<CMainFrame>();
    // The frame is the view's Qt parent and deletes it, so view_ is a borrowed pointer that is
    // valid as long as the frame lives.
    view_ = new CZephView(*world_, frame_.get());
    frame_->setCentralWidget(view_);
    frame_->on_command = [this](int id) { OnCommand(id); };
    frame_->query_command = [this](int id) { return QueryCommand(id); };
    frame_->can_close = [this] { return SaveModified(); };
    view_->on_scene_changed = [this] { doc_->SetModifiedFlag(true); };
    view_->on_files_dropped = [this](const QStringList& files) { OnDropFiles(files); };
    // Kept before anyone else hears of it: the player's window reads the store after.
    view_->session().AddObserver(this);
    RefreshRecentMenu();

    keyboard_filter_ =
        std::make_unique<KeyboardFilter>(frame_.get(), view_, [this](int id) { OnCommand(id); });
    qApp->installEventFilter(keyboard_filter_.get());
    LockIndicators& indicators = keyboard_filter_->indicators();
    // The captured reference points into the keyboard filter, which therefore has to outlive this
    // callback's use.
    indicators.on_change = [this, &indicators] { frame_->ShowIndicators(indicators.Current()); };
    // Shows the present state once; the callback takes care of later changes.
    frame_->ShowIndicators(indicators.Current());
}

// Call it after the document has been replaced, as the start, New and Open do. A save changes no
// level content, so DoSave updates just the title.
void CZephApp::DocumentAttached() {
    frame_->UpdateTitle(doc_->Title());
    view_->OnInitialUpdate();
    if (player_) player_->LevelAttached(doc_->PathName());
}

// Tells whether a command can run now. nullopt means that nobody here knows the command, while a
// state with enabled false means that it is known but unavailable. The player's window answers
// before the view and can so override it, in the same order as in OnCommand.
std::optional<CommandState> CZephApp::QueryCommand(int id) const {
    if (view_ == nullptr) return std::nullopt;
    if (player_) {
        if (std::optional<CommandState> state = player_->QueryCommand(id)) return state;
    }
    if (std::optional<CommandState> state = view_->QueryCommand(id)) return state;
    if (IsFileCommand(id)) return CommandState{true, std::nullopt};
    if (id == ID_VIEW_STATUS_BAR) {
        // isHidden rather than isVisible, because a status bar is not visible while its frame is
        // not shown, though nobody has switched it off.
        return CommandState{true, frame_->statusBar()->isHidden() ? 0 : 1};
    }
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE10) {
        // The ids must be consecutive, as their distance from the first is the index in the list.
        // With three recent files, distances 0 to 2 are enabled and 3 is not.
        return CommandState{id - ID_FILE_MRU_FILE1 < recent_.Files().size(), std::nullopt};
    }
    return std::nullopt;
}

void CZephApp::OnCommand(int id) {
    // Asked again here because shortcuts, the replay timer and menus all arrive by this way; a
    // command that is disabled at the moment does nothing.
    const std::optional<CommandState> state = QueryCommand(id);
    if (!state || !state->enabled) return;
    if (player_ && player_->OnCommand(id)) return;
    if (view_->OnCommand(id)) return;
    switch (id) {
        case ID_FILE_NEW:
            OnFileNew();
            return;
        case ID_FILE_OPEN:
            OnFileOpen();
            return;
        case ID_FILE_SAVE:
            DoFileSave();
            return;
        case ID_FILE_SAVE_AS:
            DoSave(QString());
            return;
        case ID_APP_EXIT:
            // Leaves through the frame, whose can_close callback asks about unsaved changes first.
            frame_->close();
            return;
        case ID_APP_ABOUT:
            OnAppAbout();
            return;
        case ID_VIEW_STATUS_BAR:
            OnViewStatusBar();
            return;
        default:
            break;
    }
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE10) OnRecentFile(id - ID_FILE_MRU_FILE1);
}

void CZephApp::OnFileNew() {
    // False means that the user cancelled or that saving failed; the present level then stays
    // open.
    if (!SaveModified()) return;
    doc_->OnNewDocument();
    DocumentAttached();
}

void CZephApp::OnFileOpen() {
    // The course's levels are where a new player finds something to open.
    QString folder;
    // Once there is a recent file, the folder stays empty and the dialog chooses where it starts.
    if (recent_.Files().isEmpty() && QFileInfo(paths_.levels).isDir()) folder = paths_.levels;
    const QString path = PromptFileName(frame_.get(), false, QString(), folder);
    if (!path.isEmpty()) OpenDocumentFile(path);
}

CZephApp::OpenOutcome CZephApp::OpenDocumentFile(const QString& path) {
    // Opening the same file again only brings the window forward, so unsaved changes are not lost
    // to a reload. A new level has an empty path and matches nothing.
    if (!doc_->PathName().isEmpty() && SameFile(path, doc_->PathName())) {
        frame_->raise();
        frame_->activateWindow();
        return OpenOutcome::AlreadyOpen;
    }
    // Asked before the document is touched, since opening replaces its content.
    if (!SaveModified()) return OpenOutcome::Cancelled;
    QString error;
    if (!doc_->OnOpenDocument(path, error)) {
        ShowMessageBox(frame_.get(), error, MessageIcon::Warning);
        return OpenOutcome::Failed;
    }
    AddToRecentFiles(doc_->PathName());
    DocumentAttached();
    return OpenOutcome::Opened;
}

void CZephApp::OnDropFiles(const QStringList& files) {
    if (files.isEmpty()) return;
    frame_->activateWindow();
    if (files.size() >= 2) {
        ShowMessageBox(frame_.get(),
                       QCoreApplication::translate(STRING_TEXT_CONTEXT, MULTIPLE_FILES_MESSAGE),
                       MessageIcon::Warning);
    }
    // Of several dropped files the first is still opened after the message.
    OpenDocumentFile(files.first());
}

// Answers whether the caller may discard the present level: true when nothing has changed, after
// No, or after a successful save. Cancel gives false, and so does Yes when the save fails or its
// file dialog is dismissed.
bool CZephApp::SaveModified() {
    if (!doc_ || !doc_->IsModified()) return true;
    switch (AskSaveChanges(frame_.get(), doc_->Title())) {
        case SaveAnswer::Yes:
            return DoFileSave();
        case SaveAnswer::No:
            return true;
        case SaveAnswer::Cancel:
            break;
    }
    return false;
}

// A level that has never been saved has an empty path, which makes DoSave ask for a name.
bool CZephApp::DoFileSave() { return DoSave(doc_->PathName()); }

// An empty path means "ask the user", which is how Save As calls it even for a level that has a
// file. The dialog then proposes the present path, or the title when there is none.
bool CZephApp::DoSave(const QString& path) {
    QString target = path;
    if (target.isEmpty()) {
        const QString initial = doc_->PathName().isEmpty() ? doc_->Title() : doc_->PathName();
        target = PromptFileName(frame_.get(), true, initial);
        if (target.isEmpty()) return false;
    }
    QString error;
    if (!doc_->OnSaveDocument(target, error)) {
        ShowMessageBox(frame_.get(), error, MessageIcon::Warning);
        return false;
    }
    AddToRecentFiles(doc_->PathName());
    // The title is refreshed because saving under another name may change it.
    frame_->UpdateTitle(doc_->Title());
    return true;
}

void CZephApp::OnRecentFile(int index) {
    if (index < 0 || index >= recent_.Files().size()) return;
    // Only a failed opening drops the entry; after Cancel it stays. The index still fits then,
    // because a failure returns before the list is changed.
    if (OpenDocumentFile(recent_.Files()[index]) == OpenOutcome::Failed) {
        recent_.Remove(index);
        recent_.Save();
        RefreshRecentMenu();
    }
}

void CZephApp::OnAppAbout() {
    CAboutDlg dialog(frame_.get());
    dialog.exec();
}

void CZephApp::OnViewStatusBar() {
    QStatusBar* bar = frame_->statusBar();
    bar->setVisible(bar->isHidden());
}

void CZephApp::SwitchLanguage(Language language) {
    // The translators are exchanged first, so that the texts rebuilt below come out in the new
    // language.
    translations_.Apply(language);
    // Unlike "--lang", which holds for one start, a switch made here is written to the profile and
    // meets the next start.
    SaveProfileLanguage(paths_.profile, language);
    // The widgets retranslate themselves on the LanguageChange events now queued; what is built
    // from pieces is rebuilt here.
    if (frame_ && doc_) frame_->UpdateTitle(doc_->Title());
    if (player_) player_->LanguageChanged();
}

void CZephApp::AddToRecentFiles(const QString& path) {
    recent_.Add(path);
    recent_.Save();
    RefreshRecentMenu();
}

void CZephApp::RefreshRecentMenu() {
    // The designer's window runs without the frame; the list is still kept and saved, but there is
    // no menu to fill.
    if (!frame_) return;
    QStringList texts;
    // The texts keep the order of the list, because OnCommand turns a menu id back into an index
    // of that list.
    for (int i = 0; i < recent_.Files().size(); ++i) texts.push_back(recent_.MenuText(i));
    frame_->SetRecentFiles(texts);
}

}  // namespace zeph
