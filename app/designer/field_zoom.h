#pragma once

#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>
#include <span>

class QEvent;

namespace zeph {

class CZephView;

// The display zoom of the designer's field: 1 (the field fitted as without it) up to 8 times,
// in ZOOM_STEPS; Ctrl+wheel zooms about the pointer, the commands about the view's middle. While
// zoomed, a middle-button drag or a left-button drag with Space held pans. Installed as an event
// filter on the view after the window's own, it takes those events before the window does and
// passes every other one on. The field picture itself is never scaled: the view shows it so.
class FieldZoom final : public QObject {
    Q_OBJECT

  public:
    static constexpr double ZOOM_STEPS[] = {1, 1.5, 2, 3, 4, 6, 8};

    explicit FieldZoom(CZephView& view);

    double zoom() const;
    // The next step up or down from the zoom as it stands, about `anchor` (view pixels; nullopt:
    // the view's middle), the field point under the anchor staying under it.
    void ZoomIn(std::optional<QPointF> anchor = std::nullopt);
    void ZoomOut(std::optional<QPointF> anchor = std::nullopt);
    void ResetZoom();
    void SetZoom(double zoom, std::optional<QPointF> anchor = std::nullopt);
    // Moves the field by `delta` view pixels, as far as it reaches: the field's top left never
    // comes inside the view, nor its bottom right while the field is larger than the view.
    void PanBy(QPointF delta);
    bool Panning() const { return pan_from_.has_value(); }

    // Told after each change of the zoom or the pan.
    std::function<void()> changed;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Apply(double zoom, QPointF origin);
    QPointF Clamped(double zoom, QPointF origin) const;
    double ScaleAt(double zoom) const;

    CZephView& view_;
    bool space_held_ = false;
    std::optional<QPointF> pan_from_;
};

}  // namespace zeph
