// zeph-cli course build and check as a teacher runs them, on small levels in a scratch folder:
// the files written, the ones kept, and the faults check finds.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "course/course_command.h"
#include "model/key_script.h"
#include "model/runs_store.h"
#include "model/scene_file.h"
#include "play/level_info.h"
#include "solve/forgiving.h"
#include "solve/grade.h"
#include "tests/cli/cli_runner.h"
#include "tests/reference/solve_levels.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::ReadText;
using test::TempDir;
using test::WriteText;

// An unknown name records a failure but doesn't stop the test: the caller goes on with a default
// Scene, so later failures in the same test may only follow from this one.
Scene SolveLevelNamed(const std::string& name) {
    for (const test::SolveLevel& l : test::SolveLevels()) {
        if (l.name == name) return l.scene;
    }
    ADD_FAILURE() << "no level " << name;
    return {};
}

// Splits on runs of whitespace, so a table row can be compared word by word whatever padding its
// columns have.
std::vector<std::string> Fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

// Holds a title and a note in both languages. Check warns about each of these that is missing, so
// a level with this text adds no warning.
const std::string kAbout =
    "[ja]\ntitle = まっすぐ\nnote = 右へ飛ぶ。\n[en]\ntitle = Straight\nnote = Fly right.\n";

// Keeps two folders apart: dir_ is the course handed to zeph-cli, and scratch_ takes the key files
// made on the way, so they never turn up among the files of the course under test. The helpers
// pass levels around as full paths, from which the paths of the par and hint files are derived.
class CourseCli : public testing::Test {
  protected:
    std::string Level(const std::string& name, const Scene& scene) {
        return test::WriteTestLevel(dir_ / name, scene);
    }
    static std::string IdOf(const std::string& level) { return test::LevelIdOf(level); }
    // The key file of a run of `level` with `keys` (lines of a key script), as run --record
    // writes it: its notes state the run's end.
    std::string Recorded(const std::string& level, const std::string& keys) {
        // Both names are the same on each call, so a second call overwrites the first one's files.
        // That is why the recorded text is returned and not its path.
        const std::string script = scratch_ / "keys";
        const std::string out = scratch_ / "recorded.keys";
        WriteText(script, keys);
        const CliResult r = test::RunCli({"run", level, "--keys", script, "--record", out});
        EXPECT_EQ(r.status, 0) << r.Describe();
        return ReadText(out);
    }
    // The options go after the folder, as in `course build <folder> --budget 1`.
    CliResult Course(const std::string& action, std::vector<std::string> options = {}) const {
        std::vector<std::string> args = {"course", action, dir_.path().string()};
        args.insert(args.end(), options.begin(), options.end());
        return test::RunCli(args);
    }
    // The line of the build's output that starts with `start`, or "".
    static std::string LineStarting(const CliResult& r, const std::string& start) {
        for (const std::string& line : r.Lines()) {
            // rfind with position 0 can match only at the start of the line, which makes it a
            // prefix test.
            if (line.rfind(start, 0) == 0) return line;
        }
        return "";
    }

    TempDir dir_;
    TempDir scratch_;
};

// A course of two levels with every file a course has: a straight shot, and a start at rest.
class CheckCli : public CourseCli {
  protected:
    // Each level is written before its keys are recorded, since the recording run plays that file.
    // Level a clears with no key at all, so its hint script is empty; b starts at rest and needs
    // the key in its hint as well. Because the key files come from real runs, their notes carry
    // the right level id, time and result, and check has nothing to object to until a test changes
    // something.
    void SetUp() override {
        struct {
            const char* name;
            Scene scene;
            const char* hint;
        } const levels[] = {{"a", test::StraightShot(), ""},
                            {"b", SolveLevelNamed("one_key"), "1 right down\n"}};
        for (const auto& l : levels) {
            const std::string level = Level(l.name, l.scene);
            WriteText(ParSolutionPath(level), Recorded(level, "1 right down\n"));
            WriteText(ForgivingPlanPath(level), Recorded(level, l.hint));
            WriteText(level + ".about", kAbout);
        }
        WriteText(dir_ / "course.txt", "a\nb\n");
    }
};

// Three lines are expected at first: one for each level and the total. The second half then takes
// files away and expects status 0 still, because a warning doesn't fail a level. The five warnings
// are one for the missing a.easy.keys, three for the entries cut from a.about and one for the
// missing b.about.
TEST_F(CheckCli, ACompleteCoursePassesAndMissingFilesAreWarnings) {
    CliResult r = Course("check");
    ASSERT_EQ(r.status, 0) << r.Describe();
    ASSERT_EQ(r.Lines().size(), 3u) << r.out;
    EXPECT_EQ(r.Lines()[0].rfind("a: ok, par ", 0), 0u) << r.out;
    EXPECT_EQ(r.Lines()[2], "course check: 2 levels, 0 failed, 0 warnings");

    fs::remove(dir_ / "a.easy.keys");
    fs::remove(dir_ / "b.about");
    WriteText(dir_ / "a.about", "[ja]\ntitle = まっすぐ\n");
    r = Course("check");
    ASSERT_EQ(r.status, 0) << r.Describe();
    // The expected text runs from the line break before the first warning to the start of b's
    // line, so an extra, missing or reordered warning under a breaks the match too.
    EXPECT_NE(r.out.find("\n  warning: a.easy.keys: none: the hint is searched when asked for\n"
                         "  warning: a.about: no Japanese note\n"
                         "  warning: a.about: no English title\n"
                         "  warning: a.about: no English note\nb: ok, par "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n  warning: b.about: none: the title is the file name's, with no note\n"
                         "course check: 2 levels, 0 failed, 5 warnings\n"),
              std::string::npos)
        << r.out;
}

// One way to spoil the complete course, with the failure check must report for it. The lambdas in
// the table capture nothing, which is what lets them convert to the plain function pointer.
struct CheckFault {
    const char* name;
    // Spoils the course in `dir`.
    void (*spoil)(const TempDir& dir);
    // For a fault in course.txt this is the listed name that has no level file, such as c, and not
    // one of the two levels that exist.
    const char* level;  // the level that fails
    // Compared right after "  error: ", and only as a prefix, so the entries can leave out the
    // parts that depend on the replay or on the wording of a parser.
    const char* error;  // the start of its error line
};

// Replaces the first occurrence only. When `from` isn't there the test is marked failed and the
// text comes back unchanged, so a fault that no longer applies can't go unnoticed.
std::string WithLine(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

// Each entry breaks one thing and leaves the rest of the course whole, because the test expects
// exactly one failed level and no warnings. A new entry must keep to that: deleting a hint file,
// for example, would add a warning and fail the test.
const CheckFault kCheckFaults[] = {
    {"unreadable_keys",
     [](const TempDir& d) { WriteText(d / "a.keys", ReadText(d / "a.keys") + "1 sideways\n"); },
     "a", "a.keys: line 6: "},
    {"keys_without_their_clear",
     [](const TempDir& d) {
         // Moves the key press from tick 1 to tick 2 while the notes stay as recorded, so the
         // replay no longer ends the way the file says it did.
         WriteText(d / "a.keys", WithLine(ReadText(d / "a.keys"), "1 right down", "2 right down"));
     },
     "a", "a.keys: recorded as \"Clear! "},
    {"time_note_of_another_run",
     [](const TempDir& d) {
         // Cuts from the time note up to, but not including, its line break, so the following line
         // stays separate. The result note is untouched, which leaves the time as the only thing
         // that disagrees with the replay.
         const std::string text = ReadText(d / "a.keys");
         const std::size_t at = text.find("# time ");
         const std::size_t end = text.find('\n', at);
         WriteText(d / "a.keys", text.substr(0, at) + "# time 1.5" + text.substr(end));
     },
     "a", "a.keys: its # time note says 1.5 s, the replay clears in "},
    {"par_without_its_notes", [](const TempDir& d) { WriteText(d / "a.keys", "1 right down\n"); },
     "a", "a.keys: no # time or # result note"},
    {"keys_of_another_level",
     [](const TempDir& d) {
         // The copied notes hold b's level id. The overwrite option is needed because a.keys
         // already exists, and copy_file would otherwise report an error.
         fs::copy_file(d / "b.keys", d / "a.keys", fs::copy_options::overwrite_existing);
     },
     "a", "a.keys: recorded on another level"},
    {"hint_that_does_not_clear",
     [](const TempDir& d) { WriteText(d / "b.easy.keys", "1 left down\n"); }, "b",
     "b.easy.keys: does not clear the level"},
    {"missing_level", [](const TempDir& d) { WriteText(d / "course.txt", "a\nc\nb\n"); }, "c",
     "c: cannot be opened: no such file"},
    {"level_of_a_json_source",
     [](const TempDir& d) {
         // c is listed but exists only as c.json, so the error must go beyond the missing file and
         // name the import that would make it.
         WriteText(d / "course.txt", "a\nc\nb\n");
         WriteText(d / "c.json", "{}");
     },
     "c", "c: cannot be opened: no such file; c.json is its source: zeph-cli import it to c first"},
    {"about_outside_a_section", [](const TempDir& d) { WriteText(d / "b.about", "title = b\n"); },
     "b", "b.about: "},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckFault. Failure messages then show the case's name instead of the raw bytes of the struct.
void PrintTo(const CheckFault& fault, std::ostream* os) { *os << fault.name; }

class CheckFaults : public CheckCli, public testing::WithParamInterface<CheckFault> {};

// One bad level must fail by itself: the other levels still pass, the reason stands on the line
// right below the FAILED line, and the exit status tells that the course failed. Faults are part
// of the report on stdout, so stderr stays empty.
TEST_P(CheckFaults, FailTheirLevelAlone) {
    const CheckFault& fault = GetParam();
    fault.spoil(dir_);
    // Read after the spoiling, so the comparison at the end shows that check itself left the par
    // file alone, even a faulty one.
    const std::string before = ReadText(dir_ / "a.keys");
    const CliResult r = Course("check");
    EXPECT_EQ(r.status, EXIT_COURSE_FAILED) << r.Describe();
    EXPECT_EQ(r.err, "");
    int failed = 0;
    const std::vector<std::string> lines = r.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(": FAILED") == std::string::npos) continue;
        ++failed;
        EXPECT_EQ(lines[i].rfind(std::string(fault.level) + ": FAILED", 0), 0u) << r.out;
        // Must be an ASSERT, since the next statement reads line i + 1.
        ASSERT_LT(i + 1, lines.size());
        EXPECT_EQ(lines[i + 1].rfind(std::string("  error: ") + fault.error, 0), 0u) << r.out;
    }
    // Without this count a report with no FAILED line would pass the loop unnoticed.
    EXPECT_EQ(failed, 1) << r.out;
    EXPECT_NE(r.out.find(", 1 failed, 0 warnings\n"), std::string::npos) << r.out;
    EXPECT_EQ(ReadText(dir_ / "a.keys"), before);
}

// The generated names become part of the test names, so each must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Faults, CheckFaults, testing::ValuesIn(kCheckFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A lone JSON file doesn't count as a level. Both actions must refuse the folder on stderr with
// nothing on stdout, and build must not leave an empty course.txt behind.
TEST_F(CourseCli, AFolderWithoutLevelsIsNoCourse) {
    WriteText(dir_ / "notes.json", "{}");
    for (const char* action : {"build", "check"}) {
        const CliResult r = Course(action);
        EXPECT_EQ(r.status, EXIT_NO_COURSE) << r.Describe();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("zeph-cli: " + dir_.path().string(), 0), 0u) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "course.txt"));
}

// Follows a build from end to end: the list, the table, the progress lines and the key files must
// agree with one another, then the plans are replayed through `run` and the folder goes through
// check.
TEST_F(CourseCli, BuildWritesTheListAndKeyFilesThatCheckPasses) {
    const std::string coast = Level("coast", SolveLevelNamed("coast"));
    const std::string one_key = Level("one_key", SolveLevelNamed("one_key"));
    const CliResult r =
        Course("build", {"--budget", "1", "--forgiving-budget", "1", "--jobs", "2"});
    ASSERT_EQ(r.status, 0) << r.Describe();
    EXPECT_EQ(ReadText(dir_ / "course.txt"), "coast\none_key\n");
    EXPECT_EQ(r.Lines()[0].rfind("level ", 0), 0u) << r.out;
    EXPECT_NE(LineStarting(r, "course.txt: written, 2 levels in name order"), "") << r.out;
    // Which level and which search, a line each when stderr is no terminal.
    for (const char* line :
         {"[1/2] coast: the par run (1 s)\n", "[2/2] one_key: the forgiving plan (1 s)\n"}) {
        EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    }
    for (const std::string& level : {coast, one_key}) {
        const std::string name = fs::path(level).filename().string();
        // The two spaces after the name pick the table row; a line about a file, such as one
        // starting "coast.keys:", doesn't match.
        const std::string row = LineStarting(r, name + "  ");
        ASSERT_NE(row, "") << r.out;
        std::string error;
        const auto par = ReadKeyScript(ReadText(ParSolutionPath(level)), error);
        ASSERT_TRUE(par) << error;
        EXPECT_EQ(par->notes.level_id, IdOf(level));
        ASSERT_TRUE(par->notes.time);
        // The player's window reads the par the table states.
        EXPECT_EQ(ReadPar(level, IdOf(level)), par->notes.time);
        EXPECT_NE(row.find(" yes "), std::string::npos) << row;
        // "Clear! ... ﾀｲﾑ : 9.5004秒": the par in the table as the end box states it.
        const std::string result = par->notes.results.at(0);
        // Takes what lies between the last space and the unit, "9.5004" in the example. The
        // positions are byte offsets, which is fine with multibyte characters because both ends
        // are found by searching.
        const std::size_t from = result.rfind(' ') + 1;
        const std::string seconds = result.substr(from, result.rfind("秒") - from);
        EXPECT_NE(row.find("  " + seconds + " s  "), std::string::npos) << row;
        const auto easy = ReadKeyScript(ReadText(ForgivingPlanPath(level)), error);
        ASSERT_TRUE(easy) << error;
        EXPECT_EQ(easy->notes.level_id, IdOf(level));
        // The hint trades speed for tolerance, so it may tie with the par but not beat it.
        EXPECT_GE(*easy->notes.time, *par->notes.time);
        // The plans as the game plays them.
        for (const std::string& keys : {ParSolutionPath(level), ForgivingPlanPath(level)}) {
            const CliResult run = test::RunCli({"run", level, "--keys", keys});
            ASSERT_EQ(run.status, 0) << run.Describe();
            EXPECT_EQ(run.err, "");
        }
    }
    const CliResult check = Course("check");
    EXPECT_EQ(check.status, 0) << check.Describe();
    // The two warnings are for the .about files, which this test doesn't write for either level.
    EXPECT_NE(check.out.find("course check: 2 levels, 0 failed, 2 warnings\n"), std::string::npos)
        << check.out;
}

// One level without a clear makes the whole build return the failure status, yet the other level
// still gets its par file. The unsolved level keeps its table row, with "no" and dashes in place
// of values, and no key file is written for it.
TEST_F(CourseCli, BuildLeavesALevelWithoutAClearWithoutAPar) {
    const std::string shot = Level("1-shot", test::StraightShot());
    const std::string walled = Level("2-walled", SolveLevelNamed("walled"));
    // A second each: the straight shot's clear is found within it on a loaded machine too.
    const CliResult r = Course("build", {"--budget", "1", "--forgiving-budget", "1"});
    EXPECT_EQ(r.status, EXIT_COURSE_FAILED) << r.Describe();
    EXPECT_EQ(Fields(LineStarting(r, "2-walled  ")),
              (std::vector<std::string>{"2-walled", "no", "-", "-", "-", "/", "-", "-"}))
        << r.out;
    EXPECT_NE(LineStarting(r, "2-walled.keys: none found; no clear found in 1 s + 1 s"), "")
        << r.out;
    EXPECT_FALSE(fs::exists(ParSolutionPath(walled)));
    EXPECT_TRUE(fs::exists(ParSolutionPath(shot)));
}

// What a build does with a par run already beside the level: a straight shot with its key
// held from the first tick, the fastest clear there is, so no search finds a faster one. The
// search has a second, time enough on any machine to find a clear (a shorter budget may end
// before the first run is played, and then there is nothing to replace the file with).
struct ExistingPar {
    const char* name;
    // The key file beside the level was recorded on a different level, so its notes carry that
    // level's id.
    bool of_another_level;
    bool force;
    // Whether the old file must survive the build unchanged.
    bool kept;
};

const ExistingPar kExistingPars[] = {
    {"faster_kept", false, false, true},
    {"faster_replaced_by_force", false, true, false},
    {"of_another_level_replaced", true, false, false},
};

void PrintTo(const ExistingPar& c, std::ostream* os) { *os << c.name; }

class ExistingPars : public CourseCli, public testing::WithParamInterface<ExistingPar> {};

TEST_P(ExistingPars, AreKeptUnlessForcedOrForeign) {
    const ExistingPar& c = GetParam();
    const std::string shot = Level("shot", test::StraightShot());
    // Another level on which the same keys end the same way: only its id tells it apart.
    Scene far_charge = test::StraightShot();
    far_charge.charges[0] = {950, 700, 1, 5};
    const std::string other = Level("other", far_charge);
    // Lists shot alone, although the folder holds the other level as well.
    WriteText(dir_ / "course.txt", "shot\n");
    const std::string old = Recorded(c.of_another_level ? other : shot, "1 right down\n");
    WriteText(ParSolutionPath(shot), old);
    // Nothing below looks at the hint, so its search gets next to no time.
    std::vector<std::string> options = {"--budget", "1",      "--forgiving-budget",
                                        "0.001",    "--jobs", "1"};
    if (c.force) options.push_back("--force");
    const CliResult r = Course("build", options);
    ASSERT_EQ(r.status, 0) << r.Describe();
    const std::string now = ReadText(ParSolutionPath(shot));
    std::string error;
    const auto old_par = ReadKeyScript(old, error);
    const auto new_par = ReadKeyScript(now, error);
    ASSERT_TRUE(old_par && new_par) << error;
    if (c.kept) {
        // Kept means the same bytes, with no backup made.
        EXPECT_EQ(now, old);
        EXPECT_FALSE(fs::exists(ParSolutionPath(shot) + ".old"));
        EXPECT_NE(LineStarting(r, "shot.keys: kept, par "), "") << r.out;
        return;
    }
    EXPECT_EQ(new_par->notes.level_id, IdOf(shot));
    // A replaced par isn't lost: its exact text moves to a file with .old added to the name.
    EXPECT_EQ(ReadText(ParSolutionPath(shot) + ".old"), old);
    EXPECT_NE(LineStarting(r, "shot.keys: written, par "), "") << r.out;
    // The old run is the fastest there is, so the new one can at best equal it. A slower par may
    // therefore take its place here, by force or because the old one belonged to another level.
    EXPECT_GE(*new_par->notes.time, *old_par->notes.time);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExistingPars, testing::ValuesIn(kExistingPars),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the result from both sides: the plan is still forgiving at k and no longer at k + 1.
TEST(ForgivingTicks, IsTheLargestShiftThePlanForgives) {
    const Scene scene = SolveLevelNamed("one_key");
    const std::vector<KeyEvent> plan = {{20, Arrow::Right, true}};
    const long long ticks = 6000;
    const int k = ForgivingTicks(scene, plan, 200, ticks, 2);
    // Derived from the same 200 that is given to ForgivingTicks, so that the scores below are
    // judged under a matching tick limit.
    const long long limit = PerturbedTickLimit(200);
    ASSERT_GT(k, 0);
    // A result at the cap would only show that the search stopped there, and k + 1 might then
    // still be forgiving.
    ASSERT_LT(k, MAX_FORGIVING_TICKS);
    EXPECT_TRUE(ScoreForgiving(scene, plan, k, limit, 2).forgiving());
    EXPECT_FALSE(ScoreForgiving(scene, plan, k + 1, limit, 2).forgiving());
    EXPECT_EQ(ForgivingTicks(scene, {}, 200, ticks, 2), 0) << "a run without keys does not clear";
}

}  // namespace
}  // namespace zeph
