// What zeph-cli writes and where: never over a file the same command reads, whatever name or
// link the output is given by, and solve's plan in the current folder unless --out says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/scene_file.h"
#include "tests/cli/cli_runner.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::CliOptions;
using test::CliResult;
using test::StraightShot;
using test::ReadText;
using test::TempDir;

class Output : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(dir_ / "work");
        fs::create_directory(dir_ / "levels");
        ASSERT_TRUE(WriteLevelFile(level_, StraightShot(), {}).ok);
        test::WriteText(keys_, "1 up down\n2 up up\n");
        test::WriteText(dir_ / "work/other.keys", "1 down down\n");
        const CliResult exported = test::RunCli({"export", level_});
        ASSERT_EQ(exported.status, 0) << exported.Describe();
        test::WriteText(json_, exported.out);
        fs::create_symlink(level_, dir_ / "work/link");
        fs::create_hard_link(level_, dir_ / "work/hard");
        fs::create_symlink(keys_, dir_ / "work/keys-link");
        fs::create_hard_link(json_, dir_ / "work/level.json-hard");
    }

    // Every regular file under the test folder with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir_.path())) {
            if (e.is_regular_file() && !e.is_symlink())
                files[e.path().string()] = ReadText(e.path());
        }
        return files;
    }

    CliResult RunInWork(const std::vector<std::string>& args) const {
        CliOptions options;
        options.working_folder = dir_ / "work";
        return test::RunCli(args, options);
    }

    TempDir dir_;
    const std::string level_ = dir_ / "levels/shot";
    const std::string keys_ = dir_ / "levels/shot.keys";
    const std::string json_ = dir_ / "levels/level.json";
};

struct SameFileCase {
    const char* name;
    std::vector<std::string> args;  // run in work/; "LEVEL", "KEYS", "JSON" stand for the files
    std::string output;             // as named on the command line
    std::string input;              // as named on the command line
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }

class SameFile : public Output, public testing::WithParamInterface<SameFileCase> {
  protected:
    std::string Expand(const std::string& arg) const {
        if (arg == "LEVEL") return level_;
        if (arg == "KEYS") return keys_;
        if (arg == "JSON") return json_;
        return arg;
    }
};

// An output that is an input of the same command: one line, exit status 2, every file as it was.
TEST_P(SameFile, IsRefusedAndNothingIsWritten) {
    const SameFileCase& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(Expand(a));
    const auto before = Files();
    const CliResult r = RunInWork(args);
    EXPECT_EQ(r.status, 2) << r.Describe();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zeph-cli: " + Expand(c.output) + ": cannot be written: the same file as " +
                         Expand(c.input) + "\n");
    EXPECT_EQ(Files(), before);
    EXPECT_FALSE(fs::exists(dir_ / "work/shot.plan.keys"));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SameFile,
    testing::Values(
        SameFileCase{"SolveOutIsTheLevel", {"solve", "LEVEL", "--out", "LEVEL"}, "LEVEL", "LEVEL"},
        SameFileCase{
            "SolveOutIsASymlinkToTheLevel", {"solve", "LEVEL", "--out", "link"}, "link", "LEVEL"},
        SameFileCase{
            "SolveOutIsAHardLinkOfTheLevel", {"solve", "LEVEL", "--out", "hard"}, "hard", "LEVEL"},
        SameFileCase{"SolveLevelAndOutByOtherNames",
                     {"solve", "hard", "--out", "./../work/hard"},
                     "./../work/hard",
                     "hard"},
        // Nothing there yet: the same path by another spelling.
        SameFileCase{"SolveMissingLevelAsOut",
                     {"solve", "missing", "--out", "./missing"},
                     "./missing",
                     "missing"},
        SameFileCase{"RunRecordIsTheLevel", {"run", "LEVEL", "--record", "link"}, "link", "LEVEL"},
        SameFileCase{"RunRecordIsTheKeyFile",
                     {"run", "LEVEL", "--keys", "KEYS", "--record", "keys-link"},
                     "keys-link",
                     "KEYS"},
        SameFileCase{
            "RunRecordIsAnEarlierKeyFile",
            {"run", "LEVEL", "--keys", "keys-link", "--keys", "other.keys", "--record", "KEYS"},
            "KEYS",
            "keys-link"},
        SameFileCase{"RenderImageIsTheLevel", {"render", "hard", "LEVEL"}, "LEVEL", "hard"},
        SameFileCase{"RenderImageIsTheKeyFile",
                     {"render", "LEVEL", "KEYS", "--keys", "keys-link"},
                     "KEYS",
                     "keys-link"},
        SameFileCase{"ImportOutIsTheJson",
                     {"import", "JSON", "level.json-hard"},
                     "level.json-hard",
                     "JSON"}),
    [](const testing::TestParamInfo<SameFileCase>& info) { return std::string(info.param.name); });

// Files of the same name or the same bytes are still other files.
TEST_F(Output, AnOtherFileOfTheSameNameIsWritten) {
    const std::string copy = dir_ / "work/shot";
    fs::copy_file(level_, copy);
    const CliResult run = RunInWork({"run", level_, "--record", "shot"});
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(ReadText(copy).rfind("# level ", 0), 0u);

    fs::copy_file(keys_, dir_ / "work/shot.keys");
    const CliResult image = RunInWork({"render", level_, "shot.keys", "--keys", keys_});
    ASSERT_EQ(image.status, 0) << image.Describe();
    EXPECT_EQ(ReadText(dir_ / "work/shot.keys").rfind("\x89PNG", 0), 0u);
}

// The plan goes into the current folder, named after the level file: a level in a folder the
// user cannot write in (an installed one) is solved all the same, and nothing goes beside it.
TEST_F(Output, SolveWritesItsPlanIntoTheCurrentFolder) {
    const auto read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // Open to the user nobody, who runs it when the tests run as root.
    fs::permissions(dir_.path(), read_only | fs::perms::owner_write);
    fs::permissions(dir_ / "work", fs::perms::all);
    fs::permissions(dir_ / "levels", read_only);
    CliOptions options;
    options.working_folder = dir_ / "work";
    options.unprivileged = true;
    const CliResult r = test::RunCli({"solve", level_, "--jobs", "1", "--budget", "30"}, options);
    fs::permissions(dir_ / "levels", fs::perms::owner_all);
    if (r.not_run_as_nobody) GTEST_SKIP() << "cannot run zeph-cli as the user nobody here";
    ASSERT_EQ(r.status, 0) << r.Describe();
    const std::string plan = dir_ / "work/shot.plan.keys";
    ASSERT_TRUE(fs::exists(plan));
    EXPECT_EQ(ReadText(plan).rfind("# level ", 0), 0u);
    EXPECT_FALSE(fs::exists(level_ + ".plan.keys"));
    const auto lines = r.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(RunInWork({"run", level_, "--keys", "shot.plan.keys"}).out, lines[0] + "\n");
}

}  // namespace
}  // namespace zeph
