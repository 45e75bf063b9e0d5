#include "cli/solve_command.h"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "cli/run_command.h"
#include "solve/grade.h"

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

}  // namespace

SolveOutcome SolveLevel(World& world, const SolveCommandOptions& options, std::ostream& out) {
    const Scene scene = world.scene;
    const SolveResult result = Solve(scene, options.search);
    SolveOutcome outcome;
    if (!result.plan) {
        out << "no plan found in " << Short(options.search.budget_seconds) << " s ("
            << result.ticks_simulated << " ticks simulated)\n";
        return outcome;
    }
    outcome.found = true;
    const FoundPlan& plan = *result.plan;

    RunOptions run;
    run.keys = plan.events;
    run.level_id = options.level_id;
    run.max_ticks = options.search.max_ticks;
    std::ostringstream messages;
    const RunSummary summary = RunLevel(world, run, messages);
    outcome.cleared = summary.outcome && world.run.flags.goal_reached && !world.run.flags.crashed;
    if (!outcome.cleared) return outcome;
    outcome.key_file = WriteKeyScript(summary.recorded);

    const double rate = result.seconds > 0 ? result.ticks_simulated / result.seconds : 0;
    out << messages.str()
        << "plan: " << Count(summary.recorded.notes.ticks.value_or(0), "tick", "ticks") << ", "
        << Count(static_cast<long long>(plan.events.size()), "key event", "key events")
        << "; searched " << result.ticks_simulated << " ticks in " << Fixed(result.seconds, 2)
        << " s (" << std::llround(rate) << " ticks/s, " << Count(result.jobs, "job", "jobs")
        << ")\n";
    if (!options.search.fastest) return outcome;

    GradeOptions grade;
    grade.samples = GRADE_SAMPLES;
    grade.seed = options.search.seed;
    grade.jobs = result.jobs;
    out << "grade: ";
    for (const int spread : GRADE_SPREADS) {
        if (spread != GRADE_SPREADS[0]) out << ", ";
        out << Fixed(ClearShare(scene, plan.events, plan.ticks, spread, grade), 2) << " within "
            << (spread == 1 ? "1 tick" : std::to_string(spread));
    }
    out << "; fastest " << Short(plan.elapsed) << " s\n";
    return outcome;
}

}  // namespace zeph
