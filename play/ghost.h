#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/scene.h"

namespace zeph {

struct TrackPoint {
    double x = 0;
    double y = 0;
};

// Where the particle was at each tick of one run: points[0] is the start point, points[t] the
// position after tick t. A run's path drawn in the player's layer and the ghost that moves along
// it come from here.
struct Track {
    std::vector<TrackPoint> points;

    // The position at tick `tick` (0 = the start, and so is a tick before it); after the last
    // point, the last point. An empty track gives (0, 0).
    TrackPoint At(long long tick) const;
    bool empty() const { return points.empty(); }
};

// The track of a recorded run, played again from the start of a run of `scene` without a window
// (the same playback the runs store's runs came from): until it reaches the goal or crashes, or
// `max_ticks` ticks. points.size() is the ticks run + 1, the tick that ended the run included.
Track TrackOfRun(const Scene& scene, std::span<const KeyEvent> events, long long max_ticks);

// Ticks a stored run is played for at most when its track is made: an hour of simulated time.
inline constexpr long long MAX_TRACK_TICKS = 72000;

// The track of the run a key file records, for `scene` (its recorded ticks, else
// MAX_TRACK_TICKS); empty when the file cannot be read as a key file.
Track TrackOfKeyFile(const Scene& scene, const std::string& path);

// A key file read from disk for watching or a ghost; nullopt when it cannot be read.
std::optional<KeyScript> ReadKeyFileQuietly(const std::string& path);

}  // namespace zeph
