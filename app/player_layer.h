#pragma once

#include <QPainterPath>
#include <QRect>
#include <QRegion>
#include <optional>

#include "app/zeph_view.h"
#include "model/world.h"
#include "play/ghost.h"

namespace zeph {

// The player's layer: the particle's marker, the path and ghost of the best clear and the path of
// the last attempt, painted over the field image from the world and the tracks it is given. It
// holds no game state of its own beyond what it last painted, to know what to repaint.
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

    void Paint(QPainter& painter) override;
    QRegion TakeChanged() override;

  private:
    QRect MarkerRect() const;
    std::optional<QRect> GhostRect() const;
    std::optional<TrackPoint> GhostPoint() const;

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
};

}  // namespace zeph
