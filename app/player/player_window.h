#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/classic/zeph_view.h"
#include "app/player/field_pictures.h"
#include "app/player/player_layer.h"
#include "app/player/run_keys.h"
#include "edit/edit_commands.h"
#include "model/course.h"
#include "model/world.h"
#include "play/coast_preview.h"
#include "play/course_progress.h"
#include "play/ghost.h"
#include "play/hint_search.h"
#include "play/player_session.h"
#include "render/field_views.h"
#include "run/game_run.h"
#include "run/play_session.h"

class QAction;
class QDialog;
class QMenu;

namespace zeph {

class CMainFrame;
class CourseStrip;
class HowToPanel;
class NotePanel;

// What the player's window asks of the application.
class PlayerHost {
  public:
    virtual ~PlayerHost() = default;
    // Opens a level file as File > Open does once its name is chosen; false when it stayed
    // closed (a failure is told in a box by the application). An open file "opens" again.
    virtual bool OpenLevel(const QString& path) = 0;
    // Carries out a command as a menu would (F5 for もう一度 and for a watched run).
    virtual void Command(int id) = 0;
    // ﾍﾙﾌﾟ > English / 日本語: the other language, at once and remembered.
    virtual void SwitchLanguage() = 0;
};

// Where the player's window keeps what outlives it.
struct PlayerPaths {
    std::optional<std::string> runs_store;  // nullopt: none
    QString profile;                        // the [Player] section holds its settings
};

// The course played last, kept in the profile's section [Course] as "Folder=PATH" (an absolute
// path); nullopt when none is kept.
std::optional<QString> LastCourseFolder(const QString& profile);
void RememberCourseFolder(const QString& profile, const QString& folder);

// The levels whose note the player closed, by level id, kept in the profile's section [Notes]
// as "Closed=ID ID ...": an edited level is a level of its own and shows its note again.
bool IsNoteClosed(const QString& profile, const std::string& level_id);
void RememberNoteClosed(const QString& profile, const std::string& level_id);

// The player's window (`zeph --course`): the classic window's field picture with the player's
// layer over it, the course strip, the Clear and Game Over dialogs, the course menu, ghosts, the
// pictures of the forces, the coast and the how-to page. Its state is the PlayerSession's; this
// adapter hands it the view's events and the player's commands, and shows what it holds.
class CPlayerWindow final : public QObject, public PlayObserver, public RunEndBoxes {
    Q_OBJECT

  public:
    CPlayerWindow(World& world, CMainFrame& frame, CZephView& view, PlayerHost& host,
                  PlayerPaths paths, std::optional<Course> course);
    ~CPlayerWindow() override;

    // The course position the next level attached is opened for (the start's first level).
    void OpenNextAt(std::size_t position) { opening_ = position; }
    // A level was attached (start, Open, a course level): its progress, par and ghost.
    void LevelAttached(const QString& path);
    // The first start of the player's window shows the how-to page.
    void ShowHowToOnFirstStart();
    // Runs `work` once the view has first painted the field (at once when it has), or when the
    // window goes before that.
    void WhenFieldShown(std::function<void()> work);
    // The interface's language changed: the strip and the how-to page are built again (a page
    // that is shown stays shown where it stands).
    void LanguageChanged();

    // The rules and handling of the player's window's commands, and of the classic commands it
    // changes (the edit and file-writing commands are greyed: it plays and does not edit).
    // nullopt / false for the others.
    std::optional<CommandState> QueryCommand(int id) const;
    bool OnCommand(int id);

    // PlayObserver
    void RunStarted(bool replay) override;
    void TickDrawn(const TickResult& result) override;
    void RunRecorded(const FinishedRecording& finished) override;
    void RunOver(bool stopped) override;
    // RunEndBoxes
    void ShowRunEndBox(const RunEnd& end) override;

    // Test access.
    const PlayerSession& session() const { return session_; }
    const LevelProgress& progress() const { return session_.progress(); }
    const Track& best_track() const { return session_.best_track(); }
    const Track& last_attempt() const { return session_.last_attempt(); }
    CourseStrip* strip() const { return strip_; }
    HowToPanel* how_to() const { return how_to_; }
    NotePanel* note_panel() const { return note_panel_; }
    bool ghosts() const { return ghosts_; }
    const PlayerLayer& layer() const { return layer_; }
    bool view_on(int command) const;
    const CoastPreview& coast() const { return coast_; }
    // The pictures of the forces the layer shows now, in the order drawn; Arrows, Potential
    // and Turns as their views are on and their pictures for the level are made.
    std::vector<FieldView> field_views_shown() const { return shown_; }
    // Waits for the pictures being made and hands them over (for tests).
    void FinishFieldPictures();
    QThreadPool& workers() { return pictures_.workers(); }
    // The hint shown (nullptr: none), and whether one is being searched for.
    const Track* hint() const { return session_.hint(); }
    bool searching_hint() const { return searching_hint_; }
    // The run keys (P, '.', 1, 2, 4) and the arrows held across the application.
    RunKeys& run_keys() { return *run_keys_; }
    // Pause, step and the speed of the run (1, 2 or 4: ticks n times as far apart).
    void OnRunKey(RunKey key);
    // Waits for the hint's search and hands its plan over (for tests).
    void FinishHintSearch();
    // The budget of a hint's search, in wall seconds.
    void SetHintBudget(double seconds) { hint_budget_ = seconds; }

  protected:
    // The view's first paint: what a start shows beside the field follows it.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The level's note, its coast and the pictures of the forces, held back until the field is
    // on the screen.
    void AfterFirstPaint();
    void AddMenus();
    void AddRunMenu(QMenu* view);
    void TranslateRunMenu();
    void UpdateRunMenu();
    void SetSlowdown(int n);
    void StepOneTick();
    // The strip's words on the run: 再生中 and which, 一時停止, the speed; empty for none.
    QString RunNote() const;
    void ShowReplayKeys();
    void RefreshStrip();
    // The level's particle in the strip: its charge and drag.
    void ShowParticle();
    void ShowTracks();
    void SaveSettings() const;
    void OnCourseList();
    // コース > コースを開く…: a folder's course (ReadCourseFolder), remembered, from its first
    // level not cleared; a folder that holds none is told in a box and changes nothing.
    void OnOpenCourse();
    // The title shown for the open level in the window's language, as the strip shows it.
    QString ShownTitle() const;
    // The level's note at its start, unless the player closed it once; the window's title from
    // the level's about file.
    void ShowAbout();
    // Key files beside the level that are another level's: told once per level.
    void TellOthersKeyFiles();
    // Opens the level a step of the course leads to, from the event loop; the levels passed over
    // are told on stderr.
    void Go(const CourseCursor::Step& step);
    // Beside the field, or over its edge away from the particle: the end stays in view.
    void PlaceEndDialog(QDialog& dialog) const;
    void AfterClear();
    void Watch(RunKind kind, const std::string& key_file);
    void ShowHowTo();
    // Sizes the how-to page to the screen and places it beside the field, or over the field's
    // side away from the goal.
    void PlaceHowTo();
    // Beside the window, or over the side of the field away from the goal (HowToPlace).
    void PlaceBesideField(QWidget& panel) const;
    // The pictures of the views that are on, made for the open level on the worker thread when
    // missing; those at hand go to the layer at once.
    void UpdateFieldViews();
    void ForgetFieldPictures();
    void UpdateCoast();
    void UpdateForceArrow();
    void OnHint();
    void HintSearched(unsigned level, std::optional<std::vector<KeyEvent>> events);
    void ShowHint();

    World& world_;
    CMainFrame& frame_;
    CZephView& view_;
    PlayerHost& host_;
    PlayerPaths paths_;
    PlayerSession session_;
    PlayerLayer layer_;
    CourseStrip* strip_ = nullptr;       // owned by the status bar
    HowToPanel* how_to_ = nullptr;       // owned by the main window, made when first shown
    NotePanel* note_panel_ = nullptr;    // owned by the main window, made when first shown
    std::set<std::string> told_others_;  // the level files whose key files were told of
    bool note_asked_ = false;  // コース > レベルの説明 for the open level: shown though closed once
    QString level_path_;
    std::optional<std::size_t> opening_;  // the course position being opened
    bool ghosts_ = true;
    bool first_painted_ = false;  // the view has painted once: AfterFirstPaint is due or done
    std::vector<std::function<void()>> after_first_paint_;
    bool how_to_shown_ = false;
    mutable bool how_to_unsaved_ = false;  // shown at a first start, not yet in the profile

    // 電界の矢印, 電位マップ and 磁界の向き by FieldView; ゆくえを表示.
    std::array<bool, 3> views_{};
    bool coast_on_ = false;
    bool force_on_ = false;  // 粒子にかかる力
    CoastPreview coast_;
    FieldPictures pictures_;
    std::vector<FieldView> shown_;

    bool searching_hint_ = false;
    const char* strip_note_ = nullptr;  // the strip's note, untranslated
    double hint_budget_ = 5;
    HintSearch hint_search_;

    std::unique_ptr<RunKeys> run_keys_;
    QMenu* speed_menu_ = nullptr;
    QAction* pause_action_ = nullptr;
    QAction* step_action_ = nullptr;
    std::array<QAction*, 3> speed_actions_{};
};

}  // namespace zeph
