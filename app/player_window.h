#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/player_layer.h"
#include "edit/edit_commands.h"
#include "model/course.h"
#include "model/world.h"
#include "play/coast_preview.h"
#include "play/course_progress.h"
#include "play/ghost.h"
#include "render/field_views.h"
#include "run/game_run.h"
#include "run/play_session.h"

namespace zeph {

class CMainFrame;
class CZephView;
class CourseStrip;
class HowToPanel;

// What the player's window asks of the application.
struct PlayerHost {
    // The course (nullptr: none) and the open level's position in it.
    std::function<const Course*()> course;
    std::function<std::optional<std::size_t>()> course_position;
    // Opens the level at a position of the course, from the event loop.
    std::function<void(std::size_t)> open_course_level;
    // After a clear: the next level of the course, passing over those that cannot be opened.
    std::function<void()> advance_course;
    // Carries out a command as a menu would (F5 for もう一度 and for a watched run).
    std::function<void(int)> command;
    // ﾍﾙﾌﾟ > English / 日本語: the other language, at once and remembered.
    std::function<void()> switch_language;
    // The runs store (nullopt: none) and the profile the window's settings live in.
    std::optional<std::string> runs_store;
    QString profile;
};

// The player's window (`zeph --course`): the classic window's field picture with the player's
// layer over it, the course strip, the Clear and Game Over dialogs, the course menu, ghosts, the
// pictures of the forces, the coast and the how-to page. It owns none of the game: the application
// hands it every level attached, run started and run kept, and it draws from the world.
class CPlayerWindow final : public QObject {
    Q_OBJECT

  public:
    CPlayerWindow(World& world, CMainFrame& frame, CZephView& view, PlayerHost host);
    ~CPlayerWindow() override;

    // A level was attached (start, Open, a course level): its progress, par and ghost.
    void LevelAttached(const QString& path);
    // F5 is about to start a run.
    void RunStarting();
    // Esc stopped a run.
    void RunStopped();
    // A run of the player's was kept in the runs store.
    void RunKept();
    // The first start of the player's window shows the how-to page.
    void ShowHowToOnFirstStart();
    // The interface's language changed: the strip and the how-to page are built again (a page
    // that is shown stays shown where it stands).
    void LanguageChanged();

    // The rules and handling of the player's window's commands, and of the classic commands it
    // changes (the edit commands are greyed: it plays and does not edit). nullopt / false for
    // the others.
    std::optional<CommandState> QueryCommand(int id) const;
    bool OnCommand(int id);

    // Test access.
    const LevelProgress& progress() const { return progress_; }
    const Track& best_track() const { return best_track_; }
    const Track& last_attempt() const { return last_attempt_; }
    CourseStrip* strip() const { return strip_; }
    HowToPanel* how_to() const { return how_to_; }
    bool ghosts() const { return ghosts_; }
    const PlayerLayer& layer() const { return layer_; }
    bool view_on(int command) const;
    const CoastPreview& coast() const { return coast_; }
    // The pictures of the forces the layer shows now, in the order drawn; Arrows, Potential
    // and Turns as their views are on and their pictures for the level are made.
    std::vector<FieldView> field_views_shown() const { return shown_; }
    // Waits for the pictures being made and hands them over (for tests).
    void FinishFieldPictures();
    QThreadPool& workers() { return workers_; }
    // The hint shown (nullptr: none), and whether one is being searched for.
    const Track* hint() const { return hint_track_.empty() ? nullptr : &hint_track_; }
    bool searching_hint() const { return searching_hint_; }
    // Waits for the hint's search and hands its plan over (for tests).
    void FinishHintSearch();
    // The budget of a hint's search, in wall seconds.
    void SetHintBudget(double seconds) { hint_budget_ = seconds; }

  private:
    void ShowRunEndBox(const RunEnd& end);
    void TickDrawn(const TickResult& result);
    void RunEnded();
    void RefreshStrip();
    void ReadGhost();
    void SaveSettings() const;
    void OnCourseList();
    void OnNextLevel(int step);
    void AfterClear();
    void Watch(const std::string& key_file);
    void ShowHowTo();
    bool InCourse() const;
    // The pictures of the views that are on, made for the open level on the worker thread when
    // missing; those at hand go to the layer at once.
    void UpdateFieldViews();
    void ForgetFieldPictures();
    void FieldPicturesMade(unsigned generation, std::vector<std::pair<FieldView, QImage>> made);
    void UpdateCoast();
    void OnHint();
    void ShowHint(std::span<const KeyEvent> events);
    void HintSearched(unsigned generation, std::optional<std::vector<KeyEvent>> events);
    void ClearHint();

    World& world_;
    CMainFrame& frame_;
    CZephView& view_;
    PlayerHost host_;
    PlayerLayer layer_;
    CourseStrip* strip_ = nullptr;  // owned by the status bar
    HowToPanel* how_to_ = nullptr;  // owned by the main window, made when first shown
    QString level_path_;
    LevelProgress progress_;
    Track best_track_;
    Track current_;
    Track last_attempt_;
    long long ticks_ = 0;
    bool ghosts_ = true;
    bool how_to_shown_ = false;
    bool watching_ = false;  // the run is a replay, not the player's

    // 電界の矢印, 電位マップ and 磁界の向き by FieldView; ゆくえを表示.
    std::array<bool, 3> views_{};
    bool coast_on_ = false;
    CoastPreview coast_;
    // The open level, counted: a hint searched for another is not shown.
    unsigned generation_ = 0;
    // The pictures of the forces for the open level in the language shown (pictures_generation_),
    // by FieldView; a picture is asked for once per level and language.
    unsigned pictures_generation_ = 0;
    std::array<QImage, 3> pictures_;
    std::array<bool, 3> asked_{};
    std::vector<FieldView> shown_;
    // One worker: a level's pictures are made in order, and none outlives the window.
    QThreadPool workers_;

    // The hint shown until the end of the next run, and the search for one.
    Track hint_track_;
    bool searching_hint_ = false;
    bool hinted_run_ = false;           // the run under way follows a hint
    const char* strip_note_ = nullptr;  // the strip's note, untranslated
    double hint_budget_ = 5;
    QThreadPool hint_worker_;
};

}  // namespace zeph
