#include "app/designer/designer_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/classic/ini_profile.h"
#include "app/classic/message_box.h"
#include "app/classic/zeph_view.h"
#include "app/designer/level_access.h"
#include "app/designer/test_play.h"

namespace zeph {

namespace {

const QString DESIGNER_SECTION = QStringLiteral("Designer");
const QString GEOMETRY_KEY = QStringLiteral("Geometry");
const QString STATE_KEY = QStringLiteral("State");

// Where a first level has its start point and goal.
constexpr double NEW_START_X = 120;
constexpr double NEW_START_Y = 380;
constexpr double NEW_GOAL_X = 820;
constexpr double NEW_GOAL_Y = 380;
constexpr double NEW_GOAL_RADIUS = 45;

QString PromptFileName(QWidget* parent, bool save, const QString& initial) {
    QFileDialog dialog(parent, save ? CDesignerWindow::tr("名前を付けて保存")
                                    : CDesignerWindow::tr("開く"));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(CDesignerWindow::tr("すべてのファイル") + QStringLiteral(" (*)"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!initial.isEmpty()) dialog.selectFile(initial);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

CDesignerWindow::CDesignerWindow(World& world, DesignerHost& host, QString profile,
                                 QWidget* parent)
    : QMainWindow(parent), world_(world), host_(host), profile_(std::move(profile)) {
    setObjectName(QStringLiteral("designerWindow"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    read_only_note_ = new QLabel(central);
    read_only_note_->setObjectName(QStringLiteral("readOnlyNote"));
    read_only_note_->setMargin(4);
    read_only_note_->setStyleSheet(QStringLiteral("background: #FFF3C4; color: #3A3000;"));
    read_only_note_->hide();
    layout->addWidget(read_only_note_);
    view_ = new CZephView(world_, central);
    view_->setObjectName(QStringLiteral("designerView"));
    view_->SetFitToView(true);
    view_->setMinimumSize(FIELD_WIDTH / 4, FIELD_HEIGHT / 4);
    view_->installEventFilter(this);
    layout->addWidget(view_, 1);
    setCentralWidget(central);

    test_play_ = std::make_unique<TestPlay>(world_, *view_, this);
    view_->SetLayer(&test_play_->layer());
    test_play_->on_restored = [this] { view_->setFocus(Qt::OtherFocusReason); };

    counts_ = new QLabel(this);
    counts_->setObjectName(QStringLiteral("countsLabel"));
    statusBar()->addPermanentWidget(counts_);

    CreateActions();
    CreateDocks();
    resize(FIELD_WIDTH + 420, FIELD_HEIGHT + 120);
    RestoreLayout();
}

CDesignerWindow::~CDesignerWindow() { view_->removeEventFilter(this); }

void CDesignerWindow::CreateActions() {
    QMenu* file = menuBar()->addMenu(tr("ファイル(&F)"));
    const auto add = [this](QMenu* menu, const QString& text, QKeySequence key, auto slot) {
        QAction* action = menu->addAction(text);
        if (!key.isEmpty()) action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(file, tr("新規作成(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { FileNew(); });
    add(file, tr("開く(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { FileOpen(); });
    add(file, tr("上書き保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { FileSave(); });
    add(file, tr("名前を付けて保存(&A)..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [this] { FileSaveAs(); });
    file->addSeparator();
    add(file, tr("終了(&X)"), QKeySequence(), [this] { close(); });

    QMenu* play = menuBar()->addMenu(tr("テスト(&T)"));
    add(play, tr("テストプレイ(&P)"), QKeySequence(Qt::Key_F5), [this] { StartTestRun(); });
    add(play, tr("停止 / 選択解除"), QKeySequence(Qt::Key_Escape), [this] { Escape(); });
}

void CDesignerWindow::CreateDocks() {}

void CDesignerWindow::NewLevelAtStart() {
    host_.NewLevel();
    LaunchSettings& launch = world_.scene.particle.launch;
    launch.start_x = NEW_START_X;
    launch.start_y = NEW_START_Y;
    MoveToStart(world_.scene.particle);
    world_.scene.goal = GoalZone{NEW_GOAL_X, NEW_GOAL_Y, 0, NEW_GOAL_RADIUS};
    LevelAttached(QString());
}

bool CDesignerWindow::OpenAtStart(const QString& path, QString& error) {
    if (!host_.OpenLevel(path, error)) return false;
    LevelAttached(host_.LevelPath());
    return true;
}

void CDesignerWindow::FocusField() { view_->setFocus(Qt::OtherFocusReason); }

void CDesignerWindow::LevelAttached(const QString& path) {
    read_only_ = !path.isEmpty() && LevelIsReadOnly(path);
    read_only_note_->setText(
        tr("このレベルは書き込めないフォルダーにあります。読み取り専用で開きました。保存するには"
           "「名前を付けて保存」で別の場所を選んでください。"));
    read_only_note_->setVisible(read_only_);
    modified_ = false;
    host_.SetLevelModified(false);
    view_->OnInitialUpdate();
    test_play_->SceneEdited();
    UpdateTitle();
}

bool CDesignerWindow::IsModified() const { return modified_; }

void CDesignerWindow::UpdateTitle() {
    QString title = host_.LevelTitle() + QStringLiteral("[*]");
    if (read_only_) title += QStringLiteral(" ") + tr("(読み取り専用)");
    setWindowTitle(title + QStringLiteral(" - ") + tr("Zeph レベルエディタ"));
    setWindowModified(IsModified());
}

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
    if (test_play_->active() || !SaveModified()) return false;
    NewLevelAtStart();
    return true;
}

bool CDesignerWindow::FileOpen(const QString& named) {
    if (test_play_->active() || !SaveModified()) return false;
    const QString path = named.isEmpty() ? PromptFileName(this, false, QString()) : named;
    if (path.isEmpty()) return false;
    QString error;
    if (!host_.OpenLevel(path, error)) {
        ShowMessageBox(this, error, MessageIcon::Warning);
        return false;
    }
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
    if (host_.LevelPath().isEmpty()) return FileSaveAs();
    return SaveTo(host_.LevelPath());
}

bool CDesignerWindow::FileSaveAs() {
    if (test_play_->active()) return false;
    const QString initial = host_.LevelPath().isEmpty() ? host_.LevelTitle() : host_.LevelPath();
    const QString path = PromptFileName(this, true, initial);
    if (path.isEmpty()) return false;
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
    read_only_ = false;
    read_only_note_->hide();
    modified_ = false;
    UpdateTitle();
    return true;
}

void CDesignerWindow::StartTestRun() {
    test_play_->Start();
}

void CDesignerWindow::Escape() {
    if (test_play_->Stop()) return;
}

void CDesignerWindow::closeEvent(QCloseEvent* event) {
    if (test_play_->active()) test_play_->Stop();
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    SaveLayout();
    event->accept();
}

bool CDesignerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return !world_.run.flags.running;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // During a run the arrows thrust; outside one the classic key handling has nothing to
            // do here.
            return !world_.run.flags.running;
        case QEvent::DragEnter:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

void CDesignerWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) UpdateTitle();
}

void CDesignerWindow::RestoreLayout() {
    const IniProfile profile = IniProfile::Read(profile_);
    if (const auto geometry = profile.ValueBytes(DESIGNER_SECTION, GEOMETRY_KEY)) {
        restoreGeometry(QByteArray::fromBase64(*geometry));
    }
    if (const auto state = profile.ValueBytes(DESIGNER_SECTION, STATE_KEY)) {
        restoreState(QByteArray::fromBase64(*state));
    }
}

void CDesignerWindow::SaveLayout() const {
    IniProfile profile = IniProfile::Read(profile_);
    profile.SetSectionBytes(DESIGNER_SECTION, {{GEOMETRY_KEY, saveGeometry().toBase64()},
                                               {STATE_KEY, saveState().toBase64()}});
    profile.Write(profile_);
}

}  // namespace zeph
