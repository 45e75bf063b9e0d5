#include "sim/playback.h"

#include "sim/tick.h"

namespace zeph {

PlayedRun PlayFromStart(const Scene& scene, std::span<const KeyEvent> events, long long max_ticks,
                        const std::function<bool(const Scene&, long long)>& go_on) {
    Scene run = scene;
    RunState state;
    StartRun(run, state);
    const RunReplayer replayer({events.begin(), events.end()});
    PlayedRun played;
    played.ticks = PlayKeyEvents(
        replayer, state, run.particle, max_ticks, [](const KeyEvent&) {},
        [&](long long tick) {
            played.last = AdvanceTickPhysics(run, state);
            if (played.last.ended()) return false;
            return !go_on || go_on(run, tick);
        });
    played.elapsed = state.clock.elapsed;
    played.particle = run.particle;
    return played;
}

}  // namespace zeph
