#pragma once

#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "model/key_script.h"
#include "model/scene.h"
#include "solve/search.h"
#include "solve/simplify.h"

namespace zeph {

// The most ticks of shift --forgiving max goes up to (two seconds): a plan without key messages
// forgives any.
inline constexpr int MAX_FORGIVING_TICKS = 40;

// How a plan fares with its key messages moved one at a time.
struct ForgivingScore {
    // Every message at tick k + 1 or later, so that it can move k ticks earlier and still arrive
    // after the start; a plan without this is not forgiving, and no run is played for it.
    bool shiftable = false;
    int runs = 0;    // the plan and its shifted copies played
    int misses = 0;  // of those, the runs that did not clear cleanly
    // The misses, each counted as 1 + min(g, 300) / 300 for its closest approach g (pixels from
    // the particle's centre to the goal's edge, 0 when it touched): near misses weigh less.
    double weight = 0;
    long long ticks = 0;  // simulated over all runs
    // The stop came before the runs were all played: runs, misses and weight count those played
    // to their end, which says nothing of the others.
    bool stopped = false;
    bool forgiving() const { return shiftable && misses == 0 && !stopped; }
};

// Plays `events` and each copy with one message moved by a shift in [-k, k] other than 0
// (messages of one tick keep their order), each to the goal or `tick_limit`, `jobs` at a time.
// When `give_up_above` is given, stops once the weight exceeds it (then weight and misses count
// the runs played, enough to say the score is worse). `stop` ends it at once, every job asking
// the same token. Depends on the jobs only in the time taken, unless the stop ends it.
ForgivingScore ScoreForgiving(const Scene& scene, std::span<const KeyEvent> events, int k,
                              long long tick_limit, int jobs,
                              std::optional<double> give_up_above = std::nullopt,
                              std::stop_token stop = {});

// Whether holds (by key, each key's by tick, as HoldsOfEvents gives them) suit shifts of up to k
// ticks: every message at tick k + 1 or later, and each key's messages more than 2k ticks apart
// (each hold longer than 2k ticks, and the next hold of its key more than 2k after its up), so
// that no shift swaps two of them.
bool Spaced(std::span<const KeyHold> holds, int k);

// Whether the climb keeps a change scored `changed` over its plan scored `current`: a plan that
// can be shifted, scored in full, whose weight does not grow. A score given up on weighs more
// than the bound it was given already.
bool KeepsChange(const ForgivingScore& changed, const ForgivingScore& current);

struct ForgivingOptions {
    int ticks = 0;  // the shift to forgive, 1 to MAX_FORGIVING_TICKS; 0 for the most found
    // The budget is the whole search's, simplifications and scores included, and so is the stop;
    // seed and jobs as in Solve.
    SolveOptions search;
    bool simplify = true;  // start from simplified plans (SimplifyPlan), not the raw ones
};

struct ForgivingResult {
    std::optional<FoundPlan> plan;  // forgiving for `ticks`
    int ticks = 0;
    int runs = 0;  // the runs of its score
    long long ticks_simulated = 0;
    double seconds = 0;
    int starts = 0;  // plans the climb started from, each from a search of its own
};

// Searches a plan of `scene` that is forgiving for options.ticks: from a plan Solve finds
// (simplified, its messages moved to tick k + 1 or later and each key's kept more than 2k ticks
// apart, so that no shift swaps two of them), random changes (a message moved, a hold added or
// dropped) are kept while the score's weight does not grow, until it is forgiving; after
// STALE_ROUNDS changes without a lower weight it starts again from the plan of the next seed.
// With options.ticks 0, a plan found for k is taken on to k + 1, up to MAX_FORGIVING_TICKS,
// until the budget ends: the result is the largest found. The budget or the stop ends it at
// once, with the plan found last. With one job it depends only on the scene and the options,
// unless the budget or the stop ends it.
ForgivingResult SearchForgiving(const Scene& scene, const ForgivingOptions& options);

}  // namespace zeph
