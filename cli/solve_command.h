#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "model/world.h"
#include "solve/search.h"

namespace zeph {

// Plans whose key messages are moved by up to this many ticks, for --grade and --forgiving.
inline constexpr int GRADE_SPREADS[] = {1, 2, 4};
inline constexpr int GRADE_SAMPLES = 200;  // perturbed plans for each spread

struct SolveCommandOptions {
    SolveOptions search;   // with search.fastest, also the grade
    std::string level_id;  // the plan file's "# level"
    bool raw = false;      // the plan as the search found it, not simplified
    // A plan forgiving for this many ticks (SearchForgiving), 0 for the most the budget finds.
    std::optional<int> forgiving;
    // Where the search's progress goes (nowhere when null), and whether that is a terminal.
    std::ostream* progress = nullptr;
    bool progress_in_place = false;
};

struct SolveOutcome {
    bool found = false;
    // False when the plan found did not clear as zeph-cli run plays it: a fault of the search.
    bool cleared = false;
    std::string key_file;  // the plan with its notes, as run --record writes it
};

// Searches a plan for the level opened in `world`. With none, writes "no plan found in S s (N
// ticks simulated)" ("no forgiving plan for K ticks found in ...", or "no forgiving plan found
// in ..." for the most). With one, plays it through RunLevel and writes what that writes (the
// end message), then "plan: T ticks, E key events; searched N ticks in S s (R ticks/s, J
// jobs)". Unless `raw` or `forgiving`, the plan is the simplified one (SolveSimplified) and
// "simplified: A key events to B; clear C s, found F s" follows, with "; the budget ran out"
// when that cut the simplification short. With `forgiving`, "forgiving: every key message moved
// alone by up to K ticks still clears (N runs)" (and "; the most found" for the most) and the
// grade line; with search.fastest the grade line. The grade line is "grade: A within 1 tick, B
// within 2, C within 4; fastest S s" ("clear S s" for a forgiving plan): the shares of
// GRADE_SAMPLES perturbed plans that still clear, "-" for a share the budget ended before its
// samples were all played, then the plan's clear time.
//
// search.budget_seconds is the wall time of all of it but the one run through RunLevel: the
// search, the simplification and the grade. A search that spends its budget (search.fastest,
// the most forgiving) takes FASTEST_SEARCH_SHARE of it. Unless the budget runs out the output is
// that of the search's result alone.
SolveOutcome SolveLevel(World& world, const SolveCommandOptions& options, std::ostream& out);

}  // namespace zeph
