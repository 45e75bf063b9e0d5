#include "model/trail_buffers.h"

namespace zeph {

void TrailBuffers::Reset(TrailPoint p) {
    ring_head = 0;
    path_count = 0;
    ring.fill(p);
    path.fill(p);
}

void TrailBuffers::PushRing(TrailPoint p) {
    ring_head = (ring_head + 1) % RING_SIZE;
    ring[ring_head] = p;
}

void TrailBuffers::PushPath(TrailPoint p) {
    if (path_count >= PATH_LIMIT) return;
    ++path_count;
    path[path_count] = p;
}

}  // namespace zeph
