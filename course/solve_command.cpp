/*
 * Finds a plan of key messages that clears a level, proves it by a real run and reports on it.
 * SolveLevel turns the budget into one stop token, Search picks one of three kinds of search, and
 * the plan is then played through RunLevel on the caller's world. The key file is made from that
 * run's recording, not from the plan itself. Only after the run has cleared are the report lines
 * written, with the grades last because they use what is left of the budget.
 */
#include "course/solve_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <sstream>

#include "course/number_text.h"
#include "course/run_command.h"
#include "solve/deadline.h"
#include "solve/forgiving.h"
#include "solve/grade.h"
#include "solve/progress.h"
#include "solve/simplify.h"

namespace zeph {

namespace {

// The simulated seconds of `ticks` ticks: exact to the hundredth up to 1000 s, whole beyond.
std::string Seconds(long long ticks) {
    // The cast keeps the division out of integers: 3 ticks give 0.15, where 3 / 20 as integers
    // would give 0.
    const double seconds = static_cast<double>(ticks) / TICKS_PER_SECOND;
    // The limit is tested before rounding: 19999 ticks print as "999.95 s", 20000 as "1000 s". Two
    // decimals lose nothing below it, as a tick is 0.05 s.
    return (seconds < 1000 ? Fixed(seconds, 2) : std::to_string(std::llround(seconds))) + " s";
}

// "3 ticks (0.15 s)".
std::string Ticks(long long ticks) {
    return Count(ticks, "tick", "ticks") + " (" + Seconds(ticks) + ")";
}

std::string Messages(long long n) { return Count(n, "key message", "key messages"); }

// The key messages of `plan` that reach its run: those before the tick that ends it.
long long PlayedMessages(const FoundPlan& plan) {
    // The bound is inclusive: with plan.ticks at 40 a message at tick 40 counts and one at 41 does
    // not.
    return std::count_if(plan.events.begin(), plan.events.end(),
                         [&](const KeyEvent& e) { return e.tick <= plan.ticks; });
}

// The plan to write, and what the search took for it.
struct Searched {
    std::optional<FoundPlan> plan;
    std::optional<FoundPlan> found;  // the plan before simplifying, when simplified
    bool simplify_stopped = false;
    // Set whenever the forgiving search ran, even if it found no plan, so `plan` has to be tested
    // first.
    std::optional<ForgivingResult> forgiving;
    long long ticks_simulated = 0;
    double seconds = 0;
    int jobs = 1;
};

// The forgiving search takes precedence over `raw`, which then only turns off the simplifying
// inside it. Otherwise `raw` chooses the plain search, and the default is search and
// simplification in one call.
Searched Search(const Scene& scene, const SolveCommandOptions& options) {
    Searched s;
    // The forgiving path keeps this number; the other two replace it with the count their search
    // reports.
    s.jobs = std::max(1, options.search.jobs);
    if (options.forgiving) {
        ForgivingOptions forgiving;
        forgiving.ticks = *options.forgiving;
        // A copy, so that shrinking the budget below leaves the caller's options as they were.
        forgiving.search = options.search;
        // The most found spends its budget: the grade needs some.
        if (forgiving.ticks == 0) forgiving.search.budget_seconds *= FASTEST_SEARCH_SHARE;
        forgiving.simplify = !options.raw;
        ForgivingResult r = SearchForgiving(scene, forgiving);
        s.plan = r.plan;
        s.ticks_simulated = r.ticks_simulated;
        s.seconds = r.seconds;
        // The move comes last because the lines above still read from `r`.
        s.forgiving = std::move(r);
        return s;
    }
    if (options.raw) {
        SolveOptions search = options.search;
        // Only a fastest search is graded afterwards on this path, so only then is time held back.
        if (search.fastest) search.budget_seconds *= FASTEST_SEARCH_SHARE;
        const SolveResult r = Solve(scene, search);
        s.ticks_simulated = r.ticks_simulated;
        s.seconds = r.seconds;
        s.jobs = r.jobs;
        s.plan = r.plan;
        return s;
    }
    const SolvedPlan solved = SolveSimplified(scene, options.search);
    s.ticks_simulated = solved.search.ticks_simulated;
    s.seconds = solved.search.seconds;
    s.jobs = solved.search.jobs;
    s.plan = solved.simplified;
    // Filling `found` is what makes SolveLevel print the "simplified" line and, for a fastest
    // search, a second grade. The other paths leave it empty.
    s.found = solved.search.plan;
    s.simplify_stopped = solved.simplify_stopped;
    return s;
}

// "grade: the simplified plan (written), 10.9046 s: every key moved at random by up to 1 tick
// (0.05 s): 48 % clear; 2 ticks (0.10 s): 30 %; 4 ticks (0.20 s): 10 %".
void WriteGrade(const Scene& scene, const FoundPlan& plan, const std::string& name,
                const SolveOptions& search, int jobs, std::ostream& out) {
    GradeOptions grade;
    grade.samples = GRADE_SAMPLES;
    grade.seed = search.seed;
    grade.jobs = jobs;
    // The token SolveLevel made from the budget: when it stops a share early, that share is empty
    // and prints as "cut short".
    grade.stop = search.stop;
    out << "grade: " << name << ", " << Short(plan.elapsed)
        << " s: every key moved at random by up to ";
    // The first spread is recognised by its value, so the entries must differ: a later one equal
    // to the first would lose its "; " and get a second " clear".
    for (const int spread : GRADE_SPREADS) {
        if (spread != GRADE_SPREADS[0]) out << "; ";
        const std::optional<double> share =
            ClearShare(scene, plan.events, plan.ticks, spread, grade);
        // The share is a fraction from 0 to 1, rounded to whole percent: 0.476 prints as "48 %".
        out << Ticks(spread) << ": "
            << (share ? std::to_string(std::llround(*share * 100)) + " %" : "cut short");
        if (spread == GRADE_SPREADS[0]) out << " clear";
    }
    out << '\n';
}

}  // namespace

std::string SolveProgressLine(const SearchProgress& progress) {
    std::string closest = "-";
    // A distance that is not finite keeps the dash. std::max returns its first argument on a tie,
    // so -0.0 comes out as 0.0, just as -0.3 does.
    if (std::isfinite(progress.closest_px)) {
        // Within the goal's edge the distance is below 0; the search stops there.
        closest = Fixed(std::max(0.0, progress.closest_px), 1);
    }
    return "searched " + Ticks(progress.ticks) + " simulated, " + std::to_string(progress.cells) +
           " cells archived, closest " + closest + " px from the goal";
}

SolveOutcome SolveLevel(World& world, const SolveCommandOptions& options, std::ostream& out) {
    // A copy, because RunLevel below changes the world while the grades still need the scene as it
    // was at the start.
    const Scene scene = world.scene;
    // Joins the caller's own stop with the deadline. It lives to the end of the function, so the
    // token stays usable for the grades.
    const DeadlineStop budget(options.search.stop, After(std::chrono::steady_clock::now(),
                                                         options.search.budget_seconds));
    SolveCommandOptions bounded = options;
    bounded.search.stop = budget.token();
    // Declared outside the `if` because the progress callback holds a reference to it for as long
    // as Search runs.
    std::optional<ProgressPrinter> printer;
    if (options.progress) {
        printer.emplace(*options.progress, options.progress_in_place, SolveProgressLine);
        bounded.search.progress = [&printer](const SearchProgress& p) { printer->Print(p); };
    }
    const Searched searched = Search(scene, bounded);
    // Ends the progress output before anything goes to `out`.
    if (printer) printer->Finish();
    SolveOutcome outcome;
    if (!searched.plan) {
        out << "no ";
        if (options.forgiving) {
            out << "forgiving plan ";
            if (*options.forgiving > 0) out << "for " << Ticks(*options.forgiving) << ' ';
        } else {
            out << "plan ";
        }
        // Names the whole budget asked for, not the reduced share a search may have been given.
        out << "found in " << Short(options.search.budget_seconds) << " s (searched "
            << Ticks(searched.ticks_simulated) << " simulated)\n";
        return outcome;
    }
    // Set before the replay, so that found without cleared tells of a plan that failed in the run.
    outcome.found = true;
    const FoundPlan& plan = *searched.plan;

    RunOptions run;
    run.keys = plan.events;
    run.level_id = options.level_id;
    run.max_ticks = options.search.max_ticks;
    // Held back in a buffer: if the plan does not clear, the function returns with nothing written
    // to `out`.
    std::ostringstream messages;
    const RunSummary summary = RunLevel(world, run, messages);
    // Read from the world as the run left it. Reaching the goal is not enough: the run must have
    // ended on its own and without a crash.
    outcome.cleared = summary.outcome && world.run.flags.goal_reached && !world.run.flags.crashed;
    if (!outcome.cleared) return outcome;
    outcome.key_file = WriteKeyScript(summary.recorded);

    // Guards against dividing by a time of zero; 3000000 ticks in 2 s give 1500000 ticks/s.
    const double rate = searched.seconds > 0 ? searched.ticks_simulated / searched.seconds : 0;
    out << messages.str() << "plan: " << Ticks(summary.recorded.notes.ticks.value_or(0)) << ", "
        << Messages(static_cast<long long>(summary.recorded.events.size()))
        << " in the file; searched " << Ticks(searched.ticks_simulated) << " simulated in "
        << Fixed(searched.seconds, 2) << " s (" << std::llround(rate) << " ticks/s, "
        << Count(searched.jobs, "job", "jobs") << ")\n";
    // The count before simplifying leaves out messages after the plan's end, to compare with the
    // recorded count, which holds only those that reached the run.
    if (searched.found) {
        out << "simplified: " << Messages(PlayedMessages(*searched.found)) << " to "
            << summary.recorded.events.size() << "; clear " << Short(plan.elapsed) << " s, found "
            << Short(searched.found->elapsed) << " s";
        if (searched.simplify_stopped) out << "; the budget ran out";
        out << '\n';
    }
    if (searched.forgiving) {
        out << "forgiving: any one key message moved by up to " << Ticks(searched.forgiving->ticks)
            << " either way: clears (" << Count(searched.forgiving->runs, "run", "runs") << ")";
        // options.forgiving holds a value here, since Search fills searched.forgiving only when it
        // does.
        if (*options.forgiving == 0) out << "; the most found";
        out << '\n';
        WriteGrade(scene, plan, "the forgiving plan (written)", bounded.search, searched.jobs, out);
    } else if (options.search.fastest) {
        WriteGrade(scene, plan,
                   searched.found ? "the simplified plan (written)" : "the fastest found (written)",
                   bounded.search, searched.jobs, out);
        // Graded second, so that the plan written gets the remaining budget first.
        if (searched.found) {
            WriteGrade(scene, *searched.found, "the fastest found", bounded.search, searched.jobs,
                       out);
        }
    }
    return outcome;
}

}  // namespace zeph
