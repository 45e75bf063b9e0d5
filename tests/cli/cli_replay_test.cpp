// zeph-cli replaying a key file against its notes: a "# result" the replay does not end with and
// a "# level" of another level are each told in one line on stderr; the run is played and exits
// as always.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/scene_file.h"
#include "model/key_script.h"
#include "tests/cli/cli_runner.h"

namespace zeph {
namespace {

using test::CliResult;
using test::StraightShot;
using test::TempDir;

const std::string kOtherLevel = std::string(64, 'a');

struct ReplayCase {
    const char* name;
    // The recorded run's notes as the key file has them; CLEAR stands for the run's clear message.
    std::vector<std::string> notes;
    std::vector<std::string> extra_args;
    // On stderr after "zeph-cli: KEYS: "; CLEAR as above.
    std::vector<std::string> lines;
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class Replay : public testing::TestWithParam<ReplayCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(WriteLevelFile(level_, StraightShot(), {}).ok);
        const std::string recorded = dir_ / "recorded.keys";
        const CliResult r = test::RunCli({"run", level_, "--record", recorded});
        ASSERT_EQ(r.status, 0) << r.Describe();
        ASSERT_EQ(r.Lines().size(), 1u);
        clear_ = r.Lines()[0];
        std::string error;
        const auto script = ReadKeyScript(test::ReadText(recorded), error);
        ASSERT_TRUE(script) << error;
        id_ = script->notes.level_id.value_or("");
        ASSERT_EQ(script->notes.results, std::vector<std::string>{clear_});
    }

    std::string Expand(std::string text) const {
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"CLEAR", clear_}, {"THIS_LEVEL", id_}}) {
            for (auto at = text.find(from); at != std::string::npos; at = text.find(from)) {
                text.replace(at, from.size(), to);
            }
        }
        return text;
    }

    // The key file of the case: its notes, then the key messages of a run that needs none.
    std::string Write(const std::vector<std::string>& notes) const {
        std::string text;
        for (const std::string& n : notes) text += Expand(n) + "\n";
        test::WriteText(keys_, text + "1 up down\n2 up up\n");
        return keys_;
    }

    TempDir dir_;
    const std::string level_ = dir_ / "shot";
    const std::string keys_ = dir_ / "replayed.keys";
    std::string clear_;
    std::string id_;
};

TEST_P(Replay, TellsWhereTheNotesDisagree) {
    const ReplayCase& c = GetParam();
    std::vector<std::string> args = {"run", level_, "--keys", Write(c.notes)};
    for (const std::string& a : c.extra_args) args.push_back(Expand(a));
    const CliResult r = test::RunCli(args);
    EXPECT_EQ(r.status, 0) << r.Describe();
    std::string expected;
    for (const std::string& line : c.lines)
        expected += "zeph-cli: " + keys_ + ": " + Expand(line) + "\n";
    EXPECT_EQ(r.err, expected);
    // The replay's own output as without the notes.
    EXPECT_EQ(r.out.find("zeph-cli"), std::string::npos) << r.out;
    EXPECT_EQ(r.Lines().size(), 1u) << r.out;
}

const char* const kAnotherLevel = "recorded on another level; it is played on this one anyway";

INSTANTIATE_TEST_SUITE_P(
    Notes, Replay,
    testing::Values(
        ReplayCase{"AsRecorded", {"# level THIS_LEVEL", "# result CLEAR"}, {}, {}},
        ReplayCase{"WrittenByHand", {"# pushes up for a tick"}, {}, {}},
        ReplayCase{"StoppedByEsc", {"# level THIS_LEVEL", "# stopped", "# ticks 4"}, {}, {}},
        ReplayCase{"ResultDiffers",
                   {"# level THIS_LEVEL", "# result Game Over"},
                   {},
                   {"recorded as \"Game Over\", replayed as \"CLEAR\""}},
        ReplayCase{"TwoResultsRecorded",
                   {"# result CLEAR", "# result Game Over"},
                   {},
                   {"recorded as \"CLEAR\" then \"Game Over\", replayed as \"CLEAR\""}},
        ReplayCase{"NoOutcomeInTheTicksGiven",
                   {"# result CLEAR"},
                   {"--max-ticks", "3"},
                   {"recorded as \"CLEAR\", replayed as \"no outcome after 3 ticks\""}},
        ReplayCase{
            "AnotherLevel", {"# level " + kOtherLevel, "# result CLEAR"}, {}, {kAnotherLevel}},
        ReplayCase{"AnotherLevelAndAnotherResult",
                   {"# level " + kOtherLevel, "# result Game Over"},
                   {},
                   {kAnotherLevel, "recorded as \"Game Over\", replayed as \"CLEAR\""}}),
    [](const testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

// Of several --keys the last is played, and only its notes count.
TEST_F(Replay, OnlyThePlayedKeyFileIsChecked) {
    const std::string first = dir_ / "first.keys";
    test::WriteText(first, "# level " + kOtherLevel + "\n# result Game Over\n");
    const std::string played = Write({"# level THIS_LEVEL", "# result CLEAR"});
    const CliResult r = test::RunCli({"run", level_, "--keys", first, "--keys", played});
    EXPECT_EQ(r.status, 0) << r.Describe();
    EXPECT_EQ(r.err, "");
}

// trace and render replay too: a recording of another level is told there as well.
TEST_F(Replay, TraceAndRenderTellAnotherLevel) {
    const std::string keys = Write({"# level " + kOtherLevel, "# result Game Over"});
    const std::string line = "zeph-cli: " + keys + ": " + kAnotherLevel + "\n";
    const CliResult trace = test::RunCli({"trace", level_, "--keys", keys, "--every", "100"});
    EXPECT_EQ(trace.status, 0) << trace.Describe();
    EXPECT_EQ(trace.err, line);
    const CliResult render = test::RunCli({"render", level_, dir_ / "end.png", "--keys", keys});
    EXPECT_EQ(render.status, 0) << render.Describe();
    EXPECT_EQ(render.err, line);

    const std::string own = Write({"# level THIS_LEVEL", "# result Game Over"});
    EXPECT_EQ(test::RunCli({"trace", level_, "--keys", own, "--every", "100"}).err, "");
}

}  // namespace
}  // namespace zeph
