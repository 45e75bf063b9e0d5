// The progress line of zeph-cli solve: seconds beside the ticks, the closest distance never
// below 0.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "course/solve_command.h"

namespace zeph {
namespace {

struct ProgressCase {
    SearchProgress progress;
    const char* line;
};

// Infinity stands for no distance measured yet; the line then shows "-" in place of a number.
constexpr double NONE = std::numeric_limits<double>::infinity();

TEST(SolveProgressLine, SecondsBesideTheTicksAndNoNegativeZero) {
    // One tick counts as 0.05 s, so 19999 ticks give 999.95 s with two decimals, and from 1000 s
    // on the decimals are dropped. A distance of -0.03 or -1e-9 would print as "-0.0" at one
    // decimal, so it has to be raised to 0 before formatting.
    const ProgressCase cases[] = {
        {{0, 0, NONE},
         "searched 0 ticks (0.00 s) simulated, 0 cells archived, closest - px from "
         "the goal"},
        {{1, 1, -0.03},
         "searched 1 tick (0.05 s) simulated, 1 cells archived, closest 0.0 px "
         "from the goal"},
        {{19999, 5, 12.34},
         "searched 19999 ticks (999.95 s) simulated, 5 cells archived, closest "
         "12.3 px from the goal"},
        {{20000, 5, 0.04},
         "searched 20000 ticks (1000 s) simulated, 5 cells archived, closest "
         "0.0 px from the goal"},
        {{2569530, 3407, -1e-9},
         "searched 2569530 ticks (128477 s) simulated, 3407 cells "
         "archived, closest 0.0 px from the goal"},
    };
    for (const ProgressCase& c : cases) {
        EXPECT_EQ(SolveProgressLine(c.progress), c.line) << c.progress.ticks;
    }
}

TEST(SolveProgressLine, IsRewrittenInPlaceOnATerminalAndALineEachElsewhere) {
    // The longer line must be printed first: only then does the second one leave old characters on
    // the terminal to be covered.
    const SearchProgress longer{123456, 78, 9.5}, shorter{5, 1, 2};
    std::ostringstream terminal, file;
    ProgressPrinter in_place(terminal, true, SolveProgressLine),
        lines(file, false, SolveProgressLine);
    for (ProgressPrinter* p : {&in_place, &lines}) {
        p->Print(longer);
        p->Print(shorter);
        p->Finish();
    }
    const std::string a = SolveProgressLine(longer), b = SolveProgressLine(shorter);
    // The sizes are unsigned, so the subtraction below would wrap to a huge padding if the second
    // line were not shorter.
    ASSERT_GT(a.size(), b.size());
    // On a terminal the carriage return restarts the line, spaces cover the old tail, and only
    // Finish ends it.
    EXPECT_EQ(terminal.str(), "\r" + a + "\r" + b + std::string(a.size() - b.size(), ' ') + "\n");
    EXPECT_EQ(file.str(), a + "\n" + b + "\n");
}

}  // namespace
}  // namespace zeph
