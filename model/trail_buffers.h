#pragma once

#include <array>
#include <cstdint>

namespace zeph {

struct TrailPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const TrailPoint&) const = default;
};

// The particle's recent positions (a ring of 257, so 256 segments) and its whole path.
// path[0] is the reset point; pushes fill path[1] .. path[path_count], at most 71990 of them.
struct TrailBuffers {
    // Points, one per 50 ms tick: the tail shows the last 256 segments, 12.8 s of the run.
    static constexpr int RING_SIZE = 257;
    // Points of the path array, the reset point included.
    static constexpr int PATH_CAPACITY = 72000;
    // Pushed points the path keeps, just under an hour of run; later ones are dropped, so the
    // path's memory stays fixed however long a run goes on.
    static constexpr int PATH_LIMIT = 71990;

    std::array<TrailPoint, RING_SIZE> ring{};
    std::array<TrailPoint, PATH_CAPACITY> path{};
    std::int32_t ring_head = 0;
    std::int32_t path_count = 0;

    void Reset(TrailPoint p);
    void PushRing(TrailPoint p);
    void PushPath(TrailPoint p);  // drops the point once path_count reaches PATH_LIMIT
};

}  // namespace zeph
