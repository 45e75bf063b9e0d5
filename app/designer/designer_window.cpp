/*
 * Builds the designer's main window and turns menu, mouse, key and drop input into edits of the
 * document. Edits come back as the document's signals, and SceneChanged and SelectionChanged then
 * refresh the view, checks and panels. A new or opened level goes through the host first and then
 * LevelAttached, which brings every part to the new scene. The modified mark joins the undo
 * stack's clean state with the course panel's own edits and is passed to the host. While a test
 * run is active, new, open, save, undo, redo and mouse presses are refused.
 */
#include "app/designer/designer_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QUndoView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/classic/ini_profile.h"
#include "app/classic/message_box.h"
#include "app/classic/zeph_view.h"
#include "app/designer/course_panel.h"
#include "app/designer/design_clipboard.h"
#include "app/designer/designer_views.h"
#include "app/designer/field_zoom.h"
#include "app/designer/level_access.h"
#include "app/designer/live_check_pars.h"
#include "app/designer/live_check_status.h"
#include "app/designer/palette_panel.h"
#include "app/designer/properties_panel.h"
#include "app/designer/test_play.h"
#include "edit/design/hit_test.h"

namespace zeph {

namespace {

const QString DESIGNER_SECTION = QStringLiteral("Designer");
const QString GEOMETRY_KEY = QStringLiteral("Geometry");
const QString STATE_KEY = QStringLiteral("State");
const QString SNAP_KEY = QStringLiteral("Snap");
const QString GRID_KEY = QStringLiteral("Grid");
constexpr int DEFAULT_GRID = 10;

// Where a first level has its start point and goal.
constexpr double NEW_START_X = 120;
constexpr double NEW_START_Y = 380;
constexpr double NEW_GOAL_X = 820;
constexpr double NEW_GOAL_Y = 380;
constexpr double NEW_GOAL_RADIUS = 45;

// Milliseconds a refusal stays in the status bar.
constexpr int STATUS_MESSAGE_MS = 10000;

// Field pixels moved by an arrow key, without and with Shift.
constexpr int NUDGE = 1;
constexpr int NUDGE_FAR = 10;

// The translation context of the texts marked in this file; with another name the lookups would
// return the source text.
const char* const CONTEXT = "zeph::CDesignerWindow";

QString Tr(const char* text) { return QCoreApplication::translate(CONTEXT, text); }

// The dialog starts in the folder of `initial` when it names a file of a folder.
QString PromptFileName(QWidget* parent, bool save, const QString& initial) {
    QFileDialog dialog(parent,
                       save ? Tr(QT_TRANSLATE_NOOP("zeph::CDesignerWindow", "名前を付けて保存"))
                            : Tr(QT_TRANSLATE_NOOP("zeph::CDesignerWindow", "開く")));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(Tr(QT_TRANSLATE_NOOP("zeph::CDesignerWindow", "すべてのファイル")) +
                         QStringLiteral(" (*)"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!initial.isEmpty()) {
        const QFileInfo file(initial);
        // An untitled level's bare title is not absolute, so the dialog keeps its own folder but
        // still offers the title as the name to save under.
        if (file.isAbsolute()) dialog.setDirectory(file.absolutePath());
        if (save) dialog.selectFile(initial);
    }
    // Cancelling gives an empty string, which the callers take as no choice made.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

int ArrowDx(int key) { return key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0; }
// Field y grows downwards, so Up is -1. A key that gives 0 in both functions is no arrow.
int ArrowDy(int key) { return key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0; }

}  // namespace

// The order of construction matters. TestPlay comes before the layer and the views, which draw
// through its layer; docks and actions come before Retranslate, which gives them their texts; the
// stored layout comes last, because restoreState needs the docks to exist.
CDesignerWindow::CDesignerWindow(World& world, DesignerHost& host, QString profile, QWidget* parent)
    : QMainWindow(parent),
      world_(world),
      host_(host),
      profile_(std::move(profile)),
      document_(world),
      stack_(document_.UndoStack()) {
    setObjectName(QStringLiteral("designerWindow"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    read_only_note_ = new QLabel(central);
    read_only_note_->setObjectName(QStringLiteral("readOnlyNote"));
    read_only_note_->setMargin(4);
    read_only_note_->setWordWrap(true);
    read_only_note_->setStyleSheet(QStringLiteral("background: #FFF3C4; color: #3A3000;"));
    read_only_note_->hide();
    layout->addWidget(read_only_note_);
    view_ = new CZephView(world_, central);
    view_->setObjectName(QStringLiteral("designerView"));
    view_->SetFitToView(true);
    view_->setMinimumSize(FIELD_WIDTH / 4, FIELD_HEIGHT / 4);
    // Qt runs the newest event filter first. This one must be installed before the one of
    // DesignerViews: it swallows mouse events, so in the other order DesignerViews would never see
    // the release that ends a drag.
    view_->installEventFilter(this);
    layout->addWidget(view_, 1);
    setCentralWidget(central);

    test_play_ = std::make_unique<TestPlay>(document_, *view_, this);
    layer_ = std::make_unique<DesignerLayer>(world_, document_, test_play_->layer());
    view_->SetLayer(layer_.get());
    views_ = std::make_unique<DesignerViews>(world_, document_, test_play_->layer(), *view_);
    test_play_->start_coast_elsewhere = true;
    zoom_ = new FieldZoom(*view_);
    // Undoes what StartTestRun did to the history, and gives the field the keyboard again so that
    // the arrows nudge at once.
    test_play_->on_restored = [this] {
        history_->setEnabled(true);
        view_->setFocus(Qt::OtherFocusReason);
    };

    counts_ = new QLabel(this);
    counts_->setObjectName(QStringLiteral("countsLabel"));
    statusBar()->addPermanentWidget(counts_);
    live_check_ = new LiveCheckStatus(world_, this);
    pars_ = new ParSaver(this);
    statusBar()->addWidget(live_check_->label(), 1);
    layer_->paint_over = [this](QPainter& painter) { live_check_->PaintPath(painter); };
    // The path is painted by the layer, so the layer must be marked as changed before the view is
    // asked to show it.
    live_check_->on_path_changed = [this] {
        layer_->Changed();
        view_->ShowLayerChanges();
    };

    CreateDocks();
    CreateActions();
    Retranslate();
    // Connected only after the docks and actions are built, since the slots use the panels and the
    // labels.
    connect(&document_, &DesignDocument::SceneChanged, this, &CDesignerWindow::SceneChanged);
    connect(&document_, &DesignDocument::SelectionChanged, this,
            &CDesignerWindow::SelectionChanged);
    // Undoing back to the saved state makes the stack clean again, but the level stays modified
    // while the course panel has unsaved edits.
    connect(document_.UndoStack(), &QUndoStack::cleanChanged, this, [this] {
        host_.SetLevelModified(IsModified());
        UpdateTitle();
    });
    // The default size holds for a first start; a stored geometry replaces it.
    ApplyDefaultGeometry();
    RestoreLayout();
}

// The view is a child widget and is destroyed by the base class after this class's members. Its
// pointers to this filter and to the layer must go first, or it could reach objects already
// destroyed.
CDesignerWindow::~CDesignerWindow() {
    view_->removeEventFilter(this);
    view_->SetLayer(nullptr);
}

void CDesignerWindow::ApplyDefaultGeometry() {
    // The field at its size between the docks where the screen has room for them; else the view
    // shows it scaled down.
    ensurePolished();
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    // Docks of one side are stacked, so the wider of the two sets the width. With 150 on the left,
    // 200 on the right and separators of 4, the window is FIELD_WIDTH + 358 wide.
    const int right =
        std::max(properties_dock_->sizeHint().width(), history_dock_->sizeHint().width());
    const int left = std::max(palette_dock_->sizeHint().width(), course_dock_->sizeHint().width());
    QSize size(FIELD_WIDTH + left + right + 2 * separator,
               FIELD_HEIGHT + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (const QScreen* screen = this->screen()) {
        // Width and height are capped separately, so a screen that is only too low still gets the
        // full width.
        size = size.boundedTo(screen->availableGeometry().size());
    }
    move(0, 0);
    resize(size);
}

// The docks' object names are the keys under which saveState stores them; a renamed dock would
// lose its stored place.
void CDesignerWindow::CreateDocks() {
    palette_ = new PalettePanel(this);
    palette_dock_ = new QDockWidget(this);
    palette_dock_->setObjectName(QStringLiteral("paletteDock"));
    palette_dock_->setWidget(palette_);
    addDockWidget(Qt::LeftDockWidgetArea, palette_dock_);

    course_ = new CoursePanel(*this, this);
    // Edits in the course panel are not on the undo stack, so cleanChanged does not report them
    // and the host is told here.
    course_->on_about_edited = [this] {
        host_.SetLevelModified(true);
        UpdateTitle();
    };
    course_dock_ = new QDockWidget(this);
    course_dock_->setObjectName(QStringLiteral("courseDock"));
    course_dock_->setWidget(course_);
    addDockWidget(Qt::LeftDockWidgetArea, course_dock_);

    properties_ = new PropertiesPanel(document_, this);
    properties_->setMinimumWidth(150);
    properties_dock_ = new QDockWidget(this);
    properties_dock_->setObjectName(QStringLiteral("propertiesDock"));
    properties_dock_->setWidget(properties_);
    addDockWidget(Qt::RightDockWidgetArea, properties_dock_);

    // A click in this list moves the stack directly, past the test-run guard of the undo and redo
    // actions, so StartTestRun disables the list.
    history_ = new QUndoView(document_.UndoStack(), this);
    history_->setObjectName(QStringLiteral("historyView"));
    history_dock_ = new QDockWidget(this);
    history_dock_->setObjectName(QStringLiteral("historyDock"));
    history_dock_->setWidget(history_);
    addDockWidget(Qt::RightDockWidgetArea, history_dock_);
}

// Menus and actions are made with empty titles and remembered with their source texts. Retranslate
// fills them in, at first and after each language change.
void CDesignerWindow::CreateActions() {
    const auto menu = [this](const char* text) {
        QMenu* m = menuBar()->addMenu(QString());
        menus_.emplace_back(m, text);
        return m;
    };
    const auto add = [this](QMenu* m, const char* text, QList<QKeySequence> keys, auto slot) {
        QAction* action = m->addAction(QString());
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        actions_.emplace_back(action, text);
        return action;
    };
    QMenu* file = menu(QT_TR_NOOP("ファイル(&F)"));
    add(file, QT_TR_NOOP("新規作成(&N)"), {QKeySequence(Qt::CTRL | Qt::Key_N)},
        [this] { FileNew(); });
    add(file, QT_TR_NOOP("開く(&O)..."), {QKeySequence(Qt::CTRL | Qt::Key_O)},
        [this] { FileOpen(); });
    add(file, QT_TR_NOOP("上書き保存(&S)"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
        [this] { FileSave(); });
    add(file, QT_TR_NOOP("名前を付けて保存(&A)..."),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { FileSaveAs(); });
    file->addSeparator();
    add(file, QT_TR_NOOP("終了(&X)"), {}, [this] { close(); });

    QMenu* edit = menu(QT_TR_NOOP("編集(&E)"));
    QUndoStack* stack = document_.UndoStack();
    // The history stays as it is during a test run: the run's scene is put back after it.
    QAction* undo =
        add(edit, QT_TR_NOOP("元に戻す(&U)"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this, stack] {
            // Tested when triggered rather than by disabling the action, because the stack's own
            // signals set the enabled state.
            if (!test_play_->active()) stack->undo();
        });
    QAction* redo =
        add(edit, QT_TR_NOOP("やり直し(&R)"),
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
            [this, stack] {
                if (!test_play_->active()) stack->redo();
            });
    // The stack signals only changes, so the first state has to be read from it.
    undo->setEnabled(stack->canUndo());
    redo->setEnabled(stack->canRedo());
    connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    edit->addSeparator();
    // The clipboard reports its refusals in the status bar itself, so the results of Cut, Copy and
    // Paste are not passed to Report as those of Duplicate and Delete are.
    clipboard_ = new DesignClipboard(document_, *statusBar(), this);
    add(edit, QT_TR_NOOP("切り取り(&T)"), {QKeySequence(Qt::CTRL | Qt::Key_X)},
        [this] { clipboard_->Cut(); });
    add(edit, QT_TR_NOOP("コピー(&C)"), {QKeySequence(Qt::CTRL | Qt::Key_C)},
        [this] { clipboard_->Copy(); });
    add(edit, QT_TR_NOOP("貼り付け(&P)"), {QKeySequence(Qt::CTRL | Qt::Key_V)},
        [this] { clipboard_->Paste(); });
    add(edit, QT_TR_NOOP("複製(&D)"), {QKeySequence(Qt::CTRL | Qt::Key_D)},
        [this] { Report(document_.Duplicate()); });
    add(edit, QT_TR_NOOP("削除(&L)"), {QKeySequence(Qt::Key_Delete)},
        [this] { Report(document_.Delete()); });
    add(edit, QT_TR_NOOP("すべて選択(&A)"), {QKeySequence(Qt::CTRL | Qt::Key_A)},
        [this] { document_.SelectAll(); });

    QMenu* view = menu(QT_TR_NOOP("表示(&V)"));
    // The slot reads grids_ when the item is clicked, by which time the group made below exists.
    snap_ = add(view, QT_TR_NOOP("グリッドにスナップ(&G)"), {},
                [this] { SetSnap(snap_->isChecked(), grids_->checkedAction()->data().toInt()); });
    snap_->setObjectName(QStringLiteral("snapToggle"));
    snap_->setCheckable(true);
    // An action group is exclusive by default: checking one grid size unchecks the former one.
    grids_ = new QActionGroup(this);
    for (const int grid : SNAP_GRIDS) {
        QAction* action = view->addAction(QStringLiteral("%1 px").arg(grid));
        action->setObjectName(QStringLiteral("gridSize%1").arg(grid));
        action->setCheckable(true);
        action->setData(grid);
        action->setChecked(grid == DEFAULT_GRID);
        grids_->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, grid] { SetSnap(snap_->isChecked(), grid); });
    }
    view->addSeparator();
    views_->AddActions(*view);
    view->addSeparator();
    // The extra key lets Ctrl and the = key zoom in on keyboards where plus needs Shift.
    add(view, QT_TR_NOOP("拡大(&I)"),
        {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { zoom_->ZoomIn(); })
        ->setObjectName(QStringLiteral("zoomIn"));
    add(view, QT_TR_NOOP("縮小(&O)"), {QKeySequence::ZoomOut}, [this] {
        zoom_->ZoomOut();
    })->setObjectName(QStringLiteral("zoomOut"));
    add(view, QT_TR_NOOP("等倍(&Z)"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] {
        zoom_->ResetZoom();
    })->setObjectName(QStringLiteral("zoomReset"));
    view->addSeparator();
    // The text of a toggle action follows its dock's window title, so these are not kept in
    // actions_ for translation.
    for (QDockWidget* dock : {palette_dock_, course_dock_, properties_dock_, history_dock_}) {
        view->addAction(dock->toggleViewAction());
    }

    QMenu* play = menu(QT_TR_NOOP("テスト(&T)"));
    add(play, QT_TR_NOOP("テストプレイ(&P)"), {QKeySequence(Qt::Key_F5)},
        [this] { StartTestRun(); });
    add(play, QT_TR_NOOP("停止 / 選択解除"), {QKeySequence(Qt::Key_Escape)}, [this] { Escape(); });
    play->addSeparator();
    live_check_->AddActions(play);

    QMenu* course = menu(QT_TR_NOOP("コース(&C)"));
    add(course, QT_TR_NOOP("パーを保存(&P)"), {}, [this] {
        pars_->Start(host_.LevelPath(), IsModified(), read_only_);
    })->setObjectName(QStringLiteral("saveParsAction"));
}

void CDesignerWindow::Retranslate() {
    for (const auto& [menu, text] : menus_) menu->setTitle(Tr(text));
    for (const auto& [action, text] : actions_) action->setText(Tr(text));
    views_->Retranslate();
    palette_dock_->setWindowTitle(tr("パレット"));
    // The palette's buttons are narrower than its title with the title bar's two buttons.
    palette_dock_->setMinimumWidth(
        palette_dock_->fontMetrics().horizontalAdvance(palette_dock_->windowTitle()) +
        3 * style()->pixelMetric(QStyle::PM_TitleBarHeight));
    course_dock_->setWindowTitle(tr("コース"));
    properties_dock_->setWindowTitle(tr("プロパティ"));
    history_dock_->setWindowTitle(tr("履歴"));
    history_->setEmptyLabel(tr("<開いたとき>"));
    live_check_->Retranslate();
    read_only_note_->setText(
        tr("このレベルは書き込めないフォルダーにあるため、読み取り専用で開きました。"
           "保存するには「名前を付けて保存」で別の場所を選んでください。"));
    // Both build their text from translated parts and the current state, so they are made anew
    // rather than stored.
    UpdateCounts();
    UpdateTitle();
}

// Brings the menu and the document to the same state, for a click as well as for a restored
// layout. setChecked does not emit triggered, so the menu's slots are not called again.
void CDesignerWindow::SetSnap(bool on, int grid) {
    snap_->setChecked(on);
    for (QAction* action : grids_->actions()) action->setChecked(action->data().toInt() == grid);
    // The document takes 0 as no snapping. Switching snap off at 10 passes 0 but leaves 10
    // checked, ready for the next time.
    document_.SetSnapGrid(on ? grid : 0);
}

// The scene is filled in directly, so no undo step is made; LevelAttached then resets the document
// around it. The start point must be set before MoveToStart puts the particle there.
void CDesignerWindow::NewLevelAtStart() {
    host_.NewLevel();
    LaunchSettings& launch = world_.scene.particle.launch;
    launch.start_x = NEW_START_X;
    launch.start_y = NEW_START_Y;
    MoveToStart(world_.scene.particle);
    world_.scene.goal = GoalZone{NEW_GOAL_X, NEW_GOAL_Y, 0, NEW_GOAL_RADIUS};
    LevelAttached(QString());
}

// The error goes back to the caller, where FileOpen would show a message box.
bool CDesignerWindow::OpenAtStart(const QString& path, QString& error) {
    if (!host_.OpenLevel(path, error)) return false;
    LevelAttached(host_.LevelPath());
    return true;
}

void CDesignerWindow::ShowReadOnlyNote(bool on) {
    // isHidden tells whether the note was hidden by a call. isVisible would also be false while
    // the window itself is not shown yet, and the note would then be handled wrongly at start.
    if (on == !read_only_note_->isHidden()) return;
    read_only_note_->setVisible(on);
    // The note takes its height from the window rather than from the field's scale.
    if (!on || isMaximized() || isFullScreen()) return;
    // A window 700 high with a note of 40 becomes 740 high, as far as the screen allows. When the
    // note goes, the window keeps its height.
    QSize size(width(), height() + read_only_note_->sizeHint().height());
    if (const QScreen* screen = this->screen()) {
        size = size.boundedTo(screen->availableGeometry().size());
    }
    resize(size);
}

void CDesignerWindow::FocusField() { view_->setFocus(Qt::OtherFocusReason); }

// The one path by which a new or opened level reaches the window; the host must already have put
// it in the world. An empty path means untitled and is never read-only.
void CDesignerWindow::LevelAttached(const QString& path) {
    read_only_ = !path.isEmpty() && LevelIsReadOnly(path);
    ShowReadOnlyNote(read_only_);
    document_.Reset();
    // Set to false outright instead of from IsModified(), since the course panel still holds the
    // former level until it is told below.
    host_.SetLevelModified(false);
    view_->OnInitialUpdate();
    // Called by hand, because the scene was replaced without an edit command of the document.
    SceneChanged();
    SelectionChanged();
    course_->LevelAttached(path);
    // Last, since the title's modified mark also depends on the course panel.
    UpdateTitle();
}

bool CDesignerWindow::IsModified() const {
    // The null test allows for a call before the course panel exists.
    return !stack_->isClean() || (course_ != nullptr && course_->IsAboutEdited());
}

void CDesignerWindow::UpdateTitle() {
    // Qt replaces [*] with the modified mark, or with nothing when the window is not modified;
    // setWindowModified needs it in the title.
    QString title = host_.LevelTitle() + QStringLiteral("[*]");
    if (read_only_) title += QStringLiteral(" ") + tr("(読み取り専用)");
    setWindowTitle(title + QStringLiteral(" - ") + tr("Zeph レベルエディタ"));
    setWindowModified(IsModified());
}

void CDesignerWindow::UpdateCounts() {
    const ObjectCounts counts = CountObjects(world_.scene);
    // Each arg fills the lowest-numbered place left, so the order of the calls must follow %1 to
    // %4.
    counts_->setText(tr("電荷 %1/%2  磁界 %3/%4")
                         .arg(counts.charges)
                         .arg(MAX_CHARGES)
                         .arg(counts.regions)
                         .arg(MAX_REGIONS));
}

// The layer is marked before the repaint is asked for, so that overlaps, markers and selection are
// redrawn with the field.
void CDesignerWindow::SceneChanged() {
    layer_->Changed();
    view_->RequestRepaint(true);
    test_play_->SceneEdited();
    views_->SceneChanged();
    live_check_->Changed();
    properties_->Refresh();
    UpdateCounts();
}

// The field picture does not depend on the selection, so only the layer's changes are shown.
void CDesignerWindow::SelectionChanged() {
    layer_->Changed();
    properties_->Refresh();
    view_->ShowLayerChanges();
}

void CDesignerWindow::Report(EditStatus status) {
    switch (status) {
        case EditStatus::ChargesFull:
            statusBar()->showMessage(
                tr("電荷は %1 個までです。これ以上は置けません。").arg(MAX_CHARGES),
                STATUS_MESSAGE_MS);
            return;
        case EditStatus::RegionsFull:
            statusBar()->showMessage(
                tr("磁界は %1 個までです。これ以上は置けません。").arg(MAX_REGIONS),
                STATUS_MESSAGE_MS);
            return;
        case EditStatus::InvalidValue:
            statusBar()->showMessage(tr("値が 0 の物は置けません。"), STATUS_MESSAGE_MS);
            return;
        // Named rather than covered by a default, so that a compiler can warn when a new status
        // has no case. Both leave the current message standing.
        case EditStatus::Done:
        case EditStatus::Unchanged:
            return;
    }
}

// True means the caller may discard the level. A Yes whose save fails or is cancelled gives false,
// so the changes stay in the window.
bool CDesignerWindow::SaveModified() {
    if (!IsModified()) return true;
    switch (AskSaveChanges(this, host_.LevelTitle())) {
        case SaveAnswer::Yes:
            return FileSave();
        case SaveAnswer::No:
            return true;
        case SaveAnswer::Cancel:
            break;
    }
    return false;
}

bool CDesignerWindow::FileNew() {
    // The run is tested first, so no question about saving appears during one.
    if (test_play_->active() || !SaveModified()) return false;
    NewLevelAtStart();
    return true;
}

bool CDesignerWindow::FileOpen(const QString& named) {
    if (test_play_->active() || !SaveModified()) return false;
    // Changes are dealt with before the dialog opens, so cancelling the dialog leaves the current
    // level open but perhaps already saved.
    const QString path = named.isEmpty() ? PromptFileName(this, false, host_.LevelPath()) : named;
    if (path.isEmpty()) return false;
    QString error;
    // On failure the host has changed nothing, so the current level stays attached with its
    // history.
    if (!host_.OpenLevel(path, error)) {
        ShowMessageBox(this, error, MessageIcon::Warning);
        return false;
    }
    // The host's path is used instead of the one asked for, because the host gives it as absolute.
    LevelAttached(host_.LevelPath());
    return true;
}

bool CDesignerWindow::FileSave() {
    if (test_play_->active()) return false;
    if (read_only_) {
        ShowMessageBox(this,
                       tr("このレベルは読み取り専用です。別の場所に名前を付けて保存してください。"),
                       MessageIcon::Information);
        return FileSaveAs();
    }
    // An untitled level has no file to overwrite and needs a name first.
    if (host_.LevelPath().isEmpty()) return FileSaveAs();
    return SaveTo(host_.LevelPath());
}

bool CDesignerWindow::FileSaveAs() {
    if (test_play_->active()) return false;
    const QString initial = host_.LevelPath().isEmpty() ? host_.LevelTitle() : host_.LevelPath();
    const QString path = PromptFileName(this, true, initial);
    if (path.isEmpty()) return false;
    // Tested before anything is written, so a refusal leaves level, history and title as they
    // were.
    if (LevelIsReadOnly(path)) {
        ShowMessageBox(this, tr("このフォルダーには保存できません。"), MessageIcon::Warning);
        return false;
    }
    return SaveTo(path);
}

bool CDesignerWindow::SaveTo(const QString& path) {
    QString error;
    if (!host_.SaveLevel(path, error)) {
        ShowMessageBox(this, error, MessageIcon::Warning);
        return false;
    }
    // Neither way here leads to a read-only place: FileSave turns such a level over to FileSaveAs,
    // which tests its target.
    read_only_ = false;
    ShowReadOnlyNote(false);
    document_.UndoStack()->setClean();
    course_->LevelSaved(host_.LevelPath());
    // Asked only after the stack and the panel have both been told of the save, since IsModified()
    // joins the two. The stack emits no cleanChanged when only the course panel had edits, so host
    // and title are updated here as well.
    host_.SetLevelModified(IsModified());
    UpdateTitle();
    return true;
}

void CDesignerWindow::StartTestRun() {
    // During the run the mouse release is swallowed before it reaches FieldMouseEvent, so an open
    // drag or band would otherwise still be open afterwards.
    if (document_.Dragging()) document_.EndDrag();
    band_from_.reset();
    layer_->SetRubberBand(std::nullopt);
    history_->setEnabled(false);
    test_play_->Start();
}

void CDesignerWindow::Escape() {
    // When Stop reports that it did something, the key is used up; the selection is cleared only
    // by an Escape without a run.
    if (test_play_->Stop()) return;
    document_.ClearSelection();
}

void CDesignerWindow::closeEvent(QCloseEvent* event) {
    // The run must end first, because FileSave refuses while one is active and a Yes to the
    // question could then never close the window.
    if (test_play_->active()) test_play_->Stop();
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    // Saved only once closing is certain; a cancelled close writes nothing.
    SaveLayout();
    event->accept();
}

QPointF CDesignerWindow::ToField(const QPointF& view_point) const {
    return view_->ToField(view_point);
}

// True swallows an event before the view sees it. Outside a run the window handles mouse and keys
// in the view's place; during one the mouse is swallowed and the keys go through.
bool CDesignerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return QMainWindow::eventFilter(watched, event);
    const bool running = world_.run.flags.running;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return running || FieldMouseEvent(event);
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // During a run the view's own handling thrusts with the arrows.
            return !running && FieldKeyEvent(static_cast<QKeyEvent*>(event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return FieldDropEvent(event);
        default:
            return false;
    }
}

bool CDesignerWindow::FieldMouseEvent(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = ToField(mouse->position());
    // Remembered for Tab, which comes without a position and cycles through what lies under the
    // pointer.
    pointer_ = at;
    const bool extend = mouse->modifiers() & Qt::ShiftModifier;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() != Qt::LeftButton || test_play_->active()) return true;
            view_->setFocus(Qt::MouseFocusReason);
            // With a palette tool chosen, a press places an object, even on top of another, and
            // starts neither a selection nor a drag.
            if (const std::optional<PaletteItem> item = palette_->Tool()) {
                Report(document_.AddFromPalette(*item, at.x(), at.y()));
                return true;
            }
            if (extend) {
                // A Shift press that hits nothing starts a band that adds to the selection instead
                // of replacing it.
                if (!document_.ClickAt(at.x(), at.y(), true)) {
                    band_from_ = at;
                    band_extends_ = true;
                }
                return true;
            }
            // A press that starts no drag clears the selection and opens a new band.
            if (!document_.BeginDrag(at.x(), at.y())) {
                document_.ClearSelection();
                band_from_ = at;
                band_extends_ = false;
            }
            return true;
        case QEvent::MouseMove:
            if (document_.Dragging()) {
                document_.DragTo(at.x(), at.y());
            } else if (band_from_) {
                // Normalizing allows a pull in any direction: from (50, 40) to (20, 10) gives a
                // band at (20, 10), 30 wide and 30 high.
                layer_->SetRubberBand(QRectF(*band_from_, at).normalized().toRect());
                view_->ShowLayerChanges();
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (mouse->button() != Qt::LeftButton) return true;
            if (document_.Dragging()) document_.EndDrag();
            if (band_from_) {
                // Selects by the exact points, not by the rounded band that was drawn. A click
                // without a move also comes here, with a band of no size.
                document_.SelectRect(band_from_->x(), band_from_->y(), at.x(), at.y(),
                                     band_extends_);
                band_from_.reset();
                layer_->SetRubberBand(std::nullopt);
                view_->ShowLayerChanges();
            }
            return true;
        // Qt sends a double click in place of the second press, so that one neither places nor
        // drags anything.
        default:
            return true;
    }
}

bool CDesignerWindow::FieldKeyEvent(QKeyEvent* event) {
    if (event->type() != QEvent::KeyPress) return true;
    const int key = event->key();
    // Tab with Ctrl, Alt or Shift is not taken as cycling and falls through to the end, where it
    // does nothing.
    if (key == Qt::Key_Tab && !(event->modifiers() & ~Qt::KeypadModifier)) {
        document_.CycleAt(pointer_.x(), pointer_.y());
        return true;
    }
    if (ArrowDx(key) != 0 || ArrowDy(key) != 0) {
        // Shift and Left give (-10, 0); Down alone gives (0, 1).
        const int step = (event->modifiers() & Qt::ShiftModifier) ? NUDGE_FAR : NUDGE;
        Report(document_.Nudge(ArrowDx(key) * step, ArrowDy(key) * step));
        return true;
    }
    // Whatever else reaches the field does nothing here: Space toggles no region mode.
    return true;
}

bool CDesignerWindow::FieldDropEvent(QEvent* event) {
    const QString mime_type = QString::fromLatin1(PALETTE_MIME_TYPE);
    // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves all
    // three types.
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* mime = drop->mimeData();
    if (mime == nullptr || !mime->hasFormat(mime_type) || test_play_->active()) return true;
    const std::optional<PaletteItem> item = PalettePanel::ItemOfMime(mime->data(mime_type));
    if (!item) return true;
    drop->acceptProposedAction();
    // Enter and move only accept the drag, so that the drop can follow; the object is placed on
    // the drop alone.
    if (event->type() == QEvent::Drop) {
        const QPointF at = ToField(drop->position());
        Report(document_.AddFromPalette(*item, at.x(), at.y()));
    }
    return true;
}

void CDesignerWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The null test keeps a language event that arrives before the docks exist from reaching
    // Retranslate.
    if (event->type() == QEvent::LanguageChange && palette_dock_ != nullptr) Retranslate();
}

void CDesignerWindow::RestoreLayout() {
    const IniProfile profile = IniProfile::Read(profile_);
    if (const auto geometry = profile.ValueBytes(DESIGNER_SECTION, GEOMETRY_KEY)) {
        // The stored value is base64 text, as SaveLayout writes it. Without the key the default
        // geometry stays.
        restoreGeometry(QByteArray::fromBase64(*geometry));
    }
    if (const auto state = profile.ValueBytes(DESIGNER_SECTION, STATE_KEY)) {
        restoreState(QByteArray::fromBase64(*state));
    }
    const bool snap = profile.Value(DESIGNER_SECTION, SNAP_KEY) == QStringLiteral("1");
    // Only a text equal to an offered size is taken, so a damaged or outdated value leaves the
    // grid at 10.
    int grid = DEFAULT_GRID;
    if (const auto value = profile.Value(DESIGNER_SECTION, GRID_KEY)) {
        for (const int offered : SNAP_GRIDS) {
            if (*value == QString::number(offered)) grid = offered;
        }
    }
    SetSnap(snap, grid);
    views_->Restore(profile, DESIGNER_SECTION);
}

void CDesignerWindow::SaveLayout() const {
    // The profile is read again and only the designer's section is set in it, so the other
    // sections are carried over into the write.
    IniProfile profile = IniProfile::Read(profile_);
    const int grid = grids_->checkedAction() ? grids_->checkedAction()->data().toInt() : 0;
    // Geometry and state are binary; base64 turns each into a single line of plain text that fits
    // an ini value.
    std::vector<std::pair<QString, QByteArray>> entries = {
        {GEOMETRY_KEY, saveGeometry().toBase64()},
        {STATE_KEY, saveState().toBase64()},
        {SNAP_KEY, snap_->isChecked() ? "1" : "0"},
        {GRID_KEY, QByteArray::number(grid)}};
    // The views share this section, so their keys must differ from the four above.
    for (auto& entry : views_->ProfileEntries()) entries.push_back(std::move(entry));
    profile.SetSectionBytes(DESIGNER_SECTION, entries);
    profile.Write(profile_);
}

}  // namespace zeph
