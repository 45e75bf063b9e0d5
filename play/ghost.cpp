#include "play/ghost.h"

#include "sim/playback.h"

namespace zeph {

TrackPoint Track::At(long long tick) const {
    if (points.empty()) return {};
    if (tick <= 0) return points.front();
    if (tick >= static_cast<long long>(points.size())) return points.back();
    return points[static_cast<std::size_t>(tick)];
}

Track TrackOfRun(const Scene& scene, std::span<const KeyEvent> events, long long max_ticks) {
    Track track;
    // The start point as the start of a run puts the particle there.
    Particle start = scene.particle;
    MoveToStart(start);
    track.points.push_back({start.x, start.y});
    const PlayedRun played =
        PlayFromStart(scene, events, max_ticks, [&](const Scene& run, long long) {
            track.points.push_back({run.particle.x, run.particle.y});
            return true;
        });
    // The tick that ends the run is not followed by go_on.
    if (played.last.ended()) track.points.push_back({played.particle.x, played.particle.y});
    return track;
}

}  // namespace zeph
