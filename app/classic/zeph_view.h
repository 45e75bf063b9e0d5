#pragma once

#include <QBasicTimer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "edit/dialogs/qt_editor_host.h"
#include "edit/edit_commands.h"
#include "model/world.h"
#include "render/image_surface.h"
#include "run/game_run.h"
#include "run/play_session.h"

class QRegion;

namespace zeph {

// What the player's window paints over the field image: the player's layer. The image itself is
// never drawn on by it.
class ViewLayer {
  public:
    virtual ~ViewLayer() = default;
    // Paints over the field image. The painter maps field pixels to the view by a scale alone
    // (field point (0, 0) on the view's), the device's pixel ratio aside.
    virtual void Paint(QPainter& painter) = 0;
    // The field-pixel parts that have changed since the last call and must be repainted.
    virtual QRegion TakeChanged() = 0;
};

// Shows the box of an end of a run in place of the view's message box.
class RunEndBoxes {
  public:
    virtual ~RunEndBoxes() = default;
    virtual void ShowRunEndBox(const RunEnd& end) = 0;
};

// The play-field view. It owns the persistent picture of the field: every handler draws into
// it and stays drawn until something paints over it; a paint only shows the picture. Mouse, key
// and timer events and the view's commands are handed to the game and editor functions.
class CZephView final : public QWidget, public RunHost {
    Q_OBJECT

  public:
    CZephView(World& world, QWidget* parent);

    // The state rule of a command the view carries out (game, edit modes, lock, region click mode,
    // undo); nullopt for any other command.
    std::optional<CommandState> QueryCommand(int id) const;
    // Carries out one of the view's commands after asking its rule. False for other ids.
    bool OnCommand(int id);

    // A document was attached (start-up, New, Open): repaint with the background erased; a run
    // being recorded is dropped and a replay mode ends.
    void OnInitialUpdate();

    // Queues a repaint like the platform's: later, erase the picture to white if asked (requests
    // add up until it runs), run the full redraw and show the result.
    void RequestRepaint(bool erase);

    ImageSurface& surface() { return surface_; }

    // The player's window: its layer over the field (nullptr: none, as in the classic window),
    // and the field scaled down to fit the view when the view is smaller than the field
    // (smoothly, keeping its aspect ratio; the picture underneath stays the field's size).
    void SetLayer(ViewLayer* layer);
    void SetFitToView(bool fit);
    // Field pixels per view pixel is 1 / Scale(); 1 unless fitting a smaller view or zoomed.
    double Scale() const { return scale_; }
    // A zoom of the display alone, over the fit (1: none, as in the classic window), with the
    // field's top left shown at `origin` (view pixels); the field picture is unchanged.
    void SetDisplayZoom(double zoom, QPointF origin);
    double DisplayZoom() const { return zoom_; }
    QPointF DisplayOrigin() const { return origin_; }
    // A point of the view in field pixels.
    QPointF ToField(const QPointF& view) const;
    // Repaints what the layer says has changed.
    void ShowLayerChanges();
    bool RunTimerActive() const { return timer_.isActive(); }

    // Told after an edit, a deletion or an undo changed the scene.
    std::function<void()> on_scene_changed;
    // Told (from the event loop, after the drop has completed) the local files dropped on the view.
    std::function<void(const QStringList&)> on_files_dropped;
    // The player's window: the boxes of a run's ends shown in place of the message box (nullptr:
    // the message box). It must outlive its use here.
    void SetRunEndBoxes(RunEndBoxes* boxes) { end_boxes_ = boxes; }

    // F5, Esc, the arrow keys and the run timer go through the session: it records every run,
    // or in replay mode plays a key file, and tells its observers what happens.
    PlaySession& session() { return session_; }

    // RunHost
    void SetRunTimer() override;
    void KillRunTimer() override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void ShowRunEndBox(const RunEnd& end) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Every handler draws on a fresh drawing context and shows what it drew.
    Surface& BeginDraw();
    void EndDraw();
    // Queues the repaint of what was drawn since the last time.
    void ShowDrawn();
    void ProcessRepaint();
    void SceneChanged(bool changed);
    void UpdateScale();
    // A field-pixel rectangle as the view's pixels it shows on.
    QRect ToView(const QRect& field) const;

    World& world_;
    ImageSurface surface_;
    QtEditorHost editor_host_;
    PlaySession session_;
    QBasicTimer timer_;
    bool repaint_pending_ = false;
    bool repaint_erase_ = false;
    ViewLayer* layer_ = nullptr;
    RunEndBoxes* end_boxes_ = nullptr;
    bool fit_ = false;
    double scale_ = 1.0;
    double zoom_ = 1.0;
    QPointF origin_;
};

}  // namespace zeph
