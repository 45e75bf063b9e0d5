#pragma once

#include <QRect>
#include <QRegion>
#include <functional>
#include <optional>

#include "app/classic/zeph_view.h"
#include "edit/design/design_document.h"
#include "model/world.h"

namespace zeph {

// The designer's layer over the field picture: under it the player's layer (the particle's
// marker and coast), then, outside a test run, the outlines of regions that overlap others,
// markers on charges too small to draw, the selection as a dashed outline with handles, and
// the rubber band. Nothing of it is ever drawn into the field picture.
class DesignerLayer final : public ViewLayer {
  public:
    // All three must outlive the layer. The selection drawn is the document's.
    DesignerLayer(const World& world, const DesignDocument& document, ViewLayer& under)
        : world_(world), document_(document), under_(under) {}

    // In field pixels; nullopt: none. Repaints the layer.
    void SetRubberBand(std::optional<QRect> band);
    // The scene or the selection changed: the whole layer is repainted.
    void Changed() { changed_ = true; }

    // Paints over the selection outside a test run, in field pixels; set it, then Changed().
    std::function<void(QPainter&)> paint_over;

    const Selection& selection() const { return document_.CurrentSelection(); }
    const std::optional<QRect>& rubber_band() const { return band_; }

    void Paint(QPainter& painter) override;
    QRegion TakeChanged() override;

  private:
    void PaintOverlaps(QPainter& painter) const;
    void PaintMarkers(QPainter& painter) const;
    void PaintSelection(QPainter& painter) const;

    const World& world_;
    const DesignDocument& document_;
    ViewLayer& under_;
    std::optional<QRect> band_;
    bool changed_ = true;
    bool painted_running_ = false;
};

}  // namespace zeph
