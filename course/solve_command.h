#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "model/world.h"
#include "solve/progress.h"
#include "solve/search.h"

namespace zeph {

// Plans whose key messages are moved by up to this many ticks, for --grade and --forgiving.
inline constexpr int GRADE_SPREADS[] = {1, 2, 4};
inline constexpr int GRADE_SAMPLES = 200;  // perturbed plans for each spread
// Simulated time: a tick is SUBSTEPS_PER_TICK sub-steps of DT, 0.05 s.
inline constexpr int TICKS_PER_SECOND = 20;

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

// Searches a plan for the level opened in `world`. Every count of ticks is followed by its
// simulated seconds: "3 ticks (0.15 s)", whole seconds from 1000 s. With no plan, writes "no
// plan found in S s (searched N ticks (X s) simulated)" ("no forgiving plan for K ticks (X s)
// found in ...", or "no forgiving plan found in ..." for the most). With one, plays it through
// RunLevel and writes what that writes (the end message), then "plan: T ticks (X s), E key
// messages in the file; searched N ticks (X s) simulated in S s (R ticks/s, J jobs)", E counting
// the messages the written key file holds (those that reach the run). Unless `raw` or
// `forgiving`, the plan is the simplified one (SolveSimplified) and "simplified: A key messages
// to E; clear C s, found F s" follows, with "; the budget ran out" when that cut the
// simplification short. With `forgiving`, "forgiving: any one key message moved by up to K
// ticks (X s) either way: clears (N runs)" (and "; the most found" for the most) and the grade
// line of "the forgiving plan (written)". With search.fastest the grade line of the plan
// written, "the simplified plan (written)" or with `raw` "the fastest found (written)", and
// when simplified then that of "the fastest found" as well. A grade line is "grade: PLAN, C s:
// every key moved at random by up to 1 tick (0.05 s): P % clear; 2 ticks (0.10 s): P %; 4
// ticks (0.20 s): P %": the shares of GRADE_SAMPLES copies of the plan with every key message
// moved at random by up to that many ticks that still clear, "cut short" for a share the budget
// ended before its copies were all played; C is the plan's clear time.
//
// search.budget_seconds is the wall time of all of it but the one run through RunLevel: the
// search, the simplification and the grade. A search that spends its budget (search.fastest,
// the most forgiving) takes FASTEST_SEARCH_SHARE of it. Unless the budget runs out the output is
// that of the search's result alone.
SolveOutcome SolveLevel(World& world, const SolveCommandOptions& options, std::ostream& out);

// "searched N ticks (X s) simulated, M cells archived, closest C px from the goal": C with one
// decimal and never below 0 (never "-0.0"), or "-" before any state was looked at.
std::string SolveProgressLine(const SearchProgress& progress);

}  // namespace zeph
