#include "solve/plan.h"

#include "sim/playback.h"

namespace zeph {

std::vector<KeyEvent> EventsFromSteps(std::span<const PlanStep> steps) {
    std::vector<KeyEvent> events;
    Arrows held;
    for (const PlanStep& step : steps) {
        for (const Arrow a : ALL_ARROWS) {
            if (held.Has(a) && !step.keys.Has(a)) events.push_back({step.tick, a, false});
        }
        for (const Arrow a : ALL_ARROWS) {
            if (!held.Has(a) && step.keys.Has(a)) events.push_back({step.tick, a, true});
        }
        held = step.keys;
    }
    return events;
}

PlanOutcome PlayPlan(const Scene& scene, std::span<const KeyEvent> events, long long max_ticks,
                     std::stop_token stop) {
    bool stopped = false;
    std::function<bool(const Scene&, long long)> go_on;
    if (stop.stop_possible()) {
        go_on = [&stop, &stopped](const Scene&, long long) {
            stopped = stop.stop_requested();
            return !stopped;
        };
    }
    const PlayedRun played = PlayFromStart(scene, events, max_ticks, go_on);
    return {played.last.goal_reached, played.last.crashed, played.ticks, played.elapsed, stopped};
}

}  // namespace zeph
