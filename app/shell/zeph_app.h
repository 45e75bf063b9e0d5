#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/classic/recent_file_list.h"
#include "app/designer/designer_host.h"
#include "app/player/player_window.h"
#include "app/shell/language.h"
#include "edit/edit_commands.h"
#include "model/course.h"
#include "model/settings_file.h"
#include "model/world.h"
#include "run/play_session.h"

namespace zeph {

class CDesignerWindow;
class CMainFrame;
class CZephDoc;
class CZephView;
class KeyboardFilter;

// The runs store of the environment: $XDG_DATA_HOME/zeph/runs or ~/.local/share/zeph/runs.
std::optional<std::string> EnvironmentRunsStore();

// The course's folder: share/zeph/levels beside the program's bin folder as installed, else the
// build's levels folder.
QString InstalledLevelsFolder();

// Where the application keeps what outlives it.
struct AppPaths {
    // The recent-file list, the chosen language and the player's and designer's windows' settings.
    QString profile = RecentFileList::DefaultProfilePath();
    std::string settings = SETTINGS_FILE_NAME;  // the edit lock
    // The runs store (model/runs_store.h) every ended run is kept in; nullopt keeps none.
    std::optional<std::string> runs_store = EnvironmentRunsStore();
    // The course of levels (model/course.h): where the Open dialog starts for a new player.
    QString levels = InstalledLevelsFolder();
};

// The application: it owns the one World, the document, the main window with its view and the
// key filter, and routes every command to the part that carries it out. The file commands
// (New, Open, Save, Save As, the recent files, dropped files, Exit) are its own. With "--design"
// it opens the designer's window instead, which has no classic frame, view or key filter, and
// whose test runs are kept nowhere.
class CZephApp final : public QObject,
                       private PlayerHost,
                       private PlayObserver,
                       private DesignerHost {
    Q_OBJECT

  public:
    explicit CZephApp(AppPaths paths = {});
    ~CZephApp() override;

    enum class StartResult {
        Running,      // the window is up; run the event loop
        ExitSuccess,  // nothing to show (an object-system or unregistration start)
        ExitFailure,  // the start failed (the named file could not be opened)
        ExitUsage,    // a wrong replay request, told on stderr
    };
    // The start-up: profile, command line (the arguments after the program name), then the
    // document, the window and an empty level or the named file. With "--replay KEYFILE" the
    // named level then replays the key file as F5 does; with "--course" the first level of the
    // course not cleared yet opens; with "--design" the designer's window opens on the level
    // named, the first level of the folder named, or a new level.
    StartResult InitInstance(const std::vector<std::string>& args);

    // The state rule of any command of the menus and accelerators; nullopt for a command that
    // nothing carries out (it is disabled).
    std::optional<CommandState> QueryCommand(int id) const;
    // Carries out a command from a menu or a key, unless its rule disables it.
    void OnCommand(int id);

    enum class OpenOutcome { Opened, AlreadyOpen, Cancelled, Failed };
    // Opens `path` as File > Open does once a name is chosen: the file already open only
    // brings the window forward; otherwise the save question, then the open (a failure is
    // reported in a warning box and leaves the current level, title and path as they were).
    OpenOutcome OpenDocumentFile(const QString& path);

    // Files dropped on the view: a warning when there are several, then the first one opens.
    void OnDropFiles(const QStringList& files);

    // Asks whether to save a modified document. True when the action may go on: the document
    // was not modified, the answer was いいえ, or はい and the save succeeded.
    bool SaveModified();

    World& world() { return *world_; }
    CZephDoc* document() { return doc_.get(); }
    CMainFrame* frame() { return frame_.get(); }
    CZephView* view() { return view_; }
    RecentFileList& recent_files() { return recent_; }
    // The player's window's part (`--course`); nullptr in the classic window.
    CPlayerWindow* player() { return player_.get(); }
    // The designer's window (`--design`); nullptr otherwise.
    CDesignerWindow* designer() { return designer_.get(); }

    // The interface's language: chosen at the start (`--lang`, else the profile, else Japanese),
    // switched by the player's window's language item, which keeps the choice in the profile.
    Language language() const { return translations_.language(); }
    void SwitchLanguage(Language language);

  private:
    void CreateFrame();
    void DocumentAttached();
    void RefreshRecentMenu();
    void AddToRecentFiles(const QString& path);

    void OnFileNew();
    void OnFileOpen();
    bool DoFileSave();
    bool DoSave(const QString& path);  // empty: ask for a name first
    void OnRecentFile(int index);
    void OnAppAbout();
    void OnViewStatusBar();
    void StartReplay(const std::string& key_file, KeyScript script);
    void CreatePlayerWindow(std::optional<Course> course);
    // The course of `--course [FOLDER | LEVEL]` (`named` empty without one); `opens_folder` when
    // `named` is a folder. nullopt with `error` when no course can be read (a level outside any
    // list has none, and no error).
    std::optional<Course> ChooseCourse(const std::string& named, bool& opens_folder,
                                       std::string& error) const;

    // The designer's start on `file_name` (empty: a new level).
    StartResult StartDesigner(const std::string& file_name);

    // PlayerHost
    bool OpenLevel(const QString& path) override;
    void Command(int id) override { OnCommand(id); }
    void SwitchLanguage() override;
    // PlayObserver: every recorded run is kept in the runs store as soon as it ends.
    void RunRecorded(const FinishedRecording& finished) override;
    // DesignerHost
    void NewLevel() override;
    bool OpenLevel(const QString& path, QString& error) override;
    bool SaveLevel(const QString& path, QString& error) override;
    QString LevelPath() const override;
    QString LevelTitle() const override;
    void SetLevelModified(bool modified) override;

    AppPaths paths_;
    Translations translations_;
    std::unique_ptr<World> world_;
    RecentFileList recent_;
    std::unique_ptr<CZephDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    CZephView* view_ = nullptr;  // owned by the frame
    std::unique_ptr<KeyboardFilter> keyboard_filter_;
    std::unique_ptr<CPlayerWindow> player_;
    std::unique_ptr<CDesignerWindow> designer_;
};

// "すべてのﾌｧｲﾙ (*.*)" (translated) as the one filter of the open and save dialogs; it lists every
// file, those without a dot in their name too.
QString AllFilesFilter();

}  // namespace zeph
