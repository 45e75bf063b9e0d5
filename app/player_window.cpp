#include "app/player_window.h"

#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "app/extra_options.h"
#include "app/ini_profile.h"
#include "app/main_frame.h"
#include "app/player/clear_dialog.h"
#include "app/player/course_complete_dialog.h"
#include "app/player/course_strip.h"
#include "app/player/game_over_dialog.h"
#include "app/player/how_to_panel.h"
#include "app/player/level_list_dialog.h"
#include "app/translated_text.h"
#include "app/zeph_doc.h"
#include "app/zeph_view.h"
#include "model/input_file.h"
#include "model/runs_store.h"
#include "model/scene_file.h"
#include "play/level_info.h"
#include "render/image_surface.h"
#include "render/scene_renderer.h"
#include "resources/command_ids.h"
#include "resources/strings.h"

namespace zeph {

namespace {

// The profile's section of the player's window.
const QString SECTION = QStringLiteral("Player");
const QString GHOSTS_KEY = QStringLiteral("Ghosts");
const QString HOW_TO_SHOWN_KEY = QStringLiteral("HowToShown");

// Ticks a stored run is played for at most when its track is made: an hour of simulated time.
constexpr long long MAX_TRACK_TICKS = 72000;

// The level of the course whose par path the how-to page shows.
constexpr std::size_t HOW_TO_LEVEL = 3;  // 04

bool IsEditCommand(int id) {
    return id == ID_EDIT_UNDO || id == ID_EDIT_CHARGE || id == ID_EDIT_FIELD ||
           id == ID_EDIT_START || id == ID_EDIT_GOAL || id == ID_EDIT_LOCK ||
           id == ID_TOGGLE_OVERLAY;
}

std::optional<KeyScript> ReadScript(const std::string& path) {
    std::string error;
    return ReadReplayFile(path, error);
}

Track TrackOfKeyFile(const Scene& scene, const std::string& path) {
    const std::optional<KeyScript> script = ReadScript(path);
    if (!script) return {};
    return TrackOfRun(scene, script->events, script->notes.ticks.value_or(MAX_TRACK_TICKS));
}

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The level list's and the course-complete page's rows.
std::vector<LevelRow> RowsOf(const CourseProgress& course) {
    std::vector<LevelRow> rows;
    for (const LevelProgress& level : course.levels) {
        rows.push_back({Text(level.title.number), Text(level.title.title), level.par,
                        level.best_time(), level.medal});
    }
    return rows;
}

// The field of a level with a track drawn over it, as the how-to page shows it.
QImage PictureOf(const std::string& level_path, const std::string& keys_path) {
    const OpenResult opened = ReadLevelFile(level_path);
    if (!opened.level) return {};
    auto world = MakeWorld();
    ApplyLoadedLevel(*world, *opened.level);
    ImageSurface surface;
    OnDraw(*world, surface);
    QImage image = surface.Image().copy();
    const Track track = TrackOfKeyFile(world->scene, keys_path);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF, 0x8C, 0x00), 3));
    for (std::size_t i = 1; i < track.points.size(); ++i) {
        const TrackPoint& a = track.points[i - 1];
        const TrackPoint& b = track.points[i];
        painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    }
    return image;
}

}  // namespace

CPlayerWindow::CPlayerWindow(World& world, CMainFrame& frame, CZephView& view, PlayerHost host)
    : world_(world), frame_(frame), view_(view), host_(std::move(host)), layer_(world) {
    const IniProfile profile = IniProfile::Read(host_.profile);
    ghosts_ = profile.Value(SECTION, GHOSTS_KEY).value_or(QStringLiteral("1")) != "0";
    how_to_shown_ = profile.Value(SECTION, HOW_TO_SHOWN_KEY).value_or(QString()) == "1";
    layer_.SetGhosts(ghosts_);

    frame_.AddPlayerMenus();
    strip_ = new CourseStrip(&frame_);
    frame_.AddStripWidget(strip_);
    view_.SetLayer(&layer_);
    view_.SetFitToView(true);
    view_.on_tick_drawn = [this](const TickResult& result) { TickDrawn(result); };
    view_.show_run_end_box = [this](const RunEnd& end) { ShowRunEndBox(end); };
}

CPlayerWindow::~CPlayerWindow() {
    view_.show_run_end_box = nullptr;
    view_.on_tick_drawn = nullptr;
    view_.SetLayer(nullptr);
}

bool CPlayerWindow::InCourse() const { return host_.course_position().has_value(); }

void CPlayerWindow::LevelAttached(const QString& path) {
    level_path_ = path;
    const std::string local = path.isEmpty() ? std::string() : LocalPath(path);
    progress_ = LevelProgressOf(local, LevelId(world_.scene), host_.runs_store, InCourse());
    ReadGhost();
    current_ = {};
    last_attempt_ = {};
    ticks_ = 0;
    layer_.SetTick(0);
    layer_.SetLastAttempt(nullptr);
    RefreshStrip();
    view_.ShowLayerChanges();
}

void CPlayerWindow::ReadGhost() {
    best_track_ = progress_.best ? TrackOfKeyFile(world_.scene, progress_.best->path) : Track{};
    layer_.SetBestTrack(best_track_.empty() ? nullptr : &best_track_);
}

void CPlayerWindow::RunStarting() {
    watching_ = view_.session().replaying();
    current_ = {};
    ticks_ = 0;
    layer_.SetTick(0);
    last_attempt_ = {};
    layer_.SetLastAttempt(nullptr);
}

void CPlayerWindow::TickDrawn(const TickResult& /*result*/) {
    const Particle& p = world_.scene.particle;
    if (current_.empty()) current_.points.push_back({p.launch.start_x, p.launch.start_y});
    current_.points.push_back({p.x, p.y});
    ++ticks_;
    layer_.SetTick(ticks_);
}

void CPlayerWindow::RunStopped() { RunEnded(); }

void CPlayerWindow::RunEnded() {
    last_attempt_ = current_;
    layer_.SetLastAttempt(last_attempt_.empty() ? nullptr : &last_attempt_);
    view_.ShowLayerChanges();
}

void CPlayerWindow::RunKept() {
    const std::optional<double> before = progress_.best_time();
    progress_ = LevelProgressOf(progress_.path, progress_.level_id, host_.runs_store,
                                progress_.par.has_value());
    if (progress_.best_time() != before) ReadGhost();
    RefreshStrip();
    view_.ShowLayerChanges();
}

void CPlayerWindow::ShowRunEndBox(const RunEnd& end) {
    // A clear that Game Over follows in the same tick is a clear: its dialog says both.
    if (end.kind == RunEnd::GameOver && end.outcome.cleared()) return;
    const bool watched = watching_;
    bool again = false;
    bool next = false;
    if (end.kind == RunEnd::Clear) {
        ClearReport report;
        // Times as the runs store keeps them, so that equal times compare equal.
        const double time = StoredTime(end.elapsed);
        report.time = time;
        report.par = progress_.par;
        report.previous_best = progress_.best_time();
        const std::optional<double> before = progress_.best_time();
        report.medal = MedalOf(before ? std::min(*before, time) : time, progress_.par);
        report.touched_red = end.outcome.touched_charge;
        report.has_next = InCourse();
        report.watched = watched;
        ClearDialog dialog(report, &frame_);
        dialog.exec();
        again = dialog.choice() == ClearDialog::Choice::Again;
        next = dialog.choice() == ClearDialog::Choice::Next && report.has_next;
    } else {
        GameOverDialog dialog(
            end.outcome.touched_charge ? GameOverReason::TouchedCharge : GameOverReason::LeftField,
            &frame_);
        dialog.exec();
        again = dialog.choice() == GameOverDialog::Choice::Again;
    }
    RunEnded();
    // From the event loop: the tick that ended the run, and the keeping of the run, come first.
    if (again) {
        QTimer::singleShot(0, this, [this] {
            if (host_.command) host_.command(ID_GAME_START);
        });
    } else if (next) {
        QTimer::singleShot(0, this, [this] { AfterClear(); });
    }
}

void CPlayerWindow::AfterClear() {
    const Course* course = host_.course();
    const std::optional<std::size_t> at = host_.course_position();
    if (course == nullptr || !at) return;
    if (*at + 1 == course->levels.size()) {
        const CourseProgress all = ReadCourseProgress(*course, host_.runs_store);
        CourseCompleteDialog dialog(RowsOf(all), all.SumOfBests(), &frame_);
        dialog.exec();
    }
    if (host_.advance_course) host_.advance_course();
}

void CPlayerWindow::RefreshStrip() {
    StripContent content;
    const Course* course = host_.course();
    if (const std::optional<std::size_t> at = host_.course_position(); at && course != nullptr) {
        content.position = Text(PositionText(*at, course->levels.size()));
    }
    const LevelTitle& title = progress_.title;
    content.title = Text(title.number.empty() ? title.title : title.number + " " + title.title);
    if (level_path_.isEmpty()) content.title = TranslatedText(STRING_TEXT_CONTEXT, UNTITLED_TITLE);
    content.par = progress_.par;
    content.best = progress_.best_time();
    content.medal = progress_.medal;
    strip_->SetContent(content);
}

void CPlayerWindow::SaveSettings() const {
    IniProfile profile = IniProfile::Read(host_.profile);
    profile.SetSection(
        SECTION, {{GHOSTS_KEY, ghosts_ ? QStringLiteral("1") : QStringLiteral("0")},
                  {HOW_TO_SHOWN_KEY, how_to_shown_ ? QStringLiteral("1") : QStringLiteral("0")}});
    profile.Write(host_.profile);
}

void CPlayerWindow::ShowHowToOnFirstStart() {
    if (how_to_shown_) return;
    how_to_shown_ = true;
    SaveSettings();
    ShowHowTo();
}

void CPlayerWindow::ShowHowTo() {
    if (!how_to_) {
        how_to_ = new HowToPanel(&frame_);
        const Course* course = host_.course();
        if (course != nullptr && course->levels.size() > HOW_TO_LEVEL) {
            const std::string& level = course->levels[HOW_TO_LEVEL];
            how_to_->SetPicture(PictureOf(level, ParSolutionPath(level)));
        }
        // Placed once: where the player moves it, it stays.
        how_to_->adjustSize();
        if (const QScreen* screen = frame_.screen()) {
            how_to_->move(HowToPlace(frame_.frameGeometry(), view_.mapToGlobal(QPoint(0, 0)).y(),
                                     how_to_->frameGeometry().size(), screen->availableGeometry()));
        }
    }
    // Shown without taking the keys from the field.
    how_to_->setAttribute(Qt::WA_ShowWithoutActivating);
    how_to_->show();
    how_to_->raise();
}

void CPlayerWindow::LanguageChanged() {
    RefreshStrip();
    if (!how_to_) return;
    const bool shown = how_to_->isVisible();
    const QPoint at = how_to_->pos();
    delete how_to_;
    how_to_ = nullptr;
    if (!shown) return;
    ShowHowTo();
    how_to_->move(at);
}

std::optional<CommandState> CPlayerWindow::QueryCommand(int id) const {
    const bool idle = !world_.run.flags.running;
    const Course* course = host_.course();
    switch (id) {
        case ID_COURSE_LIST:
        case ID_COURSE_NEXT:
        case ID_COURSE_PREVIOUS:
            return CommandState{idle && course != nullptr, std::nullopt};
        case ID_COURSE_WATCH_PAR:
            return CommandState{idle && progress_.par.has_value(), std::nullopt};
        case ID_COURSE_WATCH_BEST:
            return CommandState{idle && progress_.best.has_value(), std::nullopt};
        case ID_COURSE_GHOSTS:
            return CommandState{true, ghosts_ ? 1 : 0};
        case ID_HELP_HOW_TO_PLAY:
        case ID_HELP_LANGUAGE:
            return CommandState{true, std::nullopt};
        default:
            break;
    }
    if (IsEditCommand(id)) {
        std::optional<CommandState> state = QueryEditCommand(world_, id);
        if (state) state->enabled = false;
        return state;
    }
    return std::nullopt;
}

bool CPlayerWindow::OnCommand(int id) {
    const std::optional<CommandState> state = QueryCommand(id);
    if (!state) return false;
    if (!state->enabled) return true;
    switch (id) {
        case ID_COURSE_LIST:
            OnCourseList();
            return true;
        case ID_COURSE_NEXT:
            OnNextLevel(1);
            return true;
        case ID_COURSE_PREVIOUS:
            OnNextLevel(-1);
            return true;
        case ID_COURSE_WATCH_PAR:
            Watch(ParSolutionPath(progress_.path));
            return true;
        case ID_COURSE_WATCH_BEST:
            Watch(progress_.best->path);
            return true;
        case ID_COURSE_GHOSTS:
            ghosts_ = !ghosts_;
            layer_.SetGhosts(ghosts_);
            view_.ShowLayerChanges();
            SaveSettings();
            return true;
        case ID_HELP_HOW_TO_PLAY:
            ShowHowTo();
            return true;
        case ID_HELP_LANGUAGE:
            if (host_.switch_language) host_.switch_language();
            return true;
        default:
            return false;  // an edit command: greyed, never carried out
    }
}

void CPlayerWindow::OnCourseList() {
    const Course* course = host_.course();
    if (course == nullptr) return;
    const std::optional<std::size_t> at = host_.course_position();
    LevelListDialog dialog(RowsOf(ReadCourseProgress(*course, host_.runs_store)),
                           at ? static_cast<int>(*at) : -1, &frame_);
    dialog.exec();
    if (const std::optional<int> chosen = dialog.chosen()) {
        host_.open_course_level(static_cast<std::size_t>(*chosen));
    }
}

void CPlayerWindow::OnNextLevel(int step) {
    const Course* course = host_.course();
    if (course == nullptr || course->levels.empty()) return;
    const std::size_t size = course->levels.size();
    const std::optional<std::size_t> at = host_.course_position();
    // From a level outside the course, 次のレベル opens the first and 前のレベル the last.
    std::size_t target = 0;
    if (at) {
        target = (*at + (step > 0 ? 1 : size - 1)) % size;
    } else if (step < 0) {
        target = size - 1;
    }
    host_.open_course_level(target);
}

void CPlayerWindow::Watch(const std::string& key_file) {
    std::optional<KeyScript> script = ReadScript(key_file);
    if (!script) return;
    view_.session().SetReplay(std::move(*script), true);
    if (host_.command) host_.command(ID_GAME_START);
}

}  // namespace zeph
