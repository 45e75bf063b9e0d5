// The search's progress: its line, its timer on a clock the test turns, and the figures a
// search without a plan hands on.
#include "solve/progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "solve/search.h"
#include "tests/reference/solve_levels.h"

namespace zeph {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

struct TextCase {
    SearchProgress progress;
    const char* text;
};

TEST(ProgressText, NamesTicksCellsAndTheClosestApproach) {
    const TextCase cases[] = {
        {{0, 0, INF}, "searched 0 ticks, 0 cells archived, closest - px from the goal"},
        {{123456, 789, 12.345},
         "searched 123456 ticks, 789 cells archived, closest 12.3 px from the goal"},
        {{5, 1, 0}, "searched 5 ticks, 1 cells archived, closest 0.0 px from the goal"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(ProgressText(c.progress), c.text);
}

TEST(ProgressTimer, ReportsOncePerIntervalFromTheLastReport) {
    double now = 100;
    std::vector<long long> reported;
    ProgressTimer timer(
        10, [&now] { return now; },
        [&reported](const SearchProgress& p) { reported.push_back(p.ticks); });
    // Readings of the clock, in seconds, and whether each brings a report.
    const std::pair<double, bool> polls[] = {{100, false},   {105, false}, {109.9, false},
                                             {110, true},    {115, false}, {121, true},
                                             {130.5, false}, {131, true},  {131, false}};
    long long ticks = 0;
    std::vector<long long> expected;
    for (const auto& [at, reports] : polls) {
        now = at;
        ++ticks;
        EXPECT_EQ(timer.Poll({ticks, 0, INF}), reports) << at;
        if (reports) expected.push_back(ticks);
    }
    EXPECT_EQ(reported, expected);
}

TEST(ProgressPrinter, RewritesOneLineOnATerminalAndWritesLinesElsewhere) {
    const SearchProgress longer{1000, 20, 3.25};
    const SearchProgress shorter{5, 2, 1};
    std::ostringstream terminal, file;
    ProgressPrinter in_place(terminal, true), lines(file, false);
    for (ProgressPrinter* p : {&in_place, &lines}) {
        p->Print(longer);
        p->Print(shorter);
        p->Finish();
        p->Finish();
    }
    const std::string a = ProgressText(longer), b = ProgressText(shorter);
    ASSERT_LT(b.size(), a.size());
    EXPECT_EQ(terminal.str(), "\r" + a + "\r" + b + std::string(a.size() - b.size(), ' ') + "\n");
    EXPECT_EQ(file.str(), a + "\n" + b + "\n");
}

TEST(SolveProgress, HandsOnTheSearchsFiguresOnItsClock) {
    Scene walled;
    for (const test::SolveLevel& l : test::SolveLevels()) {
        if (l.name == "walled") walled = l.scene;
    }
    // A clock that moves a second at each reading: every wake-up of the search reports.
    double now = 0;
    std::vector<SearchProgress> seen;
    SolveOptions options;
    options.jobs = 2;
    options.budget_seconds = 1;
    options.progress_seconds = 1;
    options.progress_clock = [&now] { return now += 1; };
    options.progress = [&seen](const SearchProgress& p) { seen.push_back(p); };
    const SolveResult r = Solve(walled, options);
    ASSERT_FALSE(r.plan);
    ASSERT_FALSE(seen.empty());
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].ticks, seen[i - 1].ticks);
        EXPECT_GE(seen[i].cells, seen[i - 1].cells);
        EXPECT_LE(seen[i].closest_px, seen[i - 1].closest_px);
    }
    EXPECT_LE(seen.back().ticks, r.ticks_simulated);
    EXPECT_GT(seen.back().cells, 0);
    EXPECT_TRUE(std::isfinite(seen.back().closest_px));
    EXPECT_GT(seen.back().closest_px, 0);
}

}  // namespace
}  // namespace zeph
