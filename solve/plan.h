#pragma once

#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

#include "model/key_script.h"
#include "model/run_state.h"
#include "model/scene.h"

namespace zeph {

// From the key messages before tick `tick` on, the plan holds `keys`.
struct PlanStep {
    long long tick = 1;
    Arrows keys{};
};

// The key messages of steps with rising ticks, from every key released: at each step an "up" for
// each key it lets go, then a "down" for each key it presses, each in the order left, up, right,
// down. A key never goes down twice without an up between, as with a real keyboard. A step that
// changes nothing gives no message.
std::vector<KeyEvent> EventsFromSteps(std::span<const PlanStep> steps);

struct PlanOutcome {
    bool goal_reached = false;
    bool crashed = false;  // also in the tick that reached the goal
    long long ticks = 0;   // the ticks run: the one that ended the run, or max_ticks
    double elapsed = 0;    // simulated seconds at the end
    bool stopped = false;  // ended by the stop before the goal, a crash or max_ticks
    // What the solver takes for a plan: a run that showed the Clear box and no Game Over after it
    // in the same tick. (For the store and the course such a run is a clear all the same.)
    bool cleared_cleanly() const { return goal_reached && !crashed; }
};

// Plays a run of `scene` from its start with `events` reaching the thrust handler before their
// ticks, as zeph-cli run does, without drawing (PlayFromStart): until a tick reaches the goal or
// crashes, max_ticks ticks have run, or `stop` is requested (asked after every tick).
PlanOutcome PlayPlan(const Scene& scene, std::span<const KeyEvent> events, long long max_ticks,
                     std::stop_token stop = {});

}  // namespace zeph
