#pragma once

#include <QRect>
#include <QRegion>
#include <optional>

#include "app/classic/zeph_view.h"
#include "edit/design/design_object.h"
#include "model/world.h"

namespace zeph {

// The designer's layer over the field picture: under it the player's layer (the particle's
// marker and coast), then, outside a test run, the outlines of regions that overlap others,
// markers on charges too small to draw, the selection as a dashed outline with handles, and
// the rubber band. Nothing of it is ever drawn into the field picture.
class DesignerLayer final : public ViewLayer {
  public:
    // Both must outlive the layer.
    DesignerLayer(const World& world, ViewLayer& under) : world_(world), under_(under) {}

    // What is shown; each call repaints the layer.
    void SetSelection(const Selection& selection);
    // In field pixels; nullopt: none.
    void SetRubberBand(std::optional<QRect> band);
    // The scene changed: markers and outlines follow.
    void SceneChanged() { changed_ = true; }

    const Selection& selection() const { return selection_; }
    const std::optional<QRect>& rubber_band() const { return band_; }

    void Paint(QPainter& painter) override;
    QRegion TakeChanged() override;

  private:
    void PaintOverlaps(QPainter& painter) const;
    void PaintMarkers(QPainter& painter) const;
    void PaintSelection(QPainter& painter) const;

    const World& world_;
    ViewLayer& under_;
    Selection selection_;
    std::optional<QRect> band_;
    bool changed_ = true;
    bool painted_running_ = false;
};

}  // namespace zeph
