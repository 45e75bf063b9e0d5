/*
 * Moves the player's state through levels, runs and hints as the window reports events. A run goes
 * from RunStarted over TickDone to RunOver, which turns the recorded track into the last attempt
 * and lets a waiting hint appear. ReportClear must come before RunOver, since it reads the run's
 * kind and flags, which RunOver resets. Replays for the ghost and the hint use the scene stored by
 * the latest LevelAttached or RunStarted.
 */
#include "play/player_session.h"

#include <algorithm>
#include <utility>

#include "play/level_info.h"

namespace zeph {

PlayerSession::PlayerSession(std::optional<std::string> runs_store, std::optional<Course> course)
    : store_(std::move(runs_store)) {
    if (course) cursor_.emplace(std::move(*course));
}

void PlayerSession::SetCourse(Course course) { cursor_.emplace(std::move(course)); }

void PlayerSession::LevelAttached(const std::string& path, const Scene& scene,
                                  const std::string& level_id,
                                  std::optional<std::size_t> position) {
    if (cursor_) cursor_->Opened(path, position);
    scene_ = scene;
    ++level_count_;
    progress_ = LevelProgressOf(path, level_id, store_, !path.empty());
    // The replay needs both scene_ and progress_ of the new level, so this follows their
    // assignment.
    ReadGhost();
    current_ = {};
    last_attempt_ = {};
    ticks_ = 0;
    running_ = false;
    kind_ = RunKind::Own;
    watch_next_.reset();
    run_hinted_ = false;
    run_assisted_ = false;
    hint_track_ = {};
    hint_marks_.clear();
    hint_shown_ = false;
    pending_hint_.reset();
}

void PlayerSession::ReadGhost() {
    best_track_ = progress_.best ? TrackOfKeyFile(scene_, progress_.best->path) : Track{};
}

bool PlayerSession::RunStarted(const Scene& scene, bool replay) {
    // A restart during a run drops the run under way: it is no attempt of its own.
    scene_ = scene;
    // An announcement by WatchNext lasts for one start: it is cleared even when the run is the
    // player's own, so it cannot name a later replay.
    kind_ = replay ? watch_next_.value_or(RunKind::Replay) : RunKind::Own;
    watch_next_.reset();
    running_ = true;
    current_ = {};
    ticks_ = 0;
    last_attempt_ = {};
    // Copied now because RunKept may put this very run into progress_ before ReportClear compares
    // against the old best.
    best_before_run_ = progress_.best_time();
    medal_before_run_ = progress_.medal;
    run_hinted_ = kind_ == RunKind::Own && hint_shown_;
    run_assisted_ = false;
    return run_hinted_;
}

void PlayerSession::TickDone(double x, double y) {
    if (!running_) return;
    const Particle& p = scene_.particle;
    // The launch point goes in before the first tick's position, so n ticks leave n + 1 points.
    if (current_.empty()) current_.points.push_back({p.launch.start_x, p.launch.start_y});
    current_.points.push_back({x, y});
    ++ticks_;
}

void PlayerSession::RunKept() {
    const std::optional<double> before = progress_.best_time();
    progress_ =
        LevelProgressOf(progress_.path, progress_.level_id, store_, !progress_.path.empty());
    // Replaying the key file is only needed when the best changed.
    if (progress_.best_time() != before) ReadGhost();
}

ClearReport PlayerSession::ReportClear(double time, bool touched_red) const {
    ClearReport report;
    report.time = time;
    report.par = progress_.par;
    report.previous_best = best_before_run_;
    report.hinted = run_hinted_;
    report.assisted = run_assisted_;
    report.run_medal = MedalOfClear(time, progress_.par, run_hinted_ || run_assisted_);
    report.medal = std::max(medal_before_run_, report.run_medal);
    report.touched_red = touched_red;
    report.watched = watching();
    // A watched run is no step of the player's through the course.
    report.has_next = InCourse() && !report.watched;
    return report;
}

bool PlayerSession::CompletesCourse(const ClearReport& report) const {
    return !report.watched && cursor_ && cursor_->AtLast();
}

void PlayerSession::RunOver() {
    if (!running_) return;
    running_ = false;
    if (kind_ == RunKind::Own) {
        last_attempt_ = std::move(current_);
        // The hint was for this run; another takes another ヒント.
        hint_shown_ = false;
        hint_track_ = {};
        hint_marks_.clear();
    }
    current_ = {};
    ticks_ = 0;
    kind_ = RunKind::Own;
    run_hinted_ = false;
    run_assisted_ = false;
    ShowPendingHint();
}

bool PlayerSession::HintFound(unsigned level_count, std::span<const KeyEvent> events) {
    // A search begun for an earlier level carries the old count, and its plan would not fit this
    // scene.
    if (level_count != level_count_) return false;
    pending_hint_.emplace(events.begin(), events.end());
    if (!running_) ShowPendingHint();
    return true;
}

void PlayerSession::ShowPendingHint() {
    if (!pending_hint_) return;
    const std::vector<KeyEvent> events = std::move(*pending_hint_);
    pending_hint_.reset();
    hint_track_ = TrackOfRun(scene_, events, MAX_TRACK_TICKS);
    hint_marks_.clear();
    // A message arrives before its tick: where the particle is after the tick before it.
    for (const KeyEvent& e : events)
        hint_marks_.push_back({hint_track_.At(e.tick - 1), e.arrow, e.down});
    // A plan whose run gives no track is not shown, so the next run is not marked as hinted and
    // keeps its full medal.
    hint_shown_ = !hint_track_.empty();
}

}  // namespace zeph
