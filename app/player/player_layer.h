#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <optional>
#include <span>
#include <vector>

#include "app/classic/zeph_view.h"
#include "model/world.h"
#include "play/coast_preview.h"
#include "play/ghost.h"

namespace zeph {

// A track as a path through its points; points lost to a charge's centre (not finite) break it.
// Empty for no track.
QPainterPath PathOf(const Track* track);

// The player's layer: the pictures of the forces, the particle's marker, the path and ghost of the
// best clear, the path of the last attempt and the coast, painted over the field image from the
// world and the tracks it is given, in that order from the bottom (the marker on top). It
// holds no game state of its own beyond what it last painted, to know what to repaint, and
// pictures of what a run does not change: the paths, and the marker's and the ghost's discs.
// A tick then blits those and strokes the velocity line alone; antialiased strokes cost far more
// than the pixels they cover (the stroker goes over a whole path however small the repaint).
class PlayerLayer final : public ViewLayer {
  public:
    explicit PlayerLayer(const World& world) : world_(world) {}

    // The best clear's track (nullptr: none), shown with the ghost moving along it while
    // `ghosts` is on; the last attempt's track (nullptr: none). The tracks must outlive their use
    // here.
    void SetBestTrack(const Track* track);
    void SetLastAttempt(const Track* track);
    void SetGhosts(bool on);
    // The current run's tick, where the ghost stands.
    void SetTick(long long tick) { tick_ = tick; }
    // The pictures of the forces (transparent, of the field's size), drawn in this order.
    void SetFieldViews(std::vector<QImage> pictures);
    // A hint: the path of a plan that clears (nullptr: none; it must outlive its use here) and
    // where along it each key message of the plan arrives.
    struct HintMark {
        TrackPoint at;
        Arrow arrow = Arrow::Left;
        bool down = true;
    };
    void SetHint(const Track* track, std::vector<HintMark> marks);
    // Where the particle would coast (empty: shown nowhere), and how that ends.
    void SetCoast(std::span<const TrackPoint> points, CoastEnd end);
    // The force on the particle as an arrow on its marker (ForceOnParticle where it stands, at
    // its velocity, or its launch velocity between runs), on the field arrows' scale: `typical`
    // is the level's FieldArrowTypical.
    void SetForceArrow(bool on, double typical);
    // The arrow in field pixels: from the marker's rim along the force, as long as a field arrow
    // of that magnitude, with its head; nullopt while off or where a field arrow would not show.
    struct ForceArrowShape {
        QPointF from;
        QPointF to;
        double head = 0;
        bool operator==(const ForceArrowShape&) const = default;
    };
    std::optional<ForceArrowShape> ForceArrow() const;

    // The arrows a replay holds, as four key caps in the field's bottom left corner, lit while
    // held (nullopt: none shown).
    void SetReplayKeys(std::optional<Arrows> held) { replay_keys_ = held; }
    // Where the key caps stand, in field pixels.
    static QRect KeyCapsRect();
    static QRect KeyCapRect(Arrow arrow);

    // Test access.
    std::optional<Arrows> replay_keys() const { return replay_keys_; }
    const std::vector<QImage>& field_views() const { return field_views_; }
    const std::vector<TrackPoint>& coast() const { return coast_; }
    const Track* hint() const { return hint_; }
    const std::vector<HintMark>& hint_marks() const { return hint_marks_; }

    void Paint(QPainter& painter) override;
    QRegion TakeChanged() override;

  private:
    // The pictures for `scale` device pixels per field pixel on a device of pixel ratio `ratio`,
    // drawn anew when those or what they show have changed.
    void UpdatePictures(double scale, qreal ratio);
    QRect MarkerRect() const;
    std::optional<QRect> GhostRect() const;
    std::optional<TrackPoint> GhostPoint() const;
    // Adds the boxes of the dots one coast shows and the coast painted last does not, or the
    // other way round, and of the end marks where they differ: a coast moved on by a tick changes
    // two dots. Many changed dots are one box around them all.
    void AddCoastChange(std::vector<QRect>& changed) const;
    QRect ForceRect() const;
    void PaintCoast(QPainter& painter, double scale, qreal ratio) const;
    // The paths picture under the boxes being repainted, box by box: the raster engine hands a
    // blit of many rows (all the boxes at once) to worker threads, whose wake-ups cost far more
    // than the few pixels. The painter maps the view's logical pixels.
    void PaintPaths(QPainter& painter) const;
    // In field pixels.
    void PaintKeyCaps(QPainter& painter) const;

    const World& world_;
    const Track* best_ = nullptr;
    const Track* last_ = nullptr;
    QPainterPath best_path_;
    QPainterPath last_path_;
    bool ghosts_ = true;
    long long tick_ = 0;
    bool all_changed_ = true;
    QRect painted_marker_;
    std::optional<QRect> painted_ghost_;
    std::vector<QImage> field_views_;
    const Track* hint_ = nullptr;
    QPainterPath hint_path_;
    std::vector<HintMark> hint_marks_;
    std::vector<TrackPoint> coast_;
    CoastEnd coast_end_ = CoastEnd::Going;
    std::vector<TrackPoint> painted_coast_;
    CoastEnd painted_coast_end_ = CoastEnd::Going;
    std::optional<Arrows> replay_keys_;
    std::optional<Arrows> painted_keys_;
    bool force_on_ = false;
    double force_typical_ = 0;
    std::optional<ForceArrowShape> painted_force_;
    QRect painted_force_rect_;

    // The pictures of the forces with the paths over them (the last attempt's only between runs),
    // a picture of the field's size in device pixels, transparent elsewhere.
    QImage paths_;
    bool paths_stale_ = true;
    bool paths_blank_ = true;     // nothing drawn in it: not painted at all
    bool paths_running_ = false;  // the run state they were drawn for
    // The marker's disc and the ghost's circle, centred on their middle pixel.
    QImage marker_disc_;
    QImage ghost_disc_;
    QImage coast_dot_;
    double pictures_scale_ = 0;
    qreal pictures_ratio_ = 0;
};

}  // namespace zeph
