#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "model/key_script.h"
#include "model/scene.h"
#include "solve/search.h"

namespace zeph {

// How much longer than the plan it starts from a simplified plan may take to clear.
inline constexpr double SIMPLIFY_SLOWDOWN = 1.5;

// One key held from the message before tick `down` to the one before tick `up` (NO_UP: to the
// end of the run).
struct KeyHold {
    Arrow arrow = Arrow::Left;
    long long down = 1;
    long long up = NO_UP;
    static constexpr long long NO_UP = -1;
};

// The holds of a plan's messages, each key's in their order (a "down" of a held key and an "up"
// of a free one change nothing and give none), by key in the order of ALL_ARROWS.
std::vector<KeyHold> HoldsOfEvents(std::span<const KeyEvent> events);

// The messages of holds by tick; in one tick the ups before the downs, each in the order of
// ALL_ARROWS (as EventsFromSteps gives them).
std::vector<KeyEvent> EventsOfHolds(std::span<const KeyHold> holds);

// Whether a plan is good enough to keep, and if so how it clears.
using PlanTest = std::function<std::optional<FoundPlan>(std::span<const KeyEvent>)>;

// The test SimplifyPlan uses by default: the plan clears cleanly within max_ticks, at a clear
// time of at most SIMPLIFY_SLOWDOWN times `found`'s.
PlanTest ClearsWithin(const Scene& scene, const FoundPlan& found, long long max_ticks);

// `plan` with fewer and shorter holds, by greedy passes repeated until none changes anything:
// drop a hold (its down and its up), join two holds of one key (the up of the first and the
// down of the second dropped), move an up earlier (by halving steps). Each change is kept when
// `keeps` accepts the changed plan; `plan` itself is taken to pass. Depends only on its
// arguments (no clock), so it repeats.
FoundPlan SimplifyPlan(const FoundPlan& plan, const PlanTest& keeps);

}  // namespace zeph
