#pragma once

#include <cstdint>

namespace zeph {

struct RunFlags {
    bool goal_reached = false;
    bool crashed = false;
    bool running = false;       // a run is in progress, until its end message is dismissed
    bool timer_active = false;  // the run timer is set
};

// Simulated time of the current run.
struct RunClock {
    double elapsed = 0;              // seconds, advanced by DT per sub-step
    std::int32_t whole_seconds = 0;  // split once per tick
    std::int32_t millis = 0;         // milliseconds within the current second
};

// What one timer tick of a run did, as the tick's drawing and the end of the run need it.
struct TickOutcome {
    bool goal_reached = false;      // RunFlags.goal_reached after the tick
    bool crashed = false;           // RunFlags.crashed after the tick, the field test included
    bool stopped_early = false;     // the sub-steps stopped at a raised flag: the run timer must be
                                    // killed before anything of the tick is drawn
    bool refresh_due = false;       // the once-a-second status line and tail
    bool scene_redraw_due = false;  // with refresh_due: the scene and the path first (every 16 s)
};

// Held state of the arrow keys.
struct ThrustKeys {
    bool left = false;
    bool up = false;
    bool right = false;
    bool down = false;
};

}  // namespace zeph
