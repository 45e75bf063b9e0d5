/*
 * Replays recorded key events without a window to learn where the particle was at each tick, and
 * looks those positions up again. TrackOfKeyFile reads the events from disk and hands them to
 * TrackOfRun, which gathers points through the playback's callback.
 */
#include "play/ghost.h"

#include "model/key_file.h"
#include "sim/playback.h"

namespace zeph {

TrackPoint Track::At(long long tick) const {
    if (points.empty()) return {};
    // Handled before the cast below, where a negative tick would wrap to a huge index. With 3
    // points, tick 2 reads points[2] and tick 3 already gives the last one.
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

std::optional<KeyScript> ReadKeyFileQuietly(const std::string& path) {
    std::string error;
    std::optional<KeyFile> file = ReadKeyFile(path, SymbolicLinks::Follow, error);
    if (!file) return std::nullopt;
    return std::move(file->script);
}

Track TrackOfKeyFile(const Scene& scene, const std::string& path) {
    const std::optional<KeyScript> script = ReadKeyFileQuietly(path);
    if (!script) return {};
    return TrackOfRun(scene, script->events, script->notes.ticks.value_or(MAX_TRACK_TICKS));
}

}  // namespace zeph
