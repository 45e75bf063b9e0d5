/*
 * Runs the window while a level is played rather than edited: it answers the player's menu
 * commands and keeps the strip, the painted layer and the dialogs in step with the run. Attaching
 * a level loads its progress and ghost, after which the view's callbacks carry each tick and the
 * run's end here, and the results go to the layer as tracks, pictures and coast points. Field
 * pictures and hint searches are made on worker threads from copies of the scene and come back as
 * queued calls, which are dropped when their generation number is out of date. Layer setters are
 * followed by ShowLayerChanges, sometimes in the caller, so that the view repaints what changed.
 */
#include "app/player_window.h"

#include <QCoreApplication>
#include <QEvent>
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
#include "solve/search.h"
#include "solve/simplify.h"

namespace zeph {

namespace {

// The profile's section of the player's window.
const QString SECTION = QStringLiteral("Player");
const QString GHOSTS_KEY = QStringLiteral("Ghosts");
const QString HOW_TO_SHOWN_KEY = QStringLiteral("HowToShown");
const QString COAST_KEY = QStringLiteral("Coast");

// The pictures of the forces, indexed by FieldView: their commands, profile keys and whether they
// are on at a first start.
struct FieldViewItem {
    int command;
    const char* key;
    bool on_at_first;
};
constexpr FieldViewItem FIELD_VIEW_ITEMS[] = {
    {ID_VIEW_FIELD_ARROWS, "FieldArrows", false},    // FieldView::Arrows
    {ID_VIEW_POTENTIAL_MAP, "PotentialMap", false},  // FieldView::Potential
    {ID_VIEW_REGION_TURNS, "RegionTurns", true},     // FieldView::Turns
};

// The pictures of the forces from the bottom up: the map under the arrows, the regions' turns on
// top, where their outlines stay visible.
constexpr FieldView VIEW_ORDER[] = {FieldView::Potential, FieldView::Arrows, FieldView::Turns};

std::size_t IndexOf(FieldView view) { return static_cast<std::size_t>(view); }

// The picture a command of 表示 switches; nullopt for any other command.
std::optional<std::size_t> FieldViewIndexOf(int command) {
    for (std::size_t i = 0; i < std::size(FIELD_VIEW_ITEMS); ++i) {
        // The row found also serves as the index into views_, while UpdateFieldViews indexes by
        // the enum's value, so a picture added here must take the same place in both.
        if (FIELD_VIEW_ITEMS[i].command == command) return i;
    }
    return std::nullopt;
}

// The strip's notes of a hint's search, translated when shown.
constexpr const char* NOTE_CONTEXT = "zeph::CPlayerWindow";
constexpr const char* SEARCHING_HINT =
    QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "ヒントを探しています…");
constexpr const char* NO_HINT_FOUND =
    QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "ヒントは見つかりませんでした");

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

bool FlagOf(const IniProfile& profile, const QString& key, bool by_default) {
    // A missing key takes the default, and any stored text other than "0" counts as on.
    return profile.Value(SECTION, key).value_or(Flag(by_default)) != "0";
}

// Ticks a stored run is played for at most when its track is made: an hour of simulated time.
constexpr long long MAX_TRACK_TICKS = 72000;

// The level of the course whose par path the how-to page shows.
constexpr std::size_t HOW_TO_LEVEL = 3;  // 04

bool IsEditCommand(int id) {
    // QueryCommand greys these while the player's window is in charge, and OnCommand swallows
    // them. An edit command left out of this list would get no answer here and pass to whoever
    // asks next.
    return id == ID_EDIT_UNDO || id == ID_EDIT_CHARGE || id == ID_EDIT_FIELD ||
           id == ID_EDIT_START || id == ID_EDIT_GOAL || id == ID_EDIT_LOCK ||
           id == ID_TOGGLE_OVERLAY;
}

std::optional<KeyScript> ReadScript(const std::string& path) {
    std::string error;
    // The error text is dropped: callers learn just that there is no script, and go on without a
    // track, a plan or a replay.
    return ReadReplayFile(path, error);
}

Track TrackOfKeyFile(const Scene& scene, const std::string& path) {
    const std::optional<KeyScript> script = ReadScript(path);
    // An unreadable file gives an empty track, which callers test with empty() before handing its
    // address to the layer.
    if (!script) return {};
    // A file that notes its own length is played for that many ticks. Without the note the limit
    // of 72000 applies, an hour at 20 ticks a second.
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
    // A null image stands for a level that could not be read. If just the key file is unreadable,
    // the field is still returned, without a line over it.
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
    // Each segment joins a point to the one before it, so the loop starts at 1, and a track of no
    // points or one point draws nothing.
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
    ghosts_ = FlagOf(profile, GHOSTS_KEY, true);
    // Unlike the other flags, this one is on for "1" alone, so a missing or odd value shows the
    // page again.
    how_to_shown_ = profile.Value(SECTION, HOW_TO_SHOWN_KEY).value_or(QString()) == "1";
    for (std::size_t i = 0; i < std::size(FIELD_VIEW_ITEMS); ++i) {
        const FieldViewItem& item = FIELD_VIEW_ITEMS[i];
        views_[i] = FlagOf(profile, QString::fromLatin1(item.key), item.on_at_first);
    }
    coast_on_ = FlagOf(profile, COAST_KEY, false);
    layer_.SetGhosts(ghosts_);
    // One thread per pool makes tasks of a kind run one after another. Pictures and hints have
    // separate pools, so a long search does not hold up the pictures.
    workers_.setMaxThreadCount(1);
    hint_worker_.setMaxThreadCount(1);

    frame_.AddPlayerMenus();
    strip_ = new CourseStrip(&frame_);
    frame_.AddStripWidget(strip_);
    view_.SetLayer(&layer_);
    view_.SetFitToView(true);
    // These callbacks and the layer's address point into this object, so the destructor has to
    // take them back from the view.
    view_.on_tick_drawn = [this](const TickResult& result) { TickDrawn(result); };
    view_.show_run_end_box = [this](const RunEnd& end) { ShowRunEndBox(end); };
}

CPlayerWindow::~CPlayerWindow() {
    // A picture being made posts to this window: it must be done before the window goes.
    workers_.clear();
    // Queued picture tasks are dropped above, but one already running cannot be stopped and is
    // waited for. A hint search is likewise waited for, because its task ends by posting to this
    // object.
    workers_.waitForDone();
    hint_worker_.waitForDone();
    view_.show_run_end_box = nullptr;
    view_.on_tick_drawn = nullptr;
    view_.SetLayer(nullptr);
}

bool CPlayerWindow::InCourse() const { return host_.course_position().has_value(); }

void CPlayerWindow::LevelAttached(const QString& path) {
    level_path_ = path;
    const std::string local = path.isEmpty() ? std::string() : LocalPath(path);
    // The scene must already be the new level's, since the level's id is taken from it here and
    // the ghost is replayed in it just below. ReadGhost also needs progress_ filled first.
    progress_ = LevelProgressOf(local, LevelId(world_.scene), host_.runs_store, InCourse());
    ReadGhost();
    current_ = {};
    last_attempt_ = {};
    ticks_ = 0;
    layer_.SetTick(0);
    layer_.SetLastAttempt(nullptr);
    // Another level: the pictures of the last one are not shown again, nor those on their way.
    ++generation_;
    ClearHint();
    // A search still running for the last level will return early in HintSearched without touching
    // this flag, so it is reset here. Otherwise ヒント would stay greyed for good. A new search
    // simply queues behind the old one.
    searching_hint_ = false;
    strip_note_ = nullptr;
    ForgetFieldPictures();
    UpdateCoast();
    RefreshStrip();
    view_.ShowLayerChanges();
}

bool CPlayerWindow::view_on(int command) const {
    if (const std::optional<std::size_t> i = FieldViewIndexOf(command)) return views_[*i];
    // The coast has no picture of its own in views_, so its flag is tested apart. Any other
    // command reads as off.
    return command == ID_VIEW_COAST && coast_on_;
}

void CPlayerWindow::ForgetFieldPictures() {
    // Neither the pictures made nor those on their way are shown again.
    ++pictures_generation_;
    pictures_ = {};
    asked_ = {};
    // UpdateFieldViews skips the layer when the list of shown views is unchanged. Emptying the
    // list makes new pictures of the same views reach the layer.
    shown_.clear();
    layer_.SetFieldViews({});
    UpdateFieldViews();
}

// Called again whenever a switch flips or pictures arrive. It asks for what is switched on but not
// yet made, and shows what is ready. With the potential map ready and the arrows still being made,
// the map is shown alone, and the arrows join it, above, on the later call from FieldPicturesMade.
void CPlayerWindow::UpdateFieldViews() {
    std::vector<FieldView> missing;
    std::vector<FieldView> shown;
    std::vector<QImage> pictures;
    for (const FieldView view : VIEW_ORDER) {
        const std::size_t i = IndexOf(view);
        // A picture switched off stays in pictures_, so switching it on again costs no drawing.
        if (!views_[i]) continue;
        if (!pictures_[i].isNull()) {
            shown.push_back(view);
            pictures.push_back(pictures_[i]);
        } else if (!asked_[i]) {
            // Marked before the task starts, so that calls made while it runs do not ask for the
            // same picture twice. The mark stays until ForgetFieldPictures.
            asked_[i] = true;
            missing.push_back(view);
        }
    }
    if (!missing.empty()) {
        // The pictures take tens of milliseconds each: a run goes on without them meanwhile.
        workers_.start([this, scene = world_.scene, generation = pictures_generation_, missing] {
            std::vector<std::pair<FieldView, QImage>> made;
            for (const FieldView view : missing)
                made.emplace_back(view, FieldViewImage(scene, view));
            // The queued call runs on this object's thread, so pictures_ and the layer are touched
            // there alone and need no lock.
            QMetaObject::invokeMethod(
                this,
                [this, generation, made = std::move(made)]() mutable {
                    FieldPicturesMade(generation, std::move(made));
                },
                Qt::QueuedConnection);
        });
    }
    // Compares which views are shown, not their pixels, which is enough because a picture is
    // replaced only after shown_ has been emptied.
    if (shown == shown_) return;
    shown_ = std::move(shown);
    layer_.SetFieldViews(std::move(pictures));
    view_.ShowLayerChanges();
}

void CPlayerWindow::FieldPicturesMade(unsigned generation,
                                      std::vector<std::pair<FieldView, QImage>> made) {
    // A level or language change since the request has raised the number, and these pictures show
    // the old scene or the old words.
    if (generation != pictures_generation_) return;
    for (auto& [view, picture] : made) pictures_[IndexOf(view)] = std::move(picture);
    UpdateFieldViews();
}

void CPlayerWindow::FinishFieldPictures() {
    workers_.waitForDone();
    // Waiting alone is not enough: the worker's result is still a posted event. Delivering it here
    // means the pictures are in place on return, without the event loop running.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CPlayerWindow::FinishHintSearch() {
    hint_worker_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CPlayerWindow::OnHint() {
    // A course level has its forgiving plan beside it; any other level is searched.
    if (InCourse()) {
        // A course level whose plan cannot be read falls through to the search, like a level
        // outside the course.
        if (const std::optional<KeyScript> plan = ReadScript(ForgivingPlanPath(progress_.path))) {
            ShowHint(plan->events);
            return;
        }
    }
    if (searching_hint_) return;
    // Set before the task starts, and QueryCommand reads it to grey ヒント, so one level has at most
    // one search under way.
    searching_hint_ = true;
    strip_note_ = SEARCHING_HINT;
    RefreshStrip();
    SolveOptions options;
    options.budget_seconds = hint_budget_;
    options.jobs = 1;
    hint_worker_.start([this, scene = world_.scene, generation = generation_, options] {
        const SolveResult result = Solve(scene, options);
        std::optional<std::vector<KeyEvent>> events;
        // Simplified, as zeph-cli writes plans: a few key changes a player can follow.
        if (result.plan) {
            // The shortened plan is checked against the same tick limit the search had, in the
            // worker's copy of the scene.
            events =
                SimplifyPlan(*result.plan, ClearsWithin(scene, *result.plan, options.max_ticks))
                    .events;
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, events = std::move(events)]() mutable {
                HintSearched(generation, std::move(events));
            },
            Qt::QueuedConnection);
    });
}

void CPlayerWindow::HintSearched(unsigned generation, std::optional<std::vector<KeyEvent>> events) {
    // This is generation_, raised by a new level alone. A language change raises
    // pictures_generation_ instead, so it does not throw away a running search.
    if (generation != generation_) return;
    searching_hint_ = false;
    if (events) {
        strip_note_ = nullptr;
        ShowHint(*events);
    } else {
        strip_note_ = NO_HINT_FOUND;
    }
    RefreshStrip();
}

void CPlayerWindow::ShowHint(std::span<const KeyEvent> events) {
    // Played in full from the plan's key events, so the path shown is the one the simulation
    // gives, and the marks can be looked up in it by tick.
    hint_track_ = TrackOfRun(world_.scene, events, MAX_TRACK_TICKS);
    std::vector<PlayerLayer::HintMark> marks;
    // A message arrives before its tick: where the particle is after the tick before it.
    for (const KeyEvent& e : events) marks.push_back({hint_track_.At(e.tick - 1), e.arrow, e.down});
    layer_.SetHint(hint_track_.empty() ? nullptr : &hint_track_, std::move(marks));
    // RunStarting reads this mark into hinted_run_, which then goes into the medal and the report
    // of a clear.
    view_.session().MarkNextRunHinted();
    view_.ShowLayerChanges();
}

void CPlayerWindow::ClearHint() {
    // Callers repaint: this only takes the track from the layer, which holds its address.
    if (hint_track_.empty()) return;
    hint_track_ = {};
    layer_.SetHint(nullptr, {});
}

void CPlayerWindow::UpdateCoast() {
    // Switched off, the coast is not computed at all, which matters because TickDrawn comes here
    // on each tick.
    if (!coast_on_) {
        layer_.SetCoast({}, CoastEnd::Going);
        return;
    }
    coast_.Follow(world_.scene, world_.run);
    layer_.SetCoast(coast_.points(), coast_.end());
}

void CPlayerWindow::ReadGhost() {
    best_track_ = progress_.best ? TrackOfKeyFile(world_.scene, progress_.best->path) : Track{};
    // The layer keeps a pointer to best_track_, so it is told again after each refill, and gets
    // nullptr for an empty track.
    layer_.SetBestTrack(best_track_.empty() ? nullptr : &best_track_);
}

void CPlayerWindow::RunStarting() {
    watching_ = view_.session().replaying();
    // A replay is never counted as hinted, even if the next run was marked so. The value is kept
    // for the whole run because ShowRunEndBox needs it at the end.
    hinted_run_ = !watching_ && view_.session().next_run_hinted();
    current_ = {};
    ticks_ = 0;
    layer_.SetTick(0);
    last_attempt_ = {};
    layer_.SetLastAttempt(nullptr);
}

void CPlayerWindow::TickDrawn(const TickResult& /*result*/) {
    const Particle& p = world_.scene.particle;
    // The launch point goes in ahead of the first tick's position, so index n holds the place
    // after tick n: three ticks leave four points. The ghost and the hint marks look tracks up by
    // tick in the same way.
    if (current_.empty()) current_.points.push_back({p.launch.start_x, p.launch.start_y});
    current_.points.push_back({p.x, p.y});
    ++ticks_;
    layer_.SetTick(ticks_);
    UpdateCoast();
}

void CPlayerWindow::RunStopped() { RunEnded(); }

void CPlayerWindow::RunEnded() {
    // current_ is copied, not moved, and stays until the next start, so a second call for the same
    // run gives the same result.
    last_attempt_ = current_;
    layer_.SetLastAttempt(last_attempt_.empty() ? nullptr : &last_attempt_);
    // The hint was for this run; another takes another ヒント.
    if (!watching_) ClearHint();
    UpdateCoast();  // from the start again
    view_.ShowLayerChanges();
}

void CPlayerWindow::RunKept() {
    const std::optional<double> before = progress_.best_time();
    progress_ = LevelProgressOf(progress_.path, progress_.level_id, host_.runs_store,
                                progress_.par.has_value());
    // The best run is replayed only when its time has changed. A first clear counts as a change,
    // since no time compares unequal to any time.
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
        // Taken from progress_ as LevelAttached or RunKept last read it, so it is the best known
        // before this run's result is read back.
        report.previous_best = progress_.best_time();
        // The medal reported is the better of the one already held and this run's, so a slower
        // clear does not show a lower one.
        report.medal = std::max(progress_.medal, MedalOfClear(time, progress_.par, hinted_run_));
        report.hinted = hinted_run_;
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
    // Called once the dialog has closed, so the hint's path stays on the field behind it.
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
    // After the last level, position 9 of 10 for instance, the complete page comes first. The
    // course is then still advanced, and the host decides where that leads.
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
    // The position needs both a course and a place in it. Otherwise it stays empty, as for a level
    // opened from elsewhere.
    if (const std::optional<std::size_t> at = host_.course_position(); at && course != nullptr) {
        content.position = Text(PositionText(*at, course->levels.size()));
    }
    const LevelTitle& title = progress_.title;
    content.title = Text(title.number.empty() ? title.title : title.number + " " + title.title);
    // A level without a file has no name to show, so this overrides whatever title the progress
    // gave.
    if (level_path_.isEmpty()) content.title = TranslatedText(STRING_TEXT_CONTEXT, UNTITLED_TITLE);
    content.par = progress_.par;
    content.best = progress_.best_time();
    content.medal = progress_.medal;
    if (strip_note_ != nullptr)
        content.note = QCoreApplication::translate(NOTE_CONTEXT, strip_note_);
    strip_->SetContent(content);
}

void CPlayerWindow::SaveSettings() const {
    // The file is read again first, so that what other sections hold is written back with this
    // one. The section is set as a whole, and so lists each of its keys whichever setting changed.
    IniProfile profile = IniProfile::Read(host_.profile);
    std::vector<std::pair<QString, QString>> entries = {{GHOSTS_KEY, Flag(ghosts_)},
                                                        {HOW_TO_SHOWN_KEY, Flag(how_to_shown_)}};
    for (std::size_t i = 0; i < std::size(FIELD_VIEW_ITEMS); ++i) {
        entries.emplace_back(QString::fromLatin1(FIELD_VIEW_ITEMS[i].key), Flag(views_[i]));
    }
    entries.emplace_back(COAST_KEY, Flag(coast_on_));
    profile.SetSection(SECTION, entries);
    profile.Write(host_.profile);
}

void CPlayerWindow::ShowHowToOnFirstStart() {
    if (how_to_shown_) return;
    // Recorded and saved before the page appears, so it is not forced on the player again however
    // this session ends.
    how_to_shown_ = true;
    SaveSettings();
    ShowHowTo();
}

void CPlayerWindow::ShowHowTo() {
    if (!how_to_) {
        how_to_ = new HowToPanel(&frame_);
        const Course* course = host_.course();
        // Index 3 exists only in a course of at least four levels. With a shorter one, or none,
        // the page appears without a picture.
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
    ForgetFieldPictures();  // the arrows' legend is in words
    if (!how_to_) return;
    const bool shown = how_to_->isVisible();
    const QPoint at = how_to_->pos();
    // The panel is rebuilt rather than retranslated. If it was hidden, building waits until it is
    // next asked for.
    delete how_to_;
    how_to_ = nullptr;
    if (!shown) return;
    ShowHowTo();
    // ShowHowTo has just given the new panel its first place, so the old position is restored
    // after it.
    how_to_->move(at);
}

// Gives nullopt for commands this window does not handle, which OnCommand turns into false. The
// list, next, previous, watch and hint commands need the run stopped, while the view switches work
// during one.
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
        case ID_COURSE_HINT:
            return CommandState{idle && !searching_hint_, std::nullopt};
        case ID_HELP_HOW_TO_PLAY:
        case ID_HELP_LANGUAGE:
            return CommandState{true, std::nullopt};
        case ID_VIEW_FIELD_ARROWS:
        case ID_VIEW_POTENTIAL_MAP:
        case ID_VIEW_REGION_TURNS:
        case ID_VIEW_COAST:
            return CommandState{true, view_on(id) ? 1 : 0};
        default:
            break;
    }
    if (IsEditCommand(id)) {
        std::optional<CommandState> state = QueryEditCommand(world_, id);
        // Just the enabling is overridden, so a check mark the edit state carries still shows.
        if (state) state->enabled = false;
        return state;
    }
    return std::nullopt;
}

bool CPlayerWindow::OnCommand(int id) {
    const std::optional<CommandState> state = QueryCommand(id);
    if (!state) return false;
    // A greyed command counts as handled, so it does not go on to another handler that might carry
    // it out.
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
            // best holds a value here, because QueryCommand enables this command only when it
            // does.
            Watch(progress_.best->path);
            return true;
        case ID_COURSE_HINT:
            OnHint();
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
        case ID_VIEW_FIELD_ARROWS:
        case ID_VIEW_POTENTIAL_MAP:
        case ID_VIEW_REGION_TURNS: {
            const std::size_t i = *FieldViewIndexOf(id);
            views_[i] = !views_[i];
            UpdateFieldViews();
            SaveSettings();
            return true;
        }
        case ID_VIEW_COAST:
            coast_on_ = !coast_on_;
            UpdateCoast();
            view_.ShowLayerChanges();
            SaveSettings();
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
        // Adding size - 1 steps back without going below zero in unsigned arithmetic. With 10
        // levels, position 0 goes back to (0 + 9) % 10 = 9, and position 9 goes on to (9 + 1) % 10
        // = 0.
        target = (*at + (step > 0 ? 1 : size - 1)) % size;
    } else if (step < 0) {
        target = size - 1;
    }
    host_.open_course_level(target);
}

void CPlayerWindow::Watch(const std::string& key_file) {
    std::optional<KeyScript> script = ReadScript(key_file);
    if (!script) return;
    // The replay is set before the start command, since RunStarting asks the session whether it is
    // replaying and so learns that the run is watched.
    view_.session().SetReplay(std::move(*script), true);
    if (host_.command) host_.command(ID_GAME_START);
}

}  // namespace zeph
