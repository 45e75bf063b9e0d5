#pragma once

#include <ostream>
#include <string>

#include "model/world.h"
#include "solve/search.h"

namespace zeph {

// Plans whose key messages are moved by up to this many ticks, for --grade.
inline constexpr int GRADE_SPREADS[] = {1, 2, 4};
inline constexpr int GRADE_SAMPLES = 200;  // perturbed plans for each spread

struct SolveCommandOptions {
    SolveOptions search;   // with search.fastest, also the grade
    std::string level_id;  // the plan file's "# level"
};

struct SolveOutcome {
    bool found = false;
    // False when the plan found did not clear as zeph-cli run plays it: a fault of the search.
    bool cleared = false;
    std::string key_file;  // the plan with its notes, as run --record writes it
};

// Searches a plan for the level opened in `world`. With none, writes "no plan found in S s (N
// ticks simulated)". With one, plays it through RunLevel and writes what that writes (the end
// message), then "plan: T ticks, E key events; searched N ticks in S s (R ticks/s, J jobs)", and
// with search.fastest the grade line "grade: A within 1 tick, B within 2, C within 4; fastest
// S s" (the shares of GRADE_SAMPLES perturbed plans that still clear, the plan's clear time).
SolveOutcome SolveLevel(World& world, const SolveCommandOptions& options, std::ostream& out);

}  // namespace zeph
