#include "cli/solve_command.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <sstream>

#include "cli/run_command.h"
#include "solve/deadline.h"
#include "solve/forgiving.h"
#include "solve/grade.h"
#include "solve/progress.h"
#include "solve/simplify.h"

namespace zeph {

namespace {

std::string Fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, decimals);
    return std::string(buffer.data(), r.ptr);
}

// Six significant digits, without trailing zeros: 6.35, 18.826, 7.
std::string Short(double value) {
    std::array<char, 64> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::general, 6);
    return std::string(buffer.data(), r.ptr);
}

std::string Count(long long n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

// The plan to write, and what the search took for it.
struct Searched {
    std::optional<FoundPlan> plan;
    std::optional<FoundPlan> found;  // the plan before simplifying, when simplified
    bool simplify_stopped = false;
    std::optional<ForgivingResult> forgiving;
    long long ticks_simulated = 0;
    double seconds = 0;
    int jobs = 1;
};

Searched Search(const Scene& scene, const SolveCommandOptions& options) {
    Searched s;
    s.jobs = std::max(1, options.search.jobs);
    if (options.forgiving) {
        ForgivingOptions forgiving;
        forgiving.ticks = *options.forgiving;
        forgiving.search = options.search;
        // The most found spends its budget: the grade needs some.
        if (forgiving.ticks == 0) forgiving.search.budget_seconds *= FASTEST_SEARCH_SHARE;
        forgiving.simplify = !options.raw;
        ForgivingResult r = SearchForgiving(scene, forgiving);
        s.plan = r.plan;
        s.ticks_simulated = r.ticks_simulated;
        s.seconds = r.seconds;
        s.forgiving = std::move(r);
        return s;
    }
    if (options.raw) {
        SolveOptions search = options.search;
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
    s.found = solved.search.plan;
    s.simplify_stopped = solved.simplify_stopped;
    return s;
}

void WriteGrade(const Scene& scene, const FoundPlan& plan, const SolveOptions& search, int jobs,
                const char* time_name, std::ostream& out) {
    GradeOptions grade;
    grade.samples = GRADE_SAMPLES;
    grade.seed = search.seed;
    grade.jobs = jobs;
    grade.stop = search.stop;
    out << "grade: ";
    for (const int spread : GRADE_SPREADS) {
        if (spread != GRADE_SPREADS[0]) out << ", ";
        const std::optional<double> share =
            ClearShare(scene, plan.events, plan.ticks, spread, grade);
        out << (share ? Fixed(*share, 2) : "-") << " within "
            << (spread == 1 ? "1 tick" : std::to_string(spread));
    }
    out << "; " << time_name << ' ' << Short(plan.elapsed) << " s\n";
}

}  // namespace

SolveOutcome SolveLevel(World& world, const SolveCommandOptions& options, std::ostream& out) {
    const Scene scene = world.scene;
    const DeadlineStop budget(options.search.stop, After(std::chrono::steady_clock::now(),
                                                         options.search.budget_seconds));
    SolveCommandOptions bounded = options;
    bounded.search.stop = budget.token();
    std::optional<ProgressPrinter> printer;
    if (options.progress) {
        printer.emplace(*options.progress, options.progress_in_place);
        bounded.search.progress = [&printer](const SearchProgress& p) { printer->Print(p); };
    }
    const Searched searched = Search(scene, bounded);
    if (printer) printer->Finish();
    SolveOutcome outcome;
    if (!searched.plan) {
        out << "no ";
        if (options.forgiving) {
            out << "forgiving plan ";
            if (*options.forgiving > 0)
                out << "for " << Count(*options.forgiving, "tick", "ticks") << ' ';
        } else {
            out << "plan ";
        }
        out << "found in " << Short(options.search.budget_seconds) << " s ("
            << searched.ticks_simulated << " ticks simulated)\n";
        return outcome;
    }
    outcome.found = true;
    const FoundPlan& plan = *searched.plan;

    RunOptions run;
    run.keys = plan.events;
    run.level_id = options.level_id;
    run.max_ticks = options.search.max_ticks;
    std::ostringstream messages;
    const RunSummary summary = RunLevel(world, run, messages);
    outcome.cleared = summary.outcome && world.run.flags.goal_reached && !world.run.flags.crashed;
    if (!outcome.cleared) return outcome;
    outcome.key_file = WriteKeyScript(summary.recorded);

    const double rate = searched.seconds > 0 ? searched.ticks_simulated / searched.seconds : 0;
    out << messages.str()
        << "plan: " << Count(summary.recorded.notes.ticks.value_or(0), "tick", "ticks") << ", "
        << Count(static_cast<long long>(plan.events.size()), "key event", "key events")
        << "; searched " << searched.ticks_simulated << " ticks in " << Fixed(searched.seconds, 2)
        << " s (" << std::llround(rate) << " ticks/s, " << Count(searched.jobs, "job", "jobs")
        << ")\n";
    if (searched.found) {
        out << "simplified: "
            << Count(static_cast<long long>(searched.found->events.size()), "key event",
                     "key events")
            << " to " << plan.events.size() << "; clear " << Short(plan.elapsed) << " s, found "
            << Short(searched.found->elapsed) << " s";
        if (searched.simplify_stopped) out << "; the budget ran out";
        out << '\n';
    }
    if (searched.forgiving) {
        out << "forgiving: every key message moved alone by up to "
            << Count(searched.forgiving->ticks, "tick", "ticks") << " still clears ("
            << Count(searched.forgiving->runs, "run", "runs") << ")";
        if (*options.forgiving == 0) out << "; the most found";
        out << '\n';
        WriteGrade(scene, plan, bounded.search, searched.jobs, "clear", out);
    } else if (options.search.fastest) {
        WriteGrade(scene, plan, bounded.search, searched.jobs, "fastest", out);
    }
    return outcome;
}

}  // namespace zeph
