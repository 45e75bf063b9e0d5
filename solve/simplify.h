#pragma once

#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "model/key_script.h"
#include "model/scene.h"
#include "solve/search.h"

namespace zeph {

// How much longer than the plan it starts from a simplified plan may take to clear.
inline constexpr double SIMPLIFY_SLOWDOWN = 1.5;
// The share of its budget a search that spends it all (SolveOptions::fastest) may take, leaving
// the rest for what follows: the simplification, a grade.
inline constexpr double FASTEST_SEARCH_SHARE = 0.75;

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
// time of at most SIMPLIFY_SLOWDOWN times `found`'s. A replay cut by `stop` does not pass.
PlanTest ClearsWithin(const Scene& scene, const FoundPlan& found, long long max_ticks,
                      std::stop_token stop = {});

// `plan` with fewer and shorter holds, by greedy passes repeated until none changes anything:
// drop a hold (its down and its up), join two holds of one key (the up of the first and the
// down of the second dropped), move an up earlier (by halving steps). Each change is kept when
// `keeps` accepts the changed plan; `plan` itself is taken to pass. When `stop` is requested it
// returns at once with the plan simplified so far, which passed `keeps` (or is `plan`); a
// refusal by `keeps` once the stop is requested counts for nothing. Depends only on its
// arguments (no clock), so it repeats, unless the stop ends it.
FoundPlan SimplifyPlan(const FoundPlan& plan, const PlanTest& keeps, std::stop_token stop = {});

// SimplifyPlan(plan, ClearsWithin(scene, plan, max_ticks, stop), stop), key for key and bit for
// bit, but each changed plan's replay resumes from the run of the plan simplified so far at the
// tick before its first changed key message instead of starting from tick 0. With `jobs` of two
// or more, it replays on two threads.
FoundPlan SimplifyClearing(const Scene& scene, const FoundPlan& plan, long long max_ticks,
                           std::stop_token stop = {}, int jobs = 1);

// A search and its plan simplified, as a hint shows it and zeph-cli solve writes it.
struct SolvedPlan {
    SolveResult search;                   // search.plan: the plan as the search found it
    std::optional<FoundPlan> simplified;  // with search.plan: SimplifyPlan of it
    bool simplify_stopped = false;        // the budget or the stop cut the simplification short
};

// Solve, then SimplifyPlan of its plan with ClearsWithin(scene, plan, options.max_ticks), on as
// many threads as SimplifyClearing takes for options.jobs.
// options.budget_seconds covers both, from the call on: the simplification gets what the search
// leaves, and with options.fastest the search takes FASTEST_SEARCH_SHARE of it, leaving the
// rest. options.stop ends either at once. Unless the budget runs out or the stop comes, the
// result is that of Solve and SimplifyPlan called one after the other.
SolvedPlan SolveSimplified(const Scene& scene, const SolveOptions& options);

}  // namespace zeph
