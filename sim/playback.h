#pragma once

#include <functional>
#include <span>

#include "model/key_script.h"
#include "model/run_state.h"
#include "model/scene.h"
#include "sim/run_recorder.h"

namespace zeph {

// The one loop that plays key events from the start of a run without a window: zeph-cli run,
// trace and render, the solver and the tests all go through it. The run has just been started
// (StartRun, or OnGameStart which calls it). Before tick t (from 1) the events of tick t reach
// the held arrows in arrival order (SetArrow), `applied(event)` seeing each; then `tick(t)`
// advances the run by one tick and says whether it goes on. Returns the last tick run (max_ticks
// when the run never stopped).
template <typename Applied, typename Tick>
long long PlayKeyEvents(const RunReplayer& replayer, RunState& run, Particle& particle,
                        long long max_ticks, Applied&& applied, Tick&& tick) {
    for (long long t = 1; t <= max_ticks; ++t) {
        for (const KeyEvent& e : replayer.EventsBeforeTick(t)) {
            ApplyKeyEvent(e, run.held, particle);
            applied(e);
        }
        if (!tick(t)) return t;
    }
    return max_ticks;
}

// How a run played by PlayFromStart ended.
struct PlayedRun {
    TickOutcome last;     // the last tick's outcome: its ends, if it had any
    long long ticks = 0;  // the ticks run: the one that ended the run, or where it stopped
    double elapsed = 0;   // simulated seconds at the end
    Particle particle;    // as the last tick left it (go_on is not asked after an ending tick)
};

// Plays `events` from the start of a run of `scene` (on a copy), the physics alone: until a tick
// reaches the goal or crashes, `go_on(scene, tick)` (asked after every other tick, when given)
// returns false, or max_ticks ticks have run.
PlayedRun PlayFromStart(const Scene& scene, std::span<const KeyEvent> events, long long max_ticks,
                        const std::function<bool(const Scene&, long long)>& go_on = {});

}  // namespace zeph
