// `zeph-cli run --trace`: every status line the run draws, with the end messages in their place.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "course/run_command.h"

namespace zeph {
namespace {

struct TraceCase {
    const char* name;
    double start_x, start_y, start_vx;
    GoalZone goal;
    bool trace;
    std::vector<std::string> lines;
};

void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }

class RunTrace : public testing::TestWithParam<TraceCase> {};

TEST_P(RunTrace, PrintsTheStatusLinesAndMessagesInOrder) {
    const TraceCase& c = GetParam();
    auto world = MakeWorld();
    Particle& p = world->scene.particle;
    p.launch.start_x = c.start_x;
    p.launch.start_y = c.start_y;
    p.launch.start_vx = c.start_vx;
    world->scene.goal = c.goal;
    RunOptions options;
    options.trace = c.trace;
    options.max_ticks = 100;
    std::ostringstream out;
    RunLevel(*world, options, out);

    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
}

const GoalZone kFarGoal{-5000, -5000, 0, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, RunTrace,
    testing::Values(
        // The first tick's refresh, then nothing until the end: the final status line on the
        // tick that leaves the field, then the message.
        TraceCase{"GameOverAfterSixteenTicks",
                  30,
                  375,
                  -40,
                  kFarGoal,
                  true,
                  {"       0\t(28.,375.)\t(-40.,0.)\t(0.,0.)",
                   "       0\t(-2.,375.)\t(-40.,0.)\t(0.,0.)", "Game Over"}},
        // Goal on the field's edge in the first sub-step, out of the field with the extra step:
        // the refresh, the goal's final status line and "Clear!", then the crash's final status
        // line with the particle back on its start point, and "Game Over".
        TraceCase{
            "ClearThenGameOverInOneTick",
            999.9,
            300,
            5000,
            {999.9, 300, 0, 3},
            true,
            {"       0\t(1000.9,300.)\t(5000.,0.)\t(0.,0.)",
             "       0\t(1000.9,300.)\t(5000.,0.)\t(0.,0.)", "Clear! おめでとう  ﾀｲﾑ : 2.e-004秒",
             "       0\t(999.9,300.)\t(5000.,0.)\t(0.,0.)", "Game Over"}},
        TraceCase{"WithoutTraceOnlyTheMessages",
                  999.9,
                  300,
                  5000,
                  {999.9, 300, 0, 3},
                  false,
                  {"Clear! おめでとう  ﾀｲﾑ : 2.e-004秒", "Game Over"}},
        // Refreshes on ticks 1, 21, 41, 61, 81 and 100, whose clock splits to 5 s 0 ms; no end
        // within 100 ticks.
        TraceCase{
            "RefreshesOncePerSimulatedSecond",
            500,
            375,
            2,
            kFarGoal,
            true,
            {"       0\t(500.1,375.)\t(2.,0.)\t(0.,0.)", "       1\t(502.1,375.)\t(2.,0.)\t(0.,0.)",
             "       2\t(504.1,375.)\t(2.,0.)\t(0.,0.)", "       3\t(506.1,375.)\t(2.,0.)\t(0.,0.)",
             "       4\t(508.1,375.)\t(2.,0.)\t(0.,0.)", "       5\t(510.,375.)\t(2.,0.)\t(0.,0.)",
             "no outcome after 100 ticks"}}),
    [](const testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
