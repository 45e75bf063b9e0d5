#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "model/key_script.h"
#include "model/scene.h"
#include "solve/random.h"

namespace zeph {

// `plan` (key messages by tick) with each message moved by a whole number of ticks drawn alike
// from [-spread, spread], to no earlier than tick 1. Each key's messages keep their order: its
// moved ticks are sorted and handed back to its messages in their order, so each stays within
// `spread` of where it was and no key goes down twice without an up. By tick, a key's messages in
// their order.
std::vector<KeyEvent> PerturbPlan(std::span<const KeyEvent> plan, int spread, Random& random);

// The ticks a perturbed plan may take to count as clearing, for a plan that clears at tick
// `plan_ticks`: half as many again and a second more, room for a later arrival, and a bound on
// the runs that drift without an end.
long long PerturbedTickLimit(long long plan_ticks);

struct GradeOptions {
    int samples = 200;
    std::uint64_t seed = 1;
    int jobs = 1;
    std::stop_token stop;  // ends the grade at once when requested; every job asks the same token
};

// The share of `samples` perturbed plans (PerturbPlan with `spread`) that still clear within
// PerturbedTickLimit(plan_ticks). Sample i draws from a stream of its own, so the share depends
// on the seed and not on the number of jobs. None when the stop came before every sample was
// played to its end: a share of some samples would depend on which the jobs had reached.
std::optional<double> ClearShare(const Scene& scene, std::span<const KeyEvent> plan,
                                 long long plan_ticks, int spread, const GradeOptions& options);

}  // namespace zeph
