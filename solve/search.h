#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "model/key_script.h"
#include "model/scene.h"
#include "solve/progress.h"

namespace zeph {

struct SolveOptions {
    double budget_seconds = 60;  // wall time of the whole search
    // Ends the search at once when requested, as the budget does; every job asks the same token.
    std::stop_token stop;
    int jobs = 1;                // searching threads
    long long max_ticks = 6000;  // the longest plan, in ticks
    std::uint64_t seed = 1;
    // After the first plan, search on until the budget is spent for a plan that clears sooner.
    bool fastest = false;
    // While the jobs search, called on the calling thread every progress_seconds of wall time
    // with the search's figures so far.
    std::function<void(const SearchProgress&)> progress;
    double progress_seconds = 10;
    // The clock of progress_seconds, in seconds; the steady clock when empty.
    std::function<double()> progress_clock;
};

struct FoundPlan {
    std::vector<KeyEvent> events;  // by tick; realisable by a keyboard (EventsFromSteps)
    long long ticks = 0;           // the tick that reaches the goal
    double elapsed = 0;            // simulated seconds at that tick: the clear time
};

struct SolveResult {
    std::optional<FoundPlan> plan;  // the one that clears soonest of those found
    long long ticks_simulated = 0;  // every tick the search ran, over all jobs
    double seconds = 0;             // wall time of the search
    int jobs = 1;
};

// Searches key plans that take a run of `scene` from its start into the goal without a crash,
// as PlayPlan plays them. First the run without keys; when that does not clear, `jobs` threads
// search independently, each from its own seed, and the first plan found stops them all (unless
// `fastest`). Each keeps an archive of the states it reached, one per cell of position and
// velocity (the earliest to get there), and runs random stretches of held keys from archived
// states, picked for their distance to the goal and for how seldom they were picked before.
// The budget or the stop ends the search with the best plan found so far, if any, after a tick
// at the most of each job. With one job the result depends only on the scene and the options,
// unless the budget or the stop ends the search.
SolveResult Solve(const Scene& scene, const SolveOptions& options);

}  // namespace zeph
