// zeph-cli solve as a user runs it: plans for the table of levels with known answers, each
// played back through zeph-cli run, the plan file, reproducible searches, the grade and errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/runs_store.h"
#include "model/scene_file.h"
#include "tests/cli/cli_runner.h"
#include "tests/reference/solve_levels.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::ReadText;
using test::TempDir;

// Seconds: an upper bound for the levels with a plan (it ends the search early), generous for
// the slow sanitizer builds; the levels without one spend the whole of the short one.
const std::string kFindBudget = "30";
// The no-plan test matches the printed budget as a literal 1.5 s, so a new value here needs the
// same change in that pattern.
const std::string kNoPlanBudget = "1.5";
const std::string kClearPrefix = "Clear! おめでとう  ﾀｲﾑ : ";
const std::string kForgivingUsage =
    "--forgiving takes a whole number of ticks from 1 to 40, or max";

// "plan: T ticks (X s), E key messages in the file; searched N ticks (X s) simulated in S s (R
// ticks/s, J jobs)"
struct PlanLine {
    // No parsed line can yield -1, because the pattern captures digits only. A field still at -1
    // therefore means the line was not matched.
    long long ticks = -1, events = -1, searched = -1, jobs = -1;
};

PlanLine ParsePlanLine(const std::string& line) {
    static const std::regex form(
        R"(plan: (\d+) ticks? \(\d+\.\d\d s\), (\d+) key messages? in the file; )"
        R"(searched (\d+) ticks? \((?:\d+\.\d\d|\d{4,}) s\) simulated in \d+\.\d\d s )"
        R"(\(\d+ ticks/s, (\d+) jobs?\))");
    std::smatch m;
    if (!std::regex_match(line, m, form)) {
        ADD_FAILURE() << "not a plan line: " << line;
        return {};
    }
    return {std::stoll(m[1]), std::stoll(m[2]), std::stoll(m[3]), std::stoll(m[4])};
}

// "simplified: A key messages to B; clear C s, found F s"
struct SimplifiedLine {
    long long before = -1, after = -1;
    double clear = -1, found = -1;
};

SimplifiedLine ParseSimplifiedLine(const std::string& line) {
    static const std::regex form(
        R"(simplified: (\d+) key messages? to (\d+); clear (\S+) s, found (\S+) s)");
    std::smatch m;
    if (!std::regex_match(line, m, form)) {
        ADD_FAILURE() << "not a simplified line: " << line;
        return {};
    }
    return {std::stoll(m[1]), std::stoll(m[2]), std::stod(m[3]), std::stod(m[4])};
}

// The clear time of an end message, in seconds.
double ClearTime(const std::string& message) {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(message.rfind(kClearPrefix, 0), 0u) << message;
    // stod stops at the first character that is not part of a number, so the unit after the figure
    // does no harm: "9.5004秒" gives 9.5004.
    return std::stod(message.substr(kClearPrefix.size()));
}

class SolveCli : public testing::Test {
  protected:
    // zeph-cli in a current folder of its own, where solve writes its plan by default.
    CliResult Run(const std::vector<std::string>& args) const {
        test::CliOptions options;
        options.working_folder = work_.path().string();
        return test::RunCli(args, options);
    }
    // The default plan file of a level file.
    std::string PlanOf(const std::string& level) const {
        return work_ / (fs::path(level).filename().string() + ".plan.keys");
    }
    std::string Level(const std::string& name, const Scene& scene) {
        return test::WriteTestLevel(dir_ / name, scene);
    }
    static std::string IdOf(const std::string& level) { return test::LevelIdOf(level); }

    TempDir dir_;
    TempDir work_;
};

std::vector<test::SolveLevel> QuickLevels() {
    std::vector<test::SolveLevel> quick;
    for (test::SolveLevel& l : test::SolveLevels()) {
        if (l.quick) quick.push_back(std::move(l));
    }
    return quick;
}

class SolveCliTable : public SolveCli, public testing::WithParamInterface<test::SolveLevel> {};

TEST_P(SolveCliTable, PrintsTheEndOfAPlanThatRunPlaysTheSame) {
    const test::SolveLevel& l = GetParam();
    const std::string level = Level(l.name, l.scene);
    const std::string plan = PlanOf(level);
    const CliResult r =
        Run({"solve", level, "--jobs", "4", "--budget", l.solvable ? kFindBudget : kNoPlanBudget});
    EXPECT_EQ(r.err, "");
    if (!l.solvable) {
        EXPECT_EQ(r.status, 1) << r.Describe();
        EXPECT_TRUE(std::regex_match(
            r.out, std::regex("no plan found in 1\\.5 s \\(searched [1-9][0-9]* ticks "
                              "\\((\\d+\\.\\d\\d|\\d{4,}) s\\) simulated\\)\n")))
            << r.out;
        EXPECT_FALSE(fs::exists(plan));
        return;
    }
    ASSERT_EQ(r.status, 0) << r.Describe();
    const auto lines = r.Lines();
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0].rfind(kClearPrefix, 0), 0u) << lines[0];
    const PlanLine figures = ParsePlanLine(lines[1]);
    EXPECT_EQ(figures.jobs, 4);
    EXPECT_GE(figures.searched, figures.ticks);
    // The plan written is the simplified one, within half as long again as the one found.
    const SimplifiedLine simplified = ParseSimplifiedLine(lines[2]);
    EXPECT_EQ(simplified.after, figures.events);
    EXPECT_LE(simplified.after, simplified.before);
    EXPECT_NEAR(simplified.clear, ClearTime(lines[0]), 1e-4);
    EXPECT_LE(simplified.clear, 1.5 * simplified.found + 1e-4);

    std::string error;
    const auto script = ReadKeyScript(ReadText(plan), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->notes.level_id, IdOf(level));
    EXPECT_EQ(script->notes.results, std::vector<std::string>{lines[0]});
    EXPECT_EQ(script->notes.ticks, figures.ticks);
    EXPECT_EQ(static_cast<long long>(script->events.size()), figures.events);

    // The plan through the same code path as a run from the command line.
    const CliResult run = test::RunCli({"run", level, "--keys", plan});
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(run.out, lines[0] + "\n");
}

// The level names become part of the test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, SolveCliTable, testing::ValuesIn(QuickLevels()),
                         [](const auto& info) { return info.param.name; });

TEST_F(SolveCli, ALaunchIntoTheGoalIsTheEmptyPlan) {
    Scene coast;
    for (const test::SolveLevel& l : test::SolveLevels()) {
        if (l.name == "coast") coast = l.scene;
    }
    const std::string level = Level("coast", coast);
    const std::string out = dir_ / "coast.keys";
    const CliResult r = Run({"solve", level, "--out", out, "--jobs", "2"});
    ASSERT_EQ(r.status, 0) << r.Describe();
    const auto lines = r.Lines();
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], kClearPrefix + "9.5004秒");
    EXPECT_EQ(lines[1].rfind("plan: 191 ticks (9.55 s), 0 key messages in the file; searched 191 "
                             "ticks (9.55 s) simulated in ",
                             0),
              0u)
        << lines[1];
    EXPECT_EQ(lines[2], "simplified: 0 key messages to 0; clear 9.5004 s, found 9.5004 s");
    EXPECT_EQ(ReadText(out), "# level " + IdOf(level) + "\n# result " + lines[0] +
                                 "\n# time 9.500400000004536\n# ticks 191\n");
    EXPECT_FALSE(fs::exists(level + ".plan.keys"));
    EXPECT_FALSE(fs::exists(PlanOf(level)));
}

// Compares the plan text and the number of ticks searched, but not the plan line itself, because
// its elapsed time and rate vary between runs.
TEST_F(SolveCli, OneJobAndASeedGiveTheSamePlanAgain) {
    Scene around;
    for (const test::SolveLevel& l : test::SolveLevels()) {
        if (l.name == "magnetic") around = l.scene;
    }
    const std::string level = Level("magnetic", around);
    std::vector<std::string> plans, searched;
    for (const char* name : {"first.keys", "second.keys"}) {
        const std::string out = dir_ / name;
        const CliResult r = test::RunCli(
            {"solve", level, "--jobs", "1", "--seed", "7", "--budget", kFindBudget, "--out", out});
        ASSERT_EQ(r.status, 0) << r.Describe();
        ASSERT_EQ(r.Lines().size(), 3u) << r.out;
        EXPECT_EQ(ParsePlanLine(r.Lines()[1]).jobs, 1);
        plans.push_back(ReadText(out));
        searched.push_back(std::to_string(ParsePlanLine(r.Lines()[1]).searched));
    }
    // Two empty files would also be equal, so the first must be shown to hold something.
    EXPECT_NE(plans[0], "");
    EXPECT_EQ(plans[0], plans[1]);
    EXPECT_EQ(searched[0], searched[1]);
}

TEST_F(SolveCli, GradeGivesTheSharesOfMovedPlansThatStillClear) {
    // A wide goal close by with nothing in the way: every moved plan still gets there.
    Scene roomy;
    roomy.particle.launch.start_x = 100;
    roomy.particle.launch.start_y = 375;
    roomy.goal = {300, 375, 0, 60};
    const std::string level = Level("roomy", roomy);
    // The grades share what the search leaves of the budget: 8 s leaves both time enough for
    // all their runs on a loaded machine too (with 2 s a sanitizer build under load cut the
    // second grade short).
    const CliResult r = Run({"solve", level, "--grade", "--budget", "8", "--jobs", "4"});
    ASSERT_EQ(r.status, 0) << r.Describe();
    const auto lines = r.Lines();
    ASSERT_EQ(lines.size(), 5u) << r.out;
    ParsePlanLine(lines[1]);
    const SimplifiedLine simplified = ParseSimplifiedLine(lines[2]);
    // Both plans, each named with its clear time: the written one, then the fastest found.
    const std::string shares =
        R"( s: every key moved at random by up to 1 tick \(0\.05 s\): 100 % clear; 2 ticks )"
        R"(\(0\.10 s\): 100 %; 4 ticks \(0\.20 s\): 100 %)";
    std::smatch written, fastest;
    ASSERT_TRUE(std::regex_match(
        lines[3], written, std::regex(R"(grade: the simplified plan \(written\), (\S+))" + shares)))
        << lines[3];
    ASSERT_TRUE(std::regex_match(lines[4], fastest,
                                 std::regex(R"(grade: the fastest found, (\S+))" + shares)))
        << lines[4];
    EXPECT_NEAR(std::stod(written[1]), ClearTime(lines[0]), 1e-4);
    EXPECT_NEAR(std::stod(fastest[1]), simplified.found, 1e-4);
    EXPECT_EQ(test::RunCli({"run", level, "--keys", PlanOf(level)}).out, lines[0] + "\n");
}

TEST_F(SolveCli, RawWritesThePlanTheSearchFound) {
    Scene around;
    for (const test::SolveLevel& l : test::SolveLevels()) {
        if (l.name == "magnetic") around = l.scene;
    }
    const std::string level = Level("magnetic", around);
    const std::string raw_out = dir_ / "raw.keys";
    const std::string out = dir_ / "simple.keys";
    // Both runs share these arguments. One job and a fixed seed make them find the same plan,
    // which is what allows the raw file to stand for the "before" side of the simplified one.
    const std::vector<std::string> search = {"--jobs", "1", "--seed", "3", "--budget", kFindBudget};
    std::vector<std::string> args = {"solve", level, "--raw", "--out", raw_out};
    args.insert(args.end(), search.begin(), search.end());
    const CliResult raw = Run(args);
    ASSERT_EQ(raw.status, 0) << raw.Describe();
    // There is no simplified line with --raw, which leaves the clear message and the plan line.
    ASSERT_EQ(raw.Lines().size(), 2u) << raw.out;
    args = {"solve", level, "--out", out};
    args.insert(args.end(), search.begin(), search.end());
    const CliResult simple = Run(args);
    ASSERT_EQ(simple.status, 0) << simple.Describe();
    ASSERT_EQ(simple.Lines().size(), 3u) << simple.out;

    std::string error;
    const auto raw_plan = ReadKeyScript(ReadText(raw_out), error);
    const auto plan = ReadKeyScript(ReadText(out), error);
    ASSERT_TRUE(raw_plan && plan) << error;
    const SimplifiedLine counts = ParseSimplifiedLine(simple.Lines()[2]);
    EXPECT_EQ(counts.before, static_cast<long long>(raw_plan->events.size()));
    EXPECT_EQ(counts.after, static_cast<long long>(plan->events.size()));
    EXPECT_NEAR(counts.found, ClearTime(raw.Lines()[0]), 1e-4);
    // The decrease is strict, so the level and seed must give a found plan with at least one event
    // to spare. Changing either can break this line without any change in the simplifier.
    EXPECT_LT(plan->events.size(), raw_plan->events.size());
}

TEST_F(SolveCli, ForgivingWritesAPlanWhoseMessagesMayMoveAndGradesIt) {
    Scene roomy;
    roomy.particle.launch.start_x = 100;
    roomy.particle.launch.start_y = 375;
    roomy.goal = {300, 375, 0, 60};
    const std::string level = Level("roomy", roomy);
    struct ForgivingCase {
        const char* ticks;
        std::string tail;  // of the forgiving line
    };
    const ForgivingCase cases[] = {{"3", ""}, {"max", "; the most found"}};
    for (const ForgivingCase& c : cases) {
        // The budget is far more than the roomy level needs (about a second), so that a loaded
        // machine still finds, measures and grades within it.
        const CliResult r =
            Run({"solve", level, "--forgiving", c.ticks, "--budget", "8", "--jobs", "2"});
        ASSERT_EQ(r.status, 0) << r.Describe();
        const auto lines = r.Lines();
        ASSERT_EQ(lines.size(), 4u) << r.out;
        const PlanLine figures = ParsePlanLine(lines[1]);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(
            lines[2], m,
            std::regex(R"(forgiving: any one key message moved by up to (\d+) ticks? )"
                       R"(\(\d+\.\d\d s\) either way: clears \((\d+) runs?\)(.*))")))
            << lines[2];
        const int k = std::stoi(m[1]);
        if (c.tail.empty()) {
            EXPECT_EQ(k, 3);
        }
        EXPECT_GE(k, 1);
        EXPECT_EQ(std::stoll(m[2]), 1 + 2 * k * figures.events);
        EXPECT_EQ(m[3], c.tail);
        EXPECT_TRUE(std::regex_match(
            lines[3], std::regex(R"(grade: the forgiving plan \(written\), \S+ s: every key )"
                                 R"(moved at random by up to 1 tick \(0\.05 s\): \d+ % clear; )"
                                 R"(2 ticks \(0\.10 s\): \d+ %; 4 ticks \(0\.20 s\): \d+ %)")))
            << lines[3];
        std::string error;
        const auto plan = ReadKeyScript(ReadText(PlanOf(level)), error);
        ASSERT_TRUE(plan) << error;
        EXPECT_EQ(static_cast<long long>(plan->events.size()), figures.events);
        for (const KeyEvent& e : plan->events) EXPECT_GT(e.tick, k);
        EXPECT_EQ(test::RunCli({"run", level, "--keys", PlanOf(level)}).out, lines[0] + "\n");
    }
}

// The course's second level: the forgiving plan for 2 ticks that one job finds holds a message
// after the tick of its clear, which the run never plays and the file does not hold. The plan
// line counts what the file holds.
TEST_F(SolveCli, ThePlanLineCountsTheMessagesOfTheFileWritten) {
    const std::string level = dir_ / "02-one-key";
    ASSERT_EQ(
        Run({"import", std::string(ZEPH_LEVELS_SOURCE_DIR) + "/02-one-key.json", level}).status, 0);
    const CliResult r =
        Run({"solve", level, "--forgiving", "2", "--jobs", "1", "--budget", kFindBudget});
    ASSERT_EQ(r.status, 0) << r.Describe();
    ASSERT_EQ(r.Lines().size(), 4u) << r.out;
    std::string error;
    const auto plan = ReadKeyScript(ReadText(PlanOf(level)), error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(ParsePlanLine(r.Lines()[1]).events, static_cast<long long>(plan->events.size()))
        << r.out;
}

// Every charge and region slot used, in a maze: the search finds a plan of some 1400 ticks and
// 50 key events within seconds, and simplifying it takes far longer than these budgets.
const std::string kFullSlots = std::string(ZEPH_TEST_DATA_DIR) + "/level_full_slots.bin";
// Seconds: enough for the search of the full level with one job in the slow sanitizer builds,
// which --grade gives three quarters of its budget.
const std::string kFullSlotsBudget = "10";
const std::string kFullSlotsGradeBudget = "14";

TEST_F(SolveCli, TheFullLevelFileIsWhatImportMakesOfItsJson) {
    const std::string made = dir_ / "full";
    const CliResult r =
        Run({"import", std::string(ZEPH_TEST_DATA_DIR) + "/level_full_slots.json", made});
    ASSERT_EQ(r.status, 0) << r.Describe();
    EXPECT_EQ(ReadText(made), ReadText(kFullSlots));
    const OpenResult opened = ReadLevelFile(kFullSlots);
    ASSERT_TRUE(opened.level);
    for (const PointCharge& c : opened.level->scene.charges) EXPECT_NE(c.charge, 0);
    for (const MagneticRegion& m : opened.level->scene.regions) EXPECT_NE(m.strength, 0);
}

TEST_F(SolveCli, TheBudgetEndsTheSimplificationAndTheGradeWithAPlanThatClears) {
    struct BudgetCase {
        std::vector<std::string> args;
        std::size_t lines;
    };
    const BudgetCase cases[] = {{{"--budget", kFullSlotsBudget}, 3u},
                                {{"--budget", kFullSlotsGradeBudget, "--grade"}, 5u}};
    for (const BudgetCase& c : cases) {
        const std::string out = dir_ / "full.keys";
        std::vector<std::string> args = {"solve", kFullSlots, "--jobs", "1", "--out", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult r = Run(args);
        ASSERT_EQ(r.status, 0) << r.Describe();
        const auto lines = r.Lines();
        ASSERT_EQ(lines.size(), c.lines) << r.out;
        const PlanLine figures = ParsePlanLine(lines[1]);
        // Whether the budget runs out in the simplification depends on the build's speed (a
        // sanitizer build is several times slower): either way the plan written clears as said.
        // The cut itself is the solver's tests' (a stop token, no clock).
        const std::string tail = "; the budget ran out";
        std::string simplified_line = lines[2];
        if (simplified_line.ends_with(tail))
            simplified_line.resize(simplified_line.size() - tail.size());
        const SimplifiedLine simplified = ParseSimplifiedLine(simplified_line);
        EXPECT_EQ(simplified.after, figures.events);
        EXPECT_LE(simplified.after, simplified.before);
        EXPECT_LE(simplified.clear, 1.5 * simplified.found + 1e-4);
        if (c.lines == 5) {
            const std::string share = R"((\d+ %|cut short))";
            const std::string shares = R"( s: every key moved at random by up to 1 tick )"
                                       R"(\(0\.05 s\): )" +
                                       share + R"(( clear)?; 2 ticks \(0\.10 s\): )" + share +
                                       R"(; 4 ticks \(0\.20 s\): )" + share;
            EXPECT_TRUE(std::regex_match(
                lines[3], std::regex(R"(grade: the simplified plan \(written\), \S+)" + shares)))
                << lines[3];
            EXPECT_TRUE(
                std::regex_match(lines[4], std::regex(R"(grade: the fastest found, \S+)" + shares)))
                << lines[4];
        }
        std::string error;
        const auto script = ReadKeyScript(ReadText(out), error);
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(script->notes.results, std::vector<std::string>{lines[0]});
        EXPECT_EQ(static_cast<long long>(script->events.size()), figures.events);
        const CliResult run = test::RunCli({"run", kFullSlots, "--keys", out});
        ASSERT_EQ(run.status, 0) << run.Describe();
        EXPECT_EQ(run.out, lines[0] + "\n");
        EXPECT_NEAR(ClearTime(lines[0]), simplified.clear, 1e-4);
    }
}

TEST_F(SolveCli, ErrorsExitWithStatus2BeforeAnySearch) {
    Scene one_key;
    for (const test::SolveLevel& l : test::SolveLevels()) {
        if (l.name == "one_key") one_key = l.scene;
    }
    const std::string level = Level("one_key", one_key);
    const std::string missing = dir_ / "missing";
    const std::string no_folder = dir_ / "no/plan.keys";
    struct ErrorCase {
        std::vector<std::string> args;
        std::string first_line;
        bool usage;  // the synopsis follows
    };
    const ErrorCase cases[] = {
        {{"solve"}, "solve takes one LEVEL", true},
        {{"solve", level, level}, "solve takes one LEVEL", true},
        {{"solve", level, "--jobs", "0"}, "--jobs takes a whole number from 1 to 1024", true},
        {{"solve", level, "--jobs", "four"}, "--jobs takes a whole number from 1 to 1024", true},
        {{"solve", level, "--jobs", "1025"}, "--jobs takes a whole number from 1 to 1024", true},
        {{"solve", level, "--budget", "0"}, "--budget takes a number of seconds above 0", true},
        {{"solve", level, "--budget", "-3"}, "--budget takes a number of seconds above 0", true},
        {{"solve", level, "--budget", "nan"}, "--budget takes a number of seconds above 0", true},
        {{"solve", level, "--max-ticks", "0"},
         "--max-ticks takes a whole number from 1 to 1099511627776",
         true},
        {{"solve", level, "--max-ticks", "1099511627777"},
         "--max-ticks takes a whole number from 1 to 1099511627776",
         true},
        {{"solve", level, "--seed", "-1"}, "--seed takes a whole number", true},
        {{"solve", level, "--keys", level}, "Unknown option 'keys'.", true},
        {{"solve", level, "--forgiving", "0"}, kForgivingUsage, true},
        {{"solve", level, "--forgiving", "41"}, kForgivingUsage, true},
        {{"solve", level, "--forgiving", "most"}, kForgivingUsage, true},
        {{"solve", level, "--forgiving", "2", "--grade"},
         "--forgiving and --grade do not go together",
         true},
        {{"solve", missing}, missing + ": cannot be read: no such file", false},
        {{"solve", level, "--out", no_folder},
         no_folder + ": cannot be written: no such folder",
         false},
        {{"solve", missing, "--out", dir_ / "x.keys"},
         missing + ": cannot be read: no such file",
         false},
    };
    for (const ErrorCase& c : cases) {
        const CliResult r = Run(c.args);
        std::string shown;
        for (const auto& a : c.args) shown += " " + a;
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        const std::string first = r.err.substr(0, r.err.find('\n') + 1);
        EXPECT_EQ(first, "zeph-cli: " + c.first_line + "\n") << shown;
        if (c.usage) {
            EXPECT_NE(r.err.find("usage: zeph-cli export LEVEL [--full]\n"), std::string::npos)
                << shown;
        } else {
            EXPECT_EQ(r.err, first) << shown;
        }
    }
    EXPECT_FALSE(fs::exists(level + ".plan.keys"));
    EXPECT_FALSE(fs::exists(PlanOf(level)));
    EXPECT_FALSE(fs::exists(dir_ / "x.keys"));
}

}  // namespace
}  // namespace zeph
