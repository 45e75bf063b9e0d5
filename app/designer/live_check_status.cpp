/*
 * Keeps the answer to whether the level can be cleared in step with the edited scene. Changed()
 * drops the old answers and restarts a one-shot delay; its timeout hands the scene to the check,
 * whose answers are queued back to this object and stored by Heard(). A ticket number, raised at
 * each change, ties an answer to the scene it was made for. Label and clipboard both take their
 * words from Text(), which is built from the stored answers.
 */
#include "app/designer/live_check_status.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <cmath>

#include "app/player/player_layer.h"
#include "app/player/widgets/dialog_parts.h"

namespace zeph {

namespace {

const QColor PATH_COLOUR(0x5A, 0x3C, 0xC8, 90);  // faint violet: no charge's, goal's or hint's
constexpr double PATH_WIDTH = 2;

}  // namespace

LiveCheckStatus::LiveCheckStatus(const World& world, QWidget* parent_widget)
    : QObject(parent_widget), world_(world), label_(new QLabel(parent_widget)) {
    label_->setObjectName(QStringLiteral("liveCheckLabel"));
    delay_.setSingleShot(true);
    delay_.setInterval(DELAY_MS);
    connect(&delay_, &QTimer::timeout, this, &LiveCheckStatus::StartCheck);
}

LiveCheckStatus::~LiveCheckStatus() {
    // Its threads tell this object what they find: none may outlive it.
    check_.Stop();
    check_.Wait();
}

void LiveCheckStatus::AddActions(QMenu* menu) {
    path_toggle_ = menu->addAction(QString());
    path_toggle_->setObjectName(QStringLiteral("liveCheckPathToggle"));
    path_toggle_->setCheckable(true);
    connect(path_toggle_, &QAction::toggled, this, [this] {
        if (on_path_changed) on_path_changed();
    });
    copy_ = menu->addAction(QString());
    copy_->setObjectName(QStringLiteral("liveCheckCopy"));
    copy_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copy_, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(Text()); });
    Retranslate();
}

void LiveCheckStatus::Retranslate() {
    // The actions are null until AddActions() has run, and a language change may come before that;
    // the label is there from the constructor on.
    if (path_toggle_ != nullptr) path_toggle_->setText(tr("見つかった走りの道筋を表示(&W)"));
    if (copy_ != nullptr) copy_->setText(tr("確認の結果をコピー(&C)"));
    Show();
}

void LiveCheckStatus::Changed() {
    check_.Stop();
    // Stopping the check cannot take back an answer already queued to the event loop. Once the
    // ticket is 5, an answer told with 4 is dropped in Heard() and cannot fill the label for the
    // new scene.
    ++ticket_;
    searching_ = true;
    first_.reset();
    key_presses_.reset();
    forgiving_ticks_.reset();
    SetPath(Track{});
    Show();
    // Starting a running timer restarts it: with a delay of 500 ms, changes at 0 and 300 ms give
    // one check, at 800 ms.
    delay_.start();
}

void LiveCheckStatus::StartCheck() {
    const unsigned ticket = ticket_;
    check_.Start(world_.scene, settings_, ticket,
                 [this](unsigned told, const LiveCheckAnswer& answer) {
                     // The answer is copied into the queued call, so Heard() changes the label and
                     // the stored answers on this object's own thread, whichever thread tells it.
                     QMetaObject::invokeMethod(
                         this, [this, told, answer] { Heard(told, answer); }, Qt::QueuedConnection);
                 });
}

void LiveCheckStatus::Heard(unsigned ticket, const LiveCheckAnswer& answer) {
    if (ticket != ticket_) return;
    using Kind = LiveCheckAnswer::Kind;
    switch (answer.kind) {
        case Kind::Cleared:
        case Kind::NoKeys:
        case Kind::NotFound:
            searching_ = false;
            first_ = answer;
            // The track is kept as path_ alone. When nothing was found, the path stays empty, as
            // Changed() left it.
            first_->track = Track{};
            if (answer.kind != Kind::NotFound) SetPath(answer.track);
            break;
        case Kind::Simplified:
            key_presses_ = answer.key_presses;
            SetPath(answer.track);
            break;
        case Kind::Forgiving:
            forgiving_ticks_ = answer.forgiving_ticks;
            break;
    }
    Show();
}

QString LiveCheckStatus::Text() const {
    using Kind = LiveCheckAnswer::Kind;
    if (searching_ || !first_) return tr("確認中…");
    switch (first_->kind) {
        case Kind::NoKeys:
            return tr("キーを押さなくてもクリアします");
        case Kind::NotFound:
            return tr("クリアは見つかっていません（%1 秒探しました）")
                .arg(std::lround(first_->searched_seconds));
        default:
            break;
    }
    QString text =
        tr("クリアできます  %1（最初に見つかった走り）").arg(ShownSeconds(first_->clear_seconds));
    if (key_presses_) text += QStringLiteral("  ") + tr("キー %1回").arg(*key_presses_);
    // Zero is an answer too, shown as no margin, while an unset value means not told yet and adds
    // nothing. A margin of 2 reads ±2.
    if (forgiving_ticks_) {
        text += QStringLiteral("  ") +
                (*forgiving_ticks_ > 0 ? tr("余裕 ±%1").arg(*forgiving_ticks_) : tr("余裕なし"));
    }
    return text;
}

void LiveCheckStatus::Show() { label_->setText(Text()); }

void LiveCheckStatus::SetPath(const Track& track) {
    QPainterPath path = PathOf(&track);
    // Empty follows empty at each change while no plan is known; returning here spares a repaint.
    if (path.isEmpty() && path_.isEmpty()) return;
    path_ = path;
    if (on_path_changed && path_toggle_ != nullptr && path_toggle_->isChecked()) on_path_changed();
}

void LiveCheckStatus::PaintPath(QPainter& painter) const {
    if (path_toggle_ == nullptr || !path_toggle_->isChecked() || path_.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(PATH_COLOUR, PATH_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path_);
    painter.restore();
}

}  // namespace zeph
