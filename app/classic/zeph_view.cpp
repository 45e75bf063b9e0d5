/*
 * Shows the world through an off-screen surface and passes commands, mouse, keys and timer ticks
 * to the editing functions and the run session. A handler that draws takes the surface from
 * BeginDraw, and EndDraw turns the rectangles drawn since into a Qt update, so the screen itself
 * changes later, in paintEvent. The session gets the view as its host and calls back to start or
 * stop the timer and to show boxes. Field and window coordinates are tied by scale_ and origin_:
 * ToView maps changed rectangles outwards, ToField maps the pointer back.
 */
#include "app/classic/zeph_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "app/classic/message_box.h"
#include "app/classic/translated_text.h"
#include "app/classic/virtual_keys.h"
#include "edit/pointer_edit.h"
#include "model/convert.h"
#include "render/hud.h"
#include "render/scene_renderer.h"
#include "resources/command_ids.h"

namespace zeph {

namespace {

// URLs that are not local files are skipped, so a drag holding only web links gives an empty list
// and is not accepted.
QStringList LocalFiles(const QMimeData* mime) {
    QStringList files;
    if (mime == nullptr || !mime->hasUrls()) return files;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) files.push_back(url.toLocalFile());
    }
    return files;
}

bool IsGameCommand(int id) { return id == ID_GAME_START || id == ID_GAME_STOP; }

}  // namespace

CZephView::CZephView(World& world, QWidget* parent)
    : QWidget(parent), world_(world), editor_host_(this, [this] { RequestRepaint(false); }) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    // Qt no longer clears the background before a paint, so paintEvent must cover the whole
    // exposed region itself, the area outside the field included.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::optional<CommandState> CZephView::QueryCommand(int id) const {
    // Start and stop are enabled whether or not a run is going; other ids are left to the editor's
    // rules.
    if (IsGameCommand(id)) return CommandState{true, std::nullopt};
    return QueryEditCommand(world_, id);
}

// False means only that the id is unknown here. A disabled command returns true without running,
// so the caller sees it as handled.
bool CZephView::OnCommand(int id) {
    const std::optional<CommandState> state = QueryCommand(id);
    if (!state) return false;
    if (!state->enabled) return true;
    Surface& surface = BeginDraw();
    if (id == ID_GAME_START) {
        session_.Start(world_, surface, *this);
    } else if (id == ID_GAME_STOP) {
        session_.Stop(world_, surface, *this);
    } else {
        SceneChanged(RunEditCommand(world_, surface, editor_host_, id));
    }
    EndDraw();
    return true;
}

void CZephView::OnInitialUpdate() {
    session_.Reset();
    RequestRepaint(true);
}

// Requests made before the timer fires are merged into one repaint, and a single request with
// `erase` among them is enough to make that repaint erase.
void CZephView::RequestRepaint(bool erase) {
    repaint_erase_ = repaint_erase_ || erase;
    if (repaint_pending_) return;
    repaint_pending_ = true;
    QTimer::singleShot(0, this, &CZephView::ProcessRepaint);
}

void CZephView::ProcessRepaint() {
    repaint_pending_ = false;
    const bool erase = repaint_erase_;
    // Both flags are cleared before drawing, so that a request made while OnDraw runs schedules a
    // new repaint instead of being lost.
    repaint_erase_ = false;
    Surface& surface = BeginDraw();
    if (erase) surface_.Fill(WHITE);
    OnDraw(world_, surface);
    EndDraw();
}

Surface& CZephView::BeginDraw() {
    surface_.ResetTextMode();
    return surface_;
}

void CZephView::EndDraw() { ShowDrawn(); }

void CZephView::ShowDrawn() {
    // Only what was drawn is repainted: a tick of a run changes a few pixels of the field.
    QRegion region;
    for (const QRect& r : surface_.TakeDrawnRects()) region += ToView(r);
    if (layer_ != nullptr) {
        for (const QRect& r : layer_->TakeChanged()) region += ToView(r);
    }
    if (!region.isEmpty()) update(region);
}

// For changes of the layer alone, when nothing was drawn on the surface.
void CZephView::ShowLayerChanges() {
    if (layer_ == nullptr) return;
    QRegion region;
    for (const QRect& r : layer_->TakeChanged()) region += ToView(r);
    if (!region.isEmpty()) update(region);
}

void CZephView::SetLayer(ViewLayer* layer) {
    layer_ = layer;
    update();
}

void CZephView::SetFitToView(bool fit) {
    fit_ = fit;
    UpdateScale();
}

// A zoom that is not positive falls back to 1, which keeps the scale usable as a divisor in
// ToField.
void CZephView::SetDisplayZoom(double zoom, QPointF origin) {
    zoom_ = zoom > 0 ? zoom : 1.0;
    origin_ = origin;
    UpdateScale();
    // UpdateScale repaints only when the scale differs, so a move of the origin alone needs this
    // call.
    update();
}

void CZephView::UpdateScale() {
    const QSize field = surface_.Image().size();
    double scale = 1.0;
    if (fit_ && !field.isEmpty()) {
        // Fitting only ever shrinks: an 800 x 600 field in a 400 x 450 view gives min(1, 0.5,
        // 0.75) = 0.5. The zoom is applied on top, so a zoom of 2 brings that back to 1.
        scale = std::min({1.0, static_cast<double>(width()) / field.width(),
                          static_cast<double>(height()) / field.height()});
        // A view of zero width or height would give scale 0, by which ToField would divide.
        if (!(scale > 0)) scale = 1.0;
    }
    scale *= zoom_;
    if (scale != scale_) {
        scale_ = scale;
        update();
    }
}

QRect CZephView::ToView(const QRect& field) const {
    if (scale_ == 1.0 && origin_.isNull()) return field;
    // Smooth scaling reaches a pixel beyond the mapped edges.
    const int left = static_cast<int>(std::floor(field.left() * scale_ + origin_.x())) - 1;
    const int top = static_cast<int>(std::floor(field.top() * scale_ + origin_.y())) - 1;
    const int right = static_cast<int>(std::ceil((field.right() + 1) * scale_ + origin_.x())) + 1;
    const int bottom = static_cast<int>(std::ceil((field.bottom() + 1) * scale_ + origin_.y())) + 1;
    // QRect corners are inclusive, hence the + 1 on the way in and the - 1 here. At scale 0.5 and
    // origin 0, field columns 10 to 19 give left 4 and right 11, so view columns 4 to 10 are
    // repainted.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QPointF CZephView::ToField(const QPointF& view) const { return (view - origin_) / scale_; }

// Takes the result of an edit: without a change nobody is told, otherwise the session hears of it
// before the outside callback.
void CZephView::SceneChanged(bool changed) {
    if (!changed) return;
    session_.SceneChanged();
    if (on_scene_changed) on_scene_changed();
}

// The slowdown is read only here, so a new value takes effect when the timer is next started. A
// slowdown of 3 puts the ticks three times as far apart.
void CZephView::SetRunTimer() { timer_.start(RUN_TIMER_PERIOD_MS * session_.slowdown(), this); }

void CZephView::KillRunTimer() { timer_.stop(); }

void CZephView::ShowMessage(const std::string& text, MessageIcon icon) {
    // The box's own event loop paints what the run has drawn so far.
    ShowDrawn();
    ShowMessageBox(this, QString::fromStdString(text), icon);
}

void CZephView::ShowRunEndBox(const RunEnd& end) {
    ShowDrawn();
    // An installed end-box handler replaces the standard message box entirely.
    if (end_boxes_ != nullptr) {
        end_boxes_->ShowRunEndBox(end);
        return;
    }
    // The run's message box, its text in the interface's language.
    ShowMessageBox(this, RunEndText(end), end.icon);
}

void CZephView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage& image = surface_.Image();
    const QRect shown(origin_.toPoint(),
                      QSize(static_cast<int>(std::ceil(image.width() * scale_)),
                            static_cast<int>(std::ceil(image.height() * scale_))));
    // Unscaled and unshifted, view and field coordinates are the same, so each exposed rectangle
    // serves as both target and source.
    if (scale_ == 1.0 && origin_.isNull()) {
        // Box by box: the status line and the particle far below it are two small copies, not
        // one of the box around both.
        for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), image, r);
    } else {
        painter.save();
        // Enlarged, the field's pixels stay square blocks, so that each reads where it is.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ < 1.0);
        painter.translate(origin_);
        painter.scale(scale_, scale_);
        painter.drawImage(QPointF(0, 0), image);
        painter.restore();
    }
    // Outside the field the client area stays white.
    const QRegion outside = QRegion(event->rect()) - QRegion(shown);
    for (const QRect& r : outside) painter.fillRect(r, Qt::white);
    if (layer_ != nullptr) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(origin_);
        painter.scale(scale_, scale_);
        // Set after the transform, so the clip is in field coordinates and the layer cannot paint
        // beyond the field's edges.
        painter.setClipRect(image.rect());
        layer_->Paint(painter);
    }
}

void CZephView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateScale();
}

void CZephView::mousePressEvent(QMouseEvent* event) {
    const QPointF at = ToField(event->position());
    // The mapped position is fractional when scaled; the editing functions take whole field
    // pixels.
    const std::int32_t x = TruncToInt32(at.x());
    const std::int32_t y = TruncToInt32(at.y());
    if (event->button() == Qt::LeftButton) {
        Surface& surface = BeginDraw();
        SceneChanged(OnLButtonDown(world_, editor_host_, surface, x, y));
        EndDraw();
    } else if (event->button() == Qt::RightButton) {
        Surface& surface = BeginDraw();
        SceneChanged(OnRButtonDown(world_, surface, x, y));
        EndDraw();
    }
}

// The second press of a double click is a double-click message of its own, which the view does
// not handle: one double click edits or deletes once.
void CZephView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

// Mouse tracking is on, so this also runs with no button held; a repaint is requested only when
// the readout reports that it drew.
void CZephView::mouseMoveEvent(QMouseEvent* event) {
    Surface& surface = BeginDraw();
    const QPointF at = ToField(event->position());
    if (DrawCursorReadout(world_, surface, TruncToInt32(at.x()), TruncToInt32(at.y()))) {
        EndDraw();
    }
}

void CZephView::keyPressEvent(QKeyEvent* event) {
    // Keys with Alt held are system keys and no key messages of the view.
    if (event->modifiers() & Qt::AltModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Auto-repeated presses are passed on too, and a key without a virtual-key code arrives as 0.
    session_.Key(world_, VirtualKeyOf(event->key()), true);
}

void CZephView::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat sends further presses only, never a release before the key is let go.
    if (event->isAutoRepeat() || (event->modifiers() & Qt::AltModifier)) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    session_.Key(world_, VirtualKeyOf(event->key()), false);
}

void CZephView::timerEvent(QTimerEvent* event) {
    // Timers other than the run's belong to the base class.
    if (event->timerId() != timer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    Surface& surface = BeginDraw();
    session_.Tick(world_, surface, *this);
    EndDraw();
}

void CZephView::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CZephView::dragMoveEvent(QDragMoveEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CZephView::dropEvent(QDropEvent* event) {
    // The paths are copied out now because the mime data need not outlive the event. The delayed
    // call is bound to the view and is dropped if the view is destroyed first.
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    // Message boxes and the open run after the drag-and-drop exchange has finished.
    QTimer::singleShot(0, this, [this, files] {
        if (on_files_dropped) on_files_dropped(files);
    });
}

}  // namespace zeph
