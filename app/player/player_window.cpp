/*
 * Ties the classic frame and view to what a player needs: courses, replays, hints, result dialogs
 * and pictures of the forces. Commands come in through QueryCommand and OnCommand, run keys
 * through OnRunKey; they change a setting or session_, and the result is pushed to the layer over
 * the field, the strip and the menus. As a run proceeds, the view's session calls back here, and
 * session_ hears of the event before tracks, hint and strip text are read from it again. Work that
 * needs a visible field waits for the first paint. Restarting a run or opening a course's level
 * goes through the event loop, so that the tick that ended a run has returned first.
 */
#include "app/player/player_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <iostream>
#include <utility>

#include "app/classic/ini_profile.h"
#include "app/classic/main_frame.h"
#include "app/classic/message_box.h"
#include "app/classic/translated_text.h"
#include "app/classic/zeph_view.h"
#include "app/player/widgets/clear_dialog.h"
#include "app/player/widgets/course_complete_dialog.h"
#include "app/player/widgets/course_strip.h"
#include "app/player/widgets/dialog_parts.h"
#include "app/player/widgets/game_over_dialog.h"
#include "app/player/widgets/how_to_panel.h"
#include "app/player/widgets/level_list_dialog.h"
#include "app/player/widgets/note_panel.h"
#include "model/runs_store.h"
#include "model/scene_file.h"
#include "play/level_info.h"
#include "render/image_surface.h"
#include "render/scene_renderer.h"
#include "resources/command_ids.h"
#include "resources/player_menus.h"
#include "resources/strings.h"

namespace zeph {

namespace {

// The profile's section of the player's window.
const QString SECTION = QStringLiteral("Player");
// Names stored in players' profiles: the constructor reads them and SaveSettings writes them as
// "1" or "0". A renamed key is simply not found, and the setting falls back to its default.
const QString GHOSTS_KEY = QStringLiteral("Ghosts");
const QString HOW_TO_SHOWN_KEY = QStringLiteral("HowToShown");
const QString COAST_KEY = QStringLiteral("Coast");
const QString FORCE_KEY = QStringLiteral("ParticleForce");

// The pictures of the forces, indexed by FieldView: their commands, profile keys and whether they
// are on at a first start.
struct FieldViewItem {
    int command;
    const char* key;
    // Counts only while the key is missing from the profile. SaveSettings writes the whole table,
    // so after the first save the stored flag decides.
    bool on_at_first;
};
// views_ shares this index, so the rows must stay in the order of the enumerators; a swapped pair
// would make one menu item switch the other's picture.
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
        if (FIELD_VIEW_ITEMS[i].command == command) return i;
    }
    // view_on relies on this to tell the three pictures apart from the coast and force items,
    // which have flags of their own.
    return std::nullopt;
}

// The strip's notes of a hint's search, translated when shown.
constexpr const char* NOTE_CONTEXT = "zeph::CPlayerWindow";
// The macro only marks the text for the translation tools. strip_note_ keeps the pointer and
// RefreshStrip looks it up each time, so a note on show follows a language switch. The context in
// the macro must equal NOTE_CONTEXT, or the lookup finds no translation.
constexpr const char* SEARCHING_HINT =
    QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "ヒントを探しています…");
constexpr const char* NO_HINT_FOUND =
    QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "ヒントは見つかりませんでした");

// The run's menu items and strip words, translated when shown.
constexpr const char* PAUSE_ITEM = QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "一時停止(&U)\tP");
// What follows the tab is only displayed, in the menu's shortcut column; it binds no key. The key
// presses themselves arrive through run_keys_.
constexpr const char* STEP_ITEM = QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "1コマ進める(&T)\t.");
constexpr const char* SPEED_MENU = QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "速度(&S)");
// One row serves the menu item, the key and the strip's note of a speed, so the three cannot
// disagree.
struct SpeedItem {
    // The divisor of the speed: 4 belongs to ×1/4. UpdateRunMenu and RunNote compare it with the
    // session's slowdown.
    int slowdown;
    const char* item;
    const char* note;  // nullptr at full speed
    // A click on the item sends this key to OnRunKey, the same way a key press goes.
    RunKey key;
};
// speed_actions_ is filled by the index in this table, so a new row needs a slot there as well.
constexpr SpeedItem SPEED_ITEMS[] = {
    {1, QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "×1\t1"), nullptr, RunKey::FullSpeed},
    {2, QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "×1/2\t2"),
     QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "×1/2"), RunKey::HalfSpeed},
    {4, QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "×1/4\t4"),
     QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "×1/4"), RunKey::QuarterSpeed},
};
constexpr const char* PAUSED_NOTE = QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "一時停止");
constexpr const char* REPLAY_PAR_NOTE = QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "再生中（パー）");
constexpr const char* REPLAY_BEST_NOTE =
    QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "再生中（ベスト）");
constexpr const char* REPLAY_FILE_NOTE =
    QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "再生中（キーファイル）");

// The strip's note for key files beside a level that were recorded on another level.
constexpr const char* OTHERS_KEY_FILES =
    QT_TRANSLATE_NOOP("zeph::CPlayerWindow", "別のレベルのキーファイルは使いません");

// The profile's sections of the course played last and of the notes closed.
const QString COURSE_SECTION = QStringLiteral("Course");
const QString COURSE_FOLDER_KEY = QStringLiteral("Folder");
const QString NOTES_SECTION = QStringLiteral("Notes");
const QString NOTES_CLOSED_KEY = QStringLiteral("Closed");

// Whether the interface is English now: the translations make their language the default locale.
bool English() { return QLocale().language() == QLocale::English; }

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Only "0" means off: an empty or odd value counts as on, whatever the default. A missing key
// takes the default, since Flag(false) gives "0" and Flag(true) gives "1".
bool FlagOf(const IniProfile& profile, const QString& key, bool by_default) {
    return profile.Value(SECTION, key).value_or(Flag(by_default)) != "0";
}

// The level of the course whose par path the how-to page shows.
constexpr std::size_t HOW_TO_LEVEL = 3;  // 04

// The file commands that start or write a level: greyed, since the player's window plays and
// does not edit (the edit commands are greyed by their own rule, QueryEditCommand).
bool IsFileWriteCommand(int id) {
    return id == ID_FILE_NEW || id == ID_FILE_SAVE || id == ID_FILE_SAVE_AS;
}

// For text held as UTF-8. Level and folder paths are in the local encoding and are converted with
// fromLocal8Bit instead.
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The level list's and the course-complete page's rows.
std::vector<LevelRow> RowsOf(const CourseProgress& course) {
    // Row i is level i of the course. OnCourseList depends on this when it adds problems to the
    // rows and turns the chosen row into a level.
    std::vector<LevelRow> rows;
    for (const LevelProgress& level : course.levels) {
        rows.push_back({Text(level.title.number),
                        Text(level.ShownTitle(English())),
                        level.par,
                        level.best_time(),
                        level.medal,
                        {}});
    }
    return rows;
}

void TellSkipped(const std::vector<std::string>& skipped) {
    for (const std::string& line : skipped) std::cerr << "zeph: " << line << '\n';
}

// The field of a level with a track drawn over it, as the how-to page shows it.
QImage PictureOf(const std::string& level_path, const std::string& keys_path) {
    // Loads into a world of its own, so the level being played is not touched. A level that cannot
    // be read gives a null image.
    const OpenResult opened = ReadLevelFile(level_path);
    if (!opened.level) return {};
    auto world = MakeWorld();
    ApplyLoadedLevel(*world, *opened.level);
    ImageSurface surface;
    OnDraw(*world, surface);
    // A deep copy: the track is painted on pixels of its own, and the image outlives the local
    // surface.
    QImage image = surface.Image().copy();
    const Track track = TrackOfKeyFile(world->scene, keys_path);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF, 0x8C, 0x00), 3));
    // Starts at 1 because a line joins a point to the one before it: five points give four lines,
    // and an empty or one-point track gives none.
    for (std::size_t i = 1; i < track.points.size(); ++i) {
        const TrackPoint& a = track.points[i - 1];
        const TrackPoint& b = track.points[i];
        painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    }
    return image;
}

// The ids share one value, separated by spaces, so an id must not contain a space. Skipping empty
// parts makes a missing or empty value an empty list instead of a list with one empty id.
QStringList ClosedNotes(const IniProfile& profile) {
    return profile.Value(NOTES_SECTION, NOTES_CLOSED_KEY)
        .value_or(QString())
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

// An empty value counts as no folder, so a caller has only nullopt to test for.
std::optional<QString> LastCourseFolder(const QString& profile) {
    std::optional<QString> folder =
        IniProfile::Read(profile).Value(COURSE_SECTION, COURSE_FOLDER_KEY);
    if (folder && folder->isEmpty()) return std::nullopt;
    return folder;
}

void RememberCourseFolder(const QString& profile, const QString& folder) {
    IniProfile ini = IniProfile::Read(profile);
    // Made absolute because a relative folder would point elsewhere when the program is next
    // started from another directory.
    ini.SetSection(COURSE_SECTION, {{COURSE_FOLDER_KEY, QFileInfo(folder).absoluteFilePath()}});
    ini.Write(profile);
}

bool IsNoteClosed(const QString& profile, const std::string& level_id) {
    return ClosedNotes(IniProfile::Read(profile)).contains(QString::fromStdString(level_id));
}

// Adds an id once. With "a b" stored, closing c writes "a b c", while closing b again writes
// nothing. An empty id is refused, since ClosedNotes would drop it on reading anyway.
void RememberNoteClosed(const QString& profile, const std::string& level_id) {
    IniProfile ini = IniProfile::Read(profile);
    QStringList closed = ClosedNotes(ini);
    const QString id = QString::fromStdString(level_id);
    if (id.isEmpty() || closed.contains(id)) return;
    closed.push_back(id);
    ini.SetSection(NOTES_SECTION, {{NOTES_CLOSED_KEY, closed.join(QLatin1Char(' '))}});
    ini.Write(profile);
}

// Reads the settings before it builds the menus and hooks into the view, so what calls back finds
// them in place. The paths argument has been moved from when session_ is built, which is why
// session_ takes the store from paths_; paths_ must therefore be declared before session_ in the
// class.
CPlayerWindow::CPlayerWindow(World& world, CMainFrame& frame, CZephView& view, PlayerHost& host,
                             PlayerPaths paths, std::optional<Course> course)
    : world_(world),
      frame_(frame),
      view_(view),
      host_(host),
      paths_(std::move(paths)),
      session_(paths_.runs_store, std::move(course)),
      layer_(world) {
    const IniProfile profile = IniProfile::Read(paths_.profile);
    ghosts_ = FlagOf(profile, GHOSTS_KEY, true);
    // Unlike FlagOf, only "1" counts here: with a missing or damaged value the how-to page is
    // shown once more rather than never.
    how_to_shown_ = profile.Value(SECTION, HOW_TO_SHOWN_KEY).value_or(QString()) == "1";
    for (std::size_t i = 0; i < std::size(FIELD_VIEW_ITEMS); ++i) {
        const FieldViewItem& item = FIELD_VIEW_ITEMS[i];
        views_[i] = FlagOf(profile, QString::fromLatin1(item.key), item.on_at_first);
    }
    coast_on_ = FlagOf(profile, COAST_KEY, true);
    force_on_ = FlagOf(profile, FORCE_KEY, false);
    layer_.SetGhosts(ghosts_);
    // Called when a picture is ready; UpdateFieldViews then asks for the wanted pictures again and
    // takes in the new one.
    pictures_.made = [this] { UpdateFieldViews(); };

    AddMenus();
    run_keys_ = std::make_unique<RunKeys>(&frame_, [this](RunKey key) { OnRunKey(key); });
    // The lambda reads run_keys_, so it is set after run_keys_ is made and taken back in the
    // destructor.
    view_.session().SetHeldAtStart([this] { return run_keys_->held(); });
    strip_ = new CourseStrip(&frame_);
    frame_.AddStripWidget(strip_);
    view_.SetLayer(&layer_);
    view_.SetFitToView(true);
    view_.SetRunEndBoxes(this);
    view_.session().AddObserver(this);
    // Needed only until the first paint; eventFilter removes it then.
    view_.installEventFilter(this);
}

// Catches the view's first paint and nothing else. The event is handed on and not consumed, so the
// view still paints itself.
bool CPlayerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Paint && !first_painted_) {
        first_painted_ = true;
        view_.removeEventFilter(this);
        // Once this paint has reached the screen.
        QTimer::singleShot(0, this, [this] { AfterFirstPaint(); });
    }
    return QObject::eventFilter(watched, event);
}

void CPlayerWindow::AfterFirstPaint() {
    // UpdateFieldViews, UpdateCoast and ShowAbout hold back until the first paint, so what they
    // skipped while the level was attached is made up for here.
    UpdateFieldViews();
    UpdateCoast();
    view_.ShowLayerChanges();
    ShowAbout();
    // The queue is emptied before its work runs, so work that calls WhenFieldShown does not grow
    // the vector being walked through.
    for (const std::function<void()>& work : std::exchange(after_first_paint_, {})) work();
}

// Runs the work now if the field has been painted, otherwise keeps it for AfterFirstPaint. The
// destructor runs what is still waiting, so the work must also be fit to run without a paint.
void CPlayerWindow::WhenFieldShown(std::function<void()> work) {
    // While earlier work still waits in the queue, new work joins it at the end instead of running
    // ahead of it.
    if (first_painted_ && after_first_paint_.empty()) {
        work();
    } else {
        after_first_paint_.push_back(std::move(work));
    }
}

CPlayerWindow::~CPlayerWindow() {
    // If the window goes before AfterFirstPaint has run, its waiting work is done here and not
    // dropped.
    for (const std::function<void()>& work : std::exchange(after_first_paint_, {})) work();
    // True when the how-to page of a first start was shown but never closed; without this the page
    // would come back at the next start.
    if (how_to_unsaved_) SaveSettings();
    // The search's callback captures this window, so the search is ended while the window still
    // exists.
    hint_search_.Stop();
    // The session must not keep a lambda that reads run_keys_, nor the view a pointer to layer_ or
    // to this window, once these members are gone.
    view_.session().SetHeldAtStart({});
    view_.SetRunEndBoxes(nullptr);
    view_.SetLayer(nullptr);
}

void CPlayerWindow::AddMenus() {
    // The course menu stands before 表示(&V), whose views follow the status bar's item; 遊び方
    // and the language item head ﾍﾙﾌﾟ(&H), the bar's last popup.
    QMenu* view = frame_.Popup(POPUP_VIEW);
    frame_.AddMenuEntries(PLAYER_COURSE_MENU, view != nullptr ? view->menuAction() : nullptr);
    if (view != nullptr) {
        for (const MenuEntry& entry : PLAYER_VIEW_ITEMS) {
            if (entry.kind == MenuEntryKind::Separator) {
                view->addSeparator();
            } else {
                frame_.AddCommand(view, entry, nullptr);
            }
        }
        // Without the view popup no run menu is made and pause_action_ stays null, which is what
        // TranslateRunMenu and UpdateRunMenu test for.
        AddRunMenu(view);
    }
    QMenu* help = frame_.Popup(POPUP_HELP);
    if (help == nullptr) return;
    // Taken before anything is added. Both items and the separator go in before this same action,
    // so they end up in the order of the calls: how to play, language, separator, then the old
    // first item. In an empty menu it is null and the separator goes at the end.
    QAction* first = help->actions().isEmpty() ? nullptr : help->actions().first();
    frame_.AddCommand(help, PLAYER_HELP_ITEM, first);
    frame_.AddCommand(help, PLAYER_LANGUAGE_ITEM, first);
    help->insertSeparator(first);
}

// The actions are made without text; TranslateRunMenu fills it in, here and again after a language
// switch.
void CPlayerWindow::AddRunMenu(QMenu* view) {
    view->addSeparator();
    pause_action_ = view->addAction(QString());
    pause_action_->setCheckable(true);
    connect(pause_action_, &QAction::triggered, this, [this] { OnRunKey(RunKey::Pause); });
    step_action_ = view->addAction(QString());
    connect(step_action_, &QAction::triggered, this, [this] { OnRunKey(RunKey::Step); });
    speed_menu_ = view->addMenu(QString());
    // An action group is exclusive by default, so ticking one speed unticks the others.
    auto* speeds = new QActionGroup(speed_menu_);
    for (std::size_t i = 0; i < std::size(SPEED_ITEMS); ++i) {
        QAction* action = speed_menu_->addAction(QString());
        action->setCheckable(true);
        speeds->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, key = SPEED_ITEMS[i].key] { OnRunKey(key); });
        speed_actions_[i] = action;
    }
    // A run starts and ends without a call to UpdateRunMenu, so the items are brought up to date
    // at the moment the menu opens.
    connect(view, &QMenu::aboutToShow, this, [this] { UpdateRunMenu(); });
    TranslateRunMenu();
    UpdateRunMenu();
}

void CPlayerWindow::TranslateRunMenu() {
    // The run menu's actions are made together in AddRunMenu, so this one pointer stands for them
    // all.
    if (pause_action_ == nullptr) return;
    pause_action_->setText(QCoreApplication::translate(NOTE_CONTEXT, PAUSE_ITEM));
    step_action_->setText(QCoreApplication::translate(NOTE_CONTEXT, STEP_ITEM));
    speed_menu_->setTitle(QCoreApplication::translate(NOTE_CONTEXT, SPEED_MENU));
    for (std::size_t i = 0; i < std::size(SPEED_ITEMS); ++i) {
        speed_actions_[i]->setText(QCoreApplication::translate(NOTE_CONTEXT, SPEED_ITEMS[i].item));
    }
}

void CPlayerWindow::UpdateRunMenu() {
    if (pause_action_ == nullptr) return;
    const PlaySession& run = view_.session();
    pause_action_->setEnabled(world_.run.flags.running);
    // A click flips the tick of a checkable action by itself; setting it from the session puts it
    // right when the pause did not take place.
    pause_action_->setChecked(run.paused());
    // A single step makes sense only in a paused run; StepOneTick tests the same condition, since
    // the key can be pressed at any time.
    step_action_->setEnabled(run.paused());
    for (std::size_t i = 0; i < std::size(SPEED_ITEMS); ++i) {
        speed_actions_[i]->setChecked(SPEED_ITEMS[i].slowdown == run.slowdown());
    }
}

// Keys and menu items meet here, so both have the same effect and both refresh the menu and the
// strip.
void CPlayerWindow::OnRunKey(RunKey key) {
    PlaySession& run = view_.session();
    switch (key) {
        case RunKey::Pause:
            if (run.paused()) {
                run.Resume(view_);
            } else if (!run.Pause(world_, view_)) {
                // The session refused to pause, so there is nothing new to show.
                return;
            }
            break;
        case RunKey::Step:
            StepOneTick();
            // StepOneTick refreshes the menu and the strip itself.
            return;
        case RunKey::FullSpeed:
        case RunKey::HalfSpeed:
        case RunKey::QuarterSpeed:
            for (const SpeedItem& item : SPEED_ITEMS) {
                if (item.key == key) SetSlowdown(item.slowdown);
            }
            break;
    }
    UpdateRunMenu();
    RefreshStrip();
}

void CPlayerWindow::SetSlowdown(int n) { view_.session().SetSlowdown(n, world_, view_); }

void CPlayerWindow::StepOneTick() {
    PlaySession& run = view_.session();
    // The key reaches here in any state, not only when the menu item is enabled.
    if (!run.paused()) return;
    ImageSurface& surface = view_.surface();
    surface.ResetTextMode();
    run.Step(world_, surface, view_);
    // Asked after the step, so that a run advanced by hand carries the mark in session_ as one
    // advanced by the timer does in TickDrawn.
    if (run.run_assisted()) session_.MarkRunAssisted();
    // What the tick drew, shown as the view shows a tick of its timer.
    view_.update();
    view_.ShowLayerChanges();
    UpdateRunMenu();
    RefreshStrip();
}

// Joins what applies, in a fixed order: replay, pause, speed. A par replay paused at half speed
// reads "再生中（パー）  一時停止  ×1/2"; an ordinary run at full speed gives an empty text.
QString CPlayerWindow::RunNote() const {
    QStringList parts;
    if (session_.watching()) {
        // A watched run of any kind but Par and Best is described as coming from a key file.
        const char* which = session_.run_kind() == RunKind::Par    ? REPLAY_PAR_NOTE
                            : session_.run_kind() == RunKind::Best ? REPLAY_BEST_NOTE
                                                                   : REPLAY_FILE_NOTE;
        parts << QCoreApplication::translate(NOTE_CONTEXT, which);
    }
    const PlaySession& run = view_.session();
    if (run.paused()) parts << QCoreApplication::translate(NOTE_CONTEXT, PAUSED_NOTE);
    for (const SpeedItem& item : SPEED_ITEMS) {
        if (item.slowdown == run.slowdown() && item.note != nullptr) {
            parts << QCoreApplication::translate(NOTE_CONTEXT, item.note);
        }
    }
    return parts.join(QStringLiteral("  "));
}

// Passes on the arrows held in the run only while a replay is watched. nullopt takes them off the
// field, so this must also be called when a run ends, not just at its ticks.
void CPlayerWindow::ShowReplayKeys() {
    layer_.SetReplayKeys(session_.watching() ? std::optional<Arrows>(world_.run.held)
                                             : std::nullopt);
}

// Brings everything shown over to the level now in world_. session_ comes first, since the tracks,
// the hint, the strip and the note below are read from it. An empty path stands for an untitled
// level.
void CPlayerWindow::LevelAttached(const QString& path) {
    level_path_ = path;
    const std::string local =
        path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
    // opening_ holds the course position Go is heading for. It is taken out as it is used, so a
    // level opened later by another way does not inherit that position.
    session_.LevelAttached(local, world_.scene, LevelId(world_.scene), std::exchange(opening_, {}));
    // Another level: its search for a hint, and the pictures of the last one, are dropped.
    hint_search_.Stop();
    searching_hint_ = false;
    strip_note_ = nullptr;
    layer_.SetTick(0);
    ShowTracks();
    ShowHint();
    ForgetFieldPictures();
    UpdateCoast();
    UpdateForceArrow();
    // Stands after strip_note_ is cleared and before the strip is refreshed, since it may set that
    // note.
    TellOthersKeyFiles();
    RefreshStrip();
    // A request to see a closed note holds only for the level it was made on, so it is dropped
    // before ShowAbout decides.
    note_asked_ = false;
    ShowAbout();
    view_.ShowLayerChanges();
}

// The typical value is worked out from the scene and only while the arrow is on, so another level
// needs a new call even if the setting stays the same.
void CPlayerWindow::UpdateForceArrow() {
    layer_.SetForceArrow(force_on_, force_on_ ? FieldArrowTypical(world_.scene) : 0);
}

void CPlayerWindow::TellOthersKeyFiles() {
    const LevelProgress& progress = session_.progress();
    if (!progress.others_par && !progress.others_plan) return;
    // insert reports false for a path already told, so a level opened a second time puts out
    // neither the message nor the strip's note.
    if (!told_others_.insert(progress.path).second) return;
    const std::pair<bool, std::string> files[] = {
        {progress.others_par, ParSolutionPath(progress.path)},
        {progress.others_plan, ForgivingPlanPath(progress.path)}};
    for (const auto& [others, path] : files) {
        if (others) {
            std::cerr << "zeph: " << path << ": recorded on another level; not used\n";
        }
    }
    strip_note_ = OTHERS_KEY_FILES;
}

QString CPlayerWindow::ShownTitle() const {
    if (level_path_.isEmpty()) return TranslatedText(STRING_TEXT_CONTEXT, UNTITLED_TITLE);
    return Text(session_.progress().NumberedTitle(English()));
}

// Decides from the current state whether the note panel is up, so it can be called after any
// change. A note shows if the level has one and the player either has not closed it before or has
// just asked for it.
void CPlayerWindow::ShowAbout() {
    const LevelProgress& progress = session_.progress();
    const std::optional<AboutText> about =
        progress.about ? std::optional(progress.about->In(English())) : std::nullopt;
    // Only a level with a title of its own changes the window's title here.
    if (about && !about->title.empty()) frame_.UpdateTitle(ShownTitle());
    const bool note = about && !about->note.empty();
    // The profile is read only when the note was not asked for; an explicit request overrides an
    // earlier closing.
    if (!note || (!note_asked_ && IsNoteClosed(paths_.profile, progress.level_id))) {
        if (note_panel_) note_panel_->hide();
        return;
    }
    // The how-to page stands where the note would: the note follows once the page is closed.
    if (!note_asked_ && how_to_ && how_to_->isVisible()) return;
    // Placed beside the window once the field is on the screen.
    if (!first_painted_) return;
    if (!note_panel_) {
        note_panel_ = new NotePanel(&frame_);
        // The id is looked up when the panel is dismissed, not when it is made: the one panel
        // serves one level after another.
        connect(note_panel_, &NotePanel::dismissed, this,
                [this] { RememberNoteClosed(paths_.profile, session_.progress().level_id); });
    }
    note_panel_->SetNote(ShownTitle(), Text(about->note));
    // A panel already on show keeps the place the player gave it, even when its text changes.
    if (!note_panel_->isVisible()) PlaceBesideField(*note_panel_);
    note_panel_->setAttribute(Qt::WA_ShowWithoutActivating);
    note_panel_->show();
    note_panel_->raise();
}

// The layer is handed addresses of the session's tracks, and nullptr for an empty one. It must
// therefore be told again whenever the session may have replaced or emptied a track: at a new
// level, and when a run starts, is kept or ends.
void CPlayerWindow::ShowTracks() {
    const Track& best = session_.best_track();
    layer_.SetBestTrack(best.empty() ? nullptr : &best);
    const Track& last = session_.last_attempt();
    layer_.SetLastAttempt(last.empty() ? nullptr : &last);
}

bool CPlayerWindow::view_on(int command) const {
    if (const std::optional<std::size_t> i = FieldViewIndexOf(command)) return views_[*i];
    if (command == ID_VIEW_PARTICLE_FORCE) return force_on_;
    return command == ID_VIEW_COAST && coast_on_;
}

void CPlayerWindow::ForgetFieldPictures() {
    // Neither the pictures made nor those on their way are shown again.
    pictures_.Forget();
    // shown_ must be cleared along with the layer's pictures. UpdateFieldViews compares only which
    // views are shown, not the images, so with the old list left in place the new level's pictures
    // would count as already shown.
    shown_.clear();
    layer_.SetFieldViews({});
    UpdateFieldViews();
}

// Asks for the switched-on pictures and shows those that are ready; pictures_.made calls this
// again for the rest. Before the first paint it does nothing, and AfterFirstPaint catches up.
void CPlayerWindow::UpdateFieldViews() {
    if (!first_painted_) return;
    std::vector<FieldView> wanted;
    for (const FieldView view : VIEW_ORDER) {
        if (views_[IndexOf(view)]) wanted.push_back(view);
    }
    std::vector<FieldView> shown;
    std::vector<QImage> pictures;
    for (auto& [view, picture] : pictures_.Have(world_.scene, wanted)) {
        shown.push_back(view);
        pictures.push_back(std::move(picture));
    }
    // With map and arrows wanted but only the map ready, the list goes from empty to {Potential}
    // and the map is shown; when the arrows arrive it becomes {Potential, Arrows} and the layer is
    // set again. An unchanged list causes no redraw.
    if (shown == shown_) return;
    shown_ = std::move(shown);
    layer_.SetFieldViews(std::move(pictures));
    view_.ShowLayerChanges();
}

void CPlayerWindow::FinishFieldPictures() { pictures_.Finish(); }

// Waiting alone is not enough, since the search's answer is posted to this window. Sending the
// posted calls at once means a posted answer has gone through HintSearched when this returns.
void CPlayerWindow::FinishHintSearch() {
    hint_search_.Wait();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CPlayerWindow::OnHint() {
    // A level with its own forgiving plan beside it has it as the hint; any other is searched.
    const LevelProgress& progress = session_.progress();
    if (!progress.path.empty()) {
        if (const std::optional<KeyScript> plan =
                ReadForgivingPlan(progress.path, progress.level_id)) {
            // A plan from the file goes the same way as a searched one, tagged with the current
            // level count, but is shown at once.
            session_.HintFound(session_.level_count(), plan->events);
            ShowHint();
            return;
        }
    }
    // One search at a time: a further request while one runs leaves it alone.
    if (searching_hint_) return;
    searching_hint_ = true;
    strip_note_ = SEARCHING_HINT;
    RefreshStrip();
    // The level count travels with the search and comes back with its answer, so HintSearched can
    // tell whether the answer still belongs to the level on show.
    hint_search_.Start(world_.scene, hint_budget_, session_.level_count(),
                       [this](unsigned level, std::optional<std::vector<KeyEvent>> plan) {
                           // The queued call makes HintSearched run in the window's thread, where
                           // widgets may be touched, whichever thread the answer comes from. With
                           // this window as its context, a call still pending is dropped when the
                           // window is destroyed.
                           QMetaObject::invokeMethod(
                               this,
                               [this, level, plan = std::move(plan)]() mutable {
                                   HintSearched(level, std::move(plan));
                               },
                               Qt::QueuedConnection);
                       });
}

void CPlayerWindow::HintSearched(unsigned level, std::optional<std::vector<KeyEvent>> events) {
    // A late answer is dropped before any state changes: one tagged 5 when the count is 6 must not
    // end the waiting of a newer search or put its note on the strip.
    if (level != session_.level_count()) return;
    searching_hint_ = false;
    // A found plan takes the searching note away; a search without result replaces it.
    strip_note_ = events ? nullptr : NO_HINT_FOUND;
    if (events) session_.HintFound(level, *events);
    ShowHint();
    RefreshStrip();
}

// Puts the session's hint on the layer; without a hint it passes nullptr and no marks, which
// clears the last one. RunOver calls this again, so while the hint stays on show the next run is
// marked as hinted too.
void CPlayerWindow::ShowHint() {
    const Track* hint = session_.hint();
    std::vector<PlayerLayer::HintMark> marks;
    if (hint != nullptr) {
        for (const HintMark& m : session_.hint_marks()) marks.push_back({m.at, m.arrow, m.down});
        // The player's next run follows it: kept with the hint note.
        view_.session().MarkNextRunHinted();
    }
    layer_.SetHint(hint, std::move(marks));
    view_.ShowLayerChanges();
}

void CPlayerWindow::UpdateCoast() {
    if (!coast_on_ || !first_painted_) {
        // Empty points take the line off the field; the end value goes with no line here.
        layer_.SetCoast({}, CoastEnd::Going);
        return;
    }
    // Worked out from the present state of scene and run, so it has to be repeated after each tick
    // and at the start and end of a run.
    coast_.Follow(world_.scene, world_.run);
    layer_.SetCoast(coast_.points(), coast_.end());
}

void CPlayerWindow::RunStarted(bool replay) {
    // First, because the tracks, the replay's keys and the strip's note below depend on which run
    // session_ believes is under way.
    session_.RunStarted(world_.scene, replay);
    layer_.SetTick(0);
    ShowTracks();
    UpdateCoast();
    ShowReplayKeys();
    RefreshStrip();
}

void CPlayerWindow::TickDrawn(const TickResult& /*result*/) {
    const Particle& p = world_.scene.particle;
    // Counted before ticks() is read, so the layer gets the number that includes this tick.
    session_.TickDone(p.x, p.y);
    layer_.SetTick(session_.ticks());
    UpdateCoast();
    ShowReplayKeys();
    // Asked at each tick and not just at the start, so help that begins in the middle of a run is
    // noticed as well.
    if (view_.session().run_assisted()) session_.MarkRunAssisted();
}

void CPlayerWindow::RunRecorded(const FinishedRecording& /*finished*/) {
    // The application has kept it in the store by now.
    session_.RunKept();
    ShowTracks();
    RefreshStrip();
    view_.ShowLayerChanges();
}

void CPlayerWindow::RunOver(bool /*stopped*/) {
    session_.RunOver();
    ShowTracks();
    ShowHint();
    UpdateCoast();  // from the start point again
    ShowReplayKeys();
    RefreshStrip();
    view_.ShowLayerChanges();
}

// Shows the dialog for the end of a run and notes what the player chose. exec() runs until the
// dialog is closed; the choice is only scheduled here and carried out after this call has
// returned.
void CPlayerWindow::ShowRunEndBox(const RunEnd& end) {
    // A clear that Game Over follows in the same tick is a clear: its dialog says both.
    if (end.kind == RunEnd::GameOver && end.outcome.cleared()) return;
    bool again = false;
    bool next = false;
    if (end.kind == RunEnd::Clear) {
        const ClearReport report = session_.ReportClear(end.elapsed, end.outcome.touched_charge);
        ClearDialog dialog(report, &frame_);
        PlaceEndDialog(dialog);
        dialog.exec();
        again = dialog.choice() == ClearDialog::Choice::Again;
        // Next counts only if the report says there is a next level.
        next = dialog.choice() == ClearDialog::Choice::Next && report.has_next;
        // AfterClear shows the course page and then advances by itself. Clearing next keeps the
        // code below from advancing a second time.
        if (next && session_.CompletesCourse(report)) {
            QTimer::singleShot(0, this, [this] { AfterClear(); });
            next = false;
        }
    } else {
        // A run that ended without touching a charge is reported as having left the field.
        GameOverDialog dialog(
            end.outcome.touched_charge ? GameOverReason::TouchedCharge : GameOverReason::LeftField,
            &frame_);
        PlaceEndDialog(dialog);
        dialog.exec();
        again = dialog.choice() == GameOverDialog::Choice::Again;
    }
    // From the event loop: the tick that ended the run comes first.
    if (again) {
        QTimer::singleShot(0, this, [this] { host_.Command(ID_GAME_START); });
    } else if (next) {
        QTimer::singleShot(0, this, [this] {
            // The cursor is fetched when the timer fires, not captured, since the course may have
            // been replaced or closed by then.
            if (const CourseCursor* cursor = session_.cursor()) Go(cursor->AdvanceAfterClear());
        });
    }
}

void CPlayerWindow::PlaceEndDialog(QDialog& dialog) const {
    const QScreen* screen = frame_.screen();
    if (screen == nullptr) return;
    // Gives the dialog its final size before it is shown, for the placement below is worked out
    // from that size.
    dialog.adjustSize();
    const double scale = view_.Scale();
    const QImage& image = view_.surface().Image();
    const QRect field(
        view_.mapToGlobal(QPoint(0, 0)),
        QSize(static_cast<int>(image.width() * scale), static_cast<int>(image.height() * scale)));
    const Particle& p = world_.scene.particle;
    // From field to screen coordinates: with a scale of 1.5 and the field's corner at (200, 100),
    // a particle at (100, 40) lies at (350, 160).
    const QPointF particle = QPointF(field.topLeft()) + QPointF(p.x * scale, p.y * scale);
    dialog.move(EndDialogPlace(field, particle, dialog.frameGeometry().size(),
                               screen->availableGeometry()));
}

void CPlayerWindow::AfterClear() {
    const CourseCursor* cursor = session_.cursor();
    if (cursor == nullptr) return;
    // The page needs the results of the whole course, so they are read from the store at this
    // point.
    const CourseProgress all = ReadCourseProgress(cursor->course(), paths_.runs_store);
    CourseCompleteDialog dialog(RowsOf(all), all.SumOfBests(), &frame_);
    dialog.exec();
    Go(cursor->AdvanceAfterClear());
}

// Reports the levels passed over, then opens the one found. A step without a position changes
// nothing: the present level stays open.
void CPlayerWindow::Go(const CourseCursor::Step& step) {
    TellSkipped(step.skipped);
    if (!step.position) return;
    // From the event loop: the view's timer event that ended the run may still be on the stack.
    QTimer::singleShot(0, this, [this, position = *step.position] {
        const CourseCursor* cursor = session_.cursor();
        // Tested again when the timer fires: another course, perhaps a shorter one, may have been
        // set since the step was worked out.
        if (cursor == nullptr || position >= cursor->size()) return;
        // Set before OpenLevel, because LevelAttached, which takes it, may be called while the
        // level is being opened.
        opening_ = position;
        const QString path = QString::fromLocal8Bit(cursor->course().levels[position].c_str());
        const QString before = level_path_;
        // The file open already "opens" again at its new place.
        if (host_.OpenLevel(path) && level_path_ == before) LevelAttached(before);
        // If the level did not open, LevelAttached has not taken the position; left behind, it
        // would be given to the next level opened.
        opening_.reset();
    });
}

// Builds the strip's content anew from the session and the view, so any change can be followed by
// this one call. The position stays empty without a course, or when the open level has no place in
// it.
void CPlayerWindow::RefreshStrip() {
    StripContent content;
    if (const CourseCursor* cursor = session_.cursor(); cursor && cursor->position()) {
        content.position = Text(PositionText(*cursor->position(), cursor->size()));
    }
    const LevelProgress& progress = session_.progress();
    content.title = ShownTitle();
    content.par = progress.par;
    content.best = progress.best_time();
    content.medal = progress.medal;
    content.note = RunNote();
    // The run's note comes first and the passing note after it, two spaces apart, as in "一時停止
    // ヒントを探しています…".
    if (strip_note_ != nullptr) {
        if (!content.note.isEmpty()) content.note += QStringLiteral("  ");
        content.note += QCoreApplication::translate(NOTE_CONTEXT, strip_note_);
    }
    strip_->SetContent(content);
    ShowParticle();
}

void CPlayerWindow::ShowParticle() {
    const LaunchSettings& launch = world_.scene.particle.launch;
    strip_->SetParticle(launch.charge, launch.drag);
}

void CPlayerWindow::SaveSettings() const {
    // The profile also holds the last course and the closed notes, so it is read afresh and only
    // this section is set before it is written back.
    IniProfile profile = IniProfile::Read(paths_.profile);
    std::vector<std::pair<QString, QString>> entries = {{GHOSTS_KEY, Flag(ghosts_)},
                                                        {HOW_TO_SHOWN_KEY, Flag(how_to_shown_)}};
    for (std::size_t i = 0; i < std::size(FIELD_VIEW_ITEMS); ++i) {
        entries.emplace_back(QString::fromLatin1(FIELD_VIEW_ITEMS[i].key), Flag(views_[i]));
    }
    entries.emplace_back(COAST_KEY, Flag(coast_on_));
    entries.emplace_back(FORCE_KEY, Flag(force_on_));
    profile.SetSection(SECTION, entries);
    profile.Write(paths_.profile);
    // HowToShown is among the entries just written, so any save, such as one after a toggled view,
    // settles the one still owed.
    how_to_unsaved_ = false;
}

void CPlayerWindow::ShowHowToOnFirstStart() {
    if (how_to_shown_) return;
    // Kept once the page is closed (or the window goes), not while the first start is on its
    // way to the screen.
    how_to_shown_ = true;
    how_to_unsaved_ = true;
    ShowHowTo();
}

// Makes the page on first use and afterwards only shows it again. LanguageChanged deletes it, so
// that the next call builds it in the new language.
void CPlayerWindow::ShowHowTo() {
    if (!how_to_) {
        how_to_ = new HowToPanel(&frame_);
        // Once the page is hidden: it is still shown while it says it closes.
        connect(how_to_, &HowToPanel::closed, this, [this] {
            if (how_to_unsaved_) SaveSettings();
        });
        connect(how_to_, &HowToPanel::closed, this, &CPlayerWindow::ShowAbout,
                Qt::QueuedConnection);
        const CourseCursor* cursor = session_.cursor();
        // HOW_TO_LEVEL is an index, so a course needs at least four levels for the picture; with
        // three or fewer, or without a course, the page goes without one.
        if (cursor != nullptr && cursor->size() > HOW_TO_LEVEL) {
            const std::string& level = cursor->course().levels[HOW_TO_LEVEL];
            how_to_->SetPicture(PictureOf(level, ParSolutionPath(level)));
        }
        // Placed once: where the player moves it, it stays.
        PlaceHowTo();
    }
    if (note_panel_) note_panel_->hide();
    // Shown without taking the keys from the field.
    how_to_->setAttribute(Qt::WA_ShowWithoutActivating);
    how_to_->show();
    how_to_->raise();
}

void CPlayerWindow::PlaceHowTo() {
    // Not adjustSize(): it keeps a window within two thirds of the screen.
    how_to_->resize(how_to_->sizeHint());
    const QScreen* screen = frame_.screen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    // A screen lower or narrower than the page gets a panel that scrolls, its frame included.
    const QSize frame_extra = how_to_->frameGeometry().size() - how_to_->size();
    // The size set is that of the contents, while the limit applies to the whole window: on 1000
    // by 700 free pixels, a frame adding 10 by 40 leaves the contents at most 990 by 660.
    how_to_->resize(how_to_->size().boundedTo(available.size() - frame_extra));
    PlaceBesideField(*how_to_);
}

// Works out the field and the goal in screen coordinates and leaves the choice of place to
// HowToPlace. The panel must have its size by now, as that goes into the choice.
void CPlayerWindow::PlaceBesideField(QWidget& panel) const {
    const QScreen* screen = frame_.screen();
    if (screen == nullptr) return;
    const double scale = view_.Scale();
    const QPoint origin = view_.mapToGlobal(QPoint(0, 0));
    const QRect field(origin, QSize(static_cast<int>(FIELD_WIDTH * scale),
                                    static_cast<int>(FIELD_HEIGHT * scale)));
    const GoalZone& goal = world_.scene.goal;
    const QPointF centre = QPointF(origin) + QPointF(goal.x, goal.y) * scale;
    // The sign of the radius does not matter for the box, and 2 pixels of margin are added: a
    // radius of -20 at a scale of 1.5 gives 32, a box 64 pixels wide. toAlignedRect then rounds
    // outwards, so no part of the goal is cut off.
    const double radius = std::abs(goal.radius) * scale + 2;
    const QRect goal_box =
        QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)).toAlignedRect();
    panel.move(HowToPlace(frame_.frameGeometry(), field, goal_box, panel.frameGeometry().size(),
                          screen->availableGeometry()));
}

// Renews the texts that were already put into widgets or pictures. Notes on the strip are kept
// untranslated, so refreshing it is enough for them.
void CPlayerWindow::LanguageChanged() {
    TranslateRunMenu();
    RefreshStrip();
    if (note_panel_ && note_panel_->isVisible())
        ShowAbout();
    else if (session_.progress().about)
        frame_.UpdateTitle(ShownTitle());
    ForgetFieldPictures();  // the arrows' legend is in words
    if (!how_to_) return;
    // The page takes its texts when it is made, so it is deleted and made again; whether it was
    // open and where it stood are noted first.
    const bool shown = how_to_->isVisible();
    const QPoint at = how_to_->pos();
    delete how_to_;
    // ShowHowTo makes a new page only when this is null.
    how_to_ = nullptr;
    if (!shown) return;
    ShowHowTo();
    // ShowHowTo has just placed the new page as if for the first time; this puts it back where the
    // player had it.
    how_to_->move(at);
}

// nullopt means the command is not one this window answers for. Otherwise the state says whether
// it is enabled and, for an item with a tick, 1 or 0. OnCommand asks here before it acts, so a
// condition stated here also guards the carrying out.
std::optional<CommandState> CPlayerWindow::QueryCommand(int id) const {
    const bool idle = !world_.run.flags.running;
    const bool course = session_.cursor() != nullptr;
    const LevelProgress& progress = session_.progress();
    switch (id) {
        case ID_COURSE_OPEN:
            return CommandState{idle, std::nullopt};
        case ID_COURSE_NOTE:
            return CommandState{progress.about && !progress.about->In(English()).note.empty(),
                                std::nullopt};
        case ID_COURSE_LIST:
        case ID_COURSE_NEXT:
        case ID_COURSE_PREVIOUS:
            return CommandState{idle && course, std::nullopt};
        case ID_COURSE_WATCH_PAR:
            return CommandState{idle && progress.par.has_value(), std::nullopt};
        case ID_COURSE_WATCH_BEST:
            return CommandState{idle && progress.best.has_value(), std::nullopt};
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
        case ID_VIEW_PARTICLE_FORCE:
            return CommandState{true, view_on(id) ? 1 : 0};
        default:
            break;
    }
    if (IsFileWriteCommand(id)) return CommandState{false, std::nullopt};
    std::optional<CommandState> state = QueryEditCommand(world_, id);
    // The rest of the edit command's state is kept, so a tick still shows although the item is
    // greyed. Commands unknown here stay nullopt.
    if (state) state->enabled = false;
    return state;
}

// Returns whether the command is dealt with here. It relies on QueryCommand for the conditions and
// does not repeat them.
bool CPlayerWindow::OnCommand(int id) {
    const std::optional<CommandState> state = QueryCommand(id);
    if (!state) return false;
    // A greyed command counts as dealt with, so the caller does not go on to carry it out another
    // way.
    if (!state->enabled) return true;
    CourseCursor* cursor = session_.cursor();
    switch (id) {
        case ID_COURSE_LIST:
            OnCourseList();
            return true;
        case ID_COURSE_OPEN:
            OnOpenCourse();
            return true;
        case ID_COURSE_NOTE:
            // Lets ShowAbout show the note even if the player closed it before or the how-to page
            // is open.
            note_asked_ = true;
            ShowAbout();
            return true;
        case ID_COURSE_NEXT:
            if (cursor != nullptr) Go(cursor->Next());
            return true;
        case ID_COURSE_PREVIOUS:
            if (cursor != nullptr) Go(cursor->Previous());
            return true;
        case ID_COURSE_WATCH_PAR:
            Watch(RunKind::Par, ParSolutionPath(session_.progress().path));
            return true;
        case ID_COURSE_WATCH_BEST:
            // best is read without a test because QueryCommand enables this command only when
            // there is a best run.
            Watch(RunKind::Best, session_.progress().best->path);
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
            // The three commands of this case are rows of FIELD_VIEW_ITEMS, so the lookup has a
            // value.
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
        case ID_VIEW_PARTICLE_FORCE:
            force_on_ = !force_on_;
            UpdateForceArrow();
            view_.ShowLayerChanges();
            SaveSettings();
            return true;
        case ID_HELP_LANGUAGE:
            host_.SwitchLanguage();
            return true;
        default:
            return false;  // an edit command: greyed, never carried out
    }
}

void CPlayerWindow::OnCourseList() {
    const CourseCursor* cursor = session_.cursor();
    if (cursor == nullptr) return;
    std::vector<LevelRow> rows = RowsOf(ReadCourseProgress(cursor->course(), paths_.runs_store));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (const std::optional<std::string> problem = cursor->ProblemAt(i)) {
            rows[i].problem = QString::fromStdString(*problem);
        }
    }
    const std::optional<std::size_t> at = cursor->position();
    // -1 marks no row, for a level that is open but has no place in the course.
    LevelListDialog dialog(rows, at ? static_cast<int>(*at) : -1, &frame_);
    dialog.exec();
    if (const std::optional<int> chosen = dialog.chosen()) {
        Go(cursor->GoTo(static_cast<std::size_t>(*chosen)));
    }
}

void CPlayerWindow::OnOpenCourse() {
    // The dialog starts in the folder chosen last, else in that of the present course, else with
    // an empty start.
    QString start = LastCourseFolder(paths_.profile).value_or(QString());
    if (const CourseCursor* cursor = session_.cursor(); cursor && start.isEmpty()) {
        start = QString::fromLocal8Bit(cursor->course().folder.c_str());
    }
    const QString folder = QFileDialog::getExistingDirectory(&frame_, tr("コースを開く"), start);
    // Cancelling the dialog gives an empty name.
    if (folder.isEmpty()) return;
    std::string error;
    std::optional<Course> course = ReadCourseFolder(QFile::encodeName(folder).toStdString(), error);
    if (!course) {
        ShowMessageBox(&frame_, tr("このフォルダーはコースになりません: %1").arg(Text(error)),
                       MessageIcon::Warning);
        return;
    }
    // Tried out on a temporary cursor with a copy of the course, so the present course stays as it
    // is if the new one has no level that opens.
    const CourseCursor::Step step =
        CourseCursor(*course).GoTo(FirstUnclearedLevel(*course, paths_.runs_store));
    if (!step.position) {
        TellSkipped(step.skipped);
        ShowMessageBox(
            &frame_,
            tr("このフォルダーはコースになりません: %1").arg(tr("開けるレベルがありません")),
            MessageIcon::Warning);
        return;
    }
    RememberCourseFolder(paths_.profile, folder);
    // The course is moved away only after its last use here. The step found above still fits,
    // since its position is an index into the same levels.
    session_.SetCourse(std::move(*course));
    // SetCourse has just given the session a course, so the cursor is used without a test. It is
    // told of the level already open, which stays open until Go's timer fires.
    session_.cursor()->Opened(session_.progress().path);
    Go(step);
}

// Starts a run driven by a key file. If the file cannot be read, nothing happens and no message
// appears.
void CPlayerWindow::Watch(RunKind kind, const std::string& key_file) {
    std::optional<KeyScript> script = ReadKeyFileQuietly(key_file);
    if (!script) return;
    // The kind and the keys are both set before the start command, since the run it starts takes
    // them up.
    session_.WatchNext(kind);
    view_.session().SetReplay(std::move(*script), true);
    host_.Command(ID_GAME_START);
}

}  // namespace zeph
