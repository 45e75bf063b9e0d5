#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/scene.h"
#include "play/course_cursor.h"
#include "play/course_progress.h"
#include "play/ghost.h"
#include "play/medal.h"

namespace zeph {

// What a run in the player's window is: the player's own, or one watched (the level's par run,
// the player's best, or a key file named on the command line).
enum class RunKind { Own, Par, Best, Replay };

// What the end of a clear tells the player. Times in simulated seconds, as the run ended them.
struct ClearReport {
    double time = 0;
    std::optional<double> par;
    std::optional<double> previous_best;  // the best before this run; nullopt on a first clear
    Medal medal = Medal::None;  // the best any clear of the level earns, this one included
    bool touched_red = false;   // the same tick also touched a red charge
    bool has_next = true;       // 次へ goes on in the course
    bool watched = false;       // a replayed run, not the player's: no best, record or medal lines
    bool hinted = false;        // the run followed a hint: its medal is bronze at most
    Medal run_medal = Medal::None;  // what this run earns
    bool assisted = false;  // the run was stepped or slowed: its medal is capped as a hinted run's

    // "新記録!": the player's run beat the best before it.
    bool record() const { return !watched && previous_best && time < *previous_best; }
};

// Where a key message of a hint's plan arrives along its path.
struct HintMark {
    TrackPoint at;
    Arrow arrow = Arrow::Left;
    bool down = true;
};

// The player's window's state, without a window: the level's progress and ghost, the run under
// way and the last attempt, what a run is, the hint and the run it marks, the clear report, and
// the course cursor. The window hands it its events and draws from what it holds.
class PlayerSession {
  public:
    // Without a store no run is kept and no best known; without a course, every level is one of
    // its own.
    PlayerSession(std::optional<std::string> runs_store, std::optional<Course> course);

    CourseCursor* cursor() { return cursor_ ? &*cursor_ : nullptr; }
    const CourseCursor* cursor() const { return cursor_ ? &*cursor_ : nullptr; }
    // Another course: the open level is outside it until a step opens one of its levels.
    void SetCourse(Course course);
    bool InCourse() const { return cursor_ && cursor_->position().has_value(); }
    const std::optional<std::string>& runs_store() const { return store_; }

    // A level was attached (start, Open, a course level): `path` its local file (empty for an
    // untitled level), `level_id` the id of its scene, `position` the course position it was
    // opened for. Forgets the runs, the hint and any search for one of the level before.
    void LevelAttached(const std::string& path, const Scene& scene, const std::string& level_id,
                       std::optional<std::size_t> position = std::nullopt);
    // The open level, counted: what was asked for a level before (a hint's search) is dropped.
    unsigned level_count() const { return level_count_; }

    const LevelProgress& progress() const { return progress_; }
    const Track& best_track() const { return best_track_; }
    const Track& current() const { return current_; }
    const Track& last_attempt() const { return last_attempt_; }
    long long ticks() const { return ticks_; }
    bool running() const { return running_; }
    RunKind run_kind() const { return kind_; }
    bool watching() const { return running_ && kind_ != RunKind::Own; }

    // The next replayed run is the par run's or the best's (a replay not announced so is a key
    // file's).
    void WatchNext(RunKind kind) { watch_next_ = kind; }
    // F5 started (or restarted) a run of `scene`; `replay`: a key file plays it. True when the
    // run follows the hint shown (a player's own run only): it is kept with the hint note.
    bool RunStarted(const Scene& scene, bool replay);
    // The particle's position after a tick of the run.
    void TickDone(double x, double y);
    // A run of the player's was kept in the store: the progress and the ghost read again.
    void RunKept();
    // The report of a clear that ended the run under way, against the best before the run.
    ClearReport ReportClear(double time, bool touched_red) const;
    // The run is over: its boxes are closed, or Esc stopped it. The player's own run becomes the
    // last attempt (a watched one leaves none); the hint it followed is gone; a hint that arrived
    // meanwhile is shown.
    void RunOver();
    // After the player's own clear of the course's last level, 次へ shows the course-complete
    // page first.
    bool CompletesCourse(const ClearReport& report) const;

    // A plan for the hint. Between runs it is shown at once; during a run it waits until the run
    // is over. False when it was for a level attached since (`level_count`).
    bool HintFound(unsigned level_count, std::span<const KeyEvent> events);
    // The hint shown (nullptr: none) and where its messages arrive.
    const Track* hint() const { return hint_shown_ ? &hint_track_ : nullptr; }
    const std::vector<HintMark>& hint_marks() const { return hint_marks_; }
    // Whether the next run of the player's follows the hint shown.
    bool NextRunHinted() const { return hint_shown_; }
    bool run_hinted() const { return run_hinted_; }
    // The player's run under way was stepped or slowed: its medal is capped as a hinted run's.
    // Until the run is over; a watched run is none of the player's.
    void MarkRunAssisted() { run_assisted_ = running_ && kind_ == RunKind::Own; }
    bool run_assisted() const { return run_assisted_; }

  private:
    void ReadGhost();
    void ShowPendingHint();

    std::optional<std::string> store_;
    std::optional<CourseCursor> cursor_;
    Scene scene_;
    unsigned level_count_ = 0;
    LevelProgress progress_;
    Track best_track_;
    Track current_;
    Track last_attempt_;
    long long ticks_ = 0;
    bool running_ = false;
    RunKind kind_ = RunKind::Own;
    std::optional<RunKind> watch_next_;
    // The best and the medal before the run under way: a clear is reported against them even
    // once the store holds it.
    std::optional<double> best_before_run_;
    Medal medal_before_run_ = Medal::None;
    bool run_hinted_ = false;
    bool run_assisted_ = false;

    Track hint_track_;
    std::vector<HintMark> hint_marks_;
    bool hint_shown_ = false;
    std::optional<std::vector<KeyEvent>> pending_hint_;
};

}  // namespace zeph
