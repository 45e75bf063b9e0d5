// Every path argument of every zeph-cli command, given something it cannot use: one line on
// stderr, exit status 2, and nothing written or left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/scene_file.h"
#include "tests/cli/cli_runner.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::CliOptions;
using test::CliResult;
using test::TempDir;

// Which argument is the bad one; the others are good.
enum class Argument {
    ExportLevel,
    ImportJson,
    ImportOut,
    RunLevel,
    RunKeys,
    RenderLevel,
    RenderPng
};

enum class Bad {
    Folder,
    Missing,
    Unreadable,         // mode 000
    Fifo,               // nobody writes to it: a blocking open would wait for ever
    TooLarge,           // a sparse file one byte over the limit on what is read
    UnderAFile,         // a path whose folder is a regular file
    InMissingFolder,    // output only
    InReadOnlyFolder,   // output only
    OverFileSizeLimit,  // output only: the write fails part way, an old file is there
};

struct PathCase {
    Argument argument;
    Bad bad;
};

bool IsOutput(Argument a) { return a == Argument::ImportOut || a == Argument::RenderPng; }

constexpr const char* ARGUMENT_NAMES[] = {"ExportLevel", "ImportJson",  "ImportOut", "RunLevel",
                                          "RunKeys",     "RenderLevel", "RenderPng"};

// Each kind's name and what follows "zeph-cli: PATH: " on stderr for an input and an output
// path. A write that fails part way reports the failure of the save itself, which differs by
// command, so only that line's start is fixed (nullptr).
struct BadKind {
    const char* name;
    const char* as_input;
    const char* as_output;
};
constexpr BadKind BAD_KINDS[] = {
    {"Folder", "cannot be read: is a folder", "cannot be written: is a folder"},
    {"Missing", "cannot be read: no such file", nullptr},
    {"Unreadable", "cannot be read: permission denied", nullptr},
    {"Fifo", "cannot be read: not a regular file", "cannot be written: not a regular file"},
    {"TooLarge", "cannot be read: larger than 256 MiB", nullptr},
    {"UnderAFile", "cannot be read: no such file", "cannot be written: no such folder"},
    {"InMissingFolder", nullptr, "cannot be written: no such folder"},
    {"InReadOnlyFolder", nullptr, "cannot be written: permission denied"},
    {"OverFileSizeLimit", nullptr, nullptr},
};

static_assert(std::size(ARGUMENT_NAMES) == static_cast<int>(Argument::RenderPng) + 1);
static_assert(std::size(BAD_KINDS) == static_cast<int>(Bad::OverFileSizeLimit) + 1);

const char* Name(Argument a) { return ARGUMENT_NAMES[static_cast<int>(a)]; }
const BadKind& Kind(Bad b) { return BAD_KINDS[static_cast<int>(b)]; }

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << Name(c.argument) << " " << Kind(c.bad).name;
}

std::vector<PathCase> AllCases() {
    std::vector<PathCase> cases;
    for (Argument a : {Argument::ExportLevel, Argument::ImportJson, Argument::RunLevel,
                       Argument::RunKeys, Argument::RenderLevel}) {
        for (Bad b : {Bad::Folder, Bad::Missing, Bad::Unreadable, Bad::Fifo, Bad::TooLarge,
                      Bad::UnderAFile}) {
            cases.push_back({a, b});
        }
    }
    for (Argument a : {Argument::ImportOut, Argument::RenderPng}) {
        for (Bad b : {Bad::Folder, Bad::Fifo, Bad::UnderAFile, Bad::InMissingFolder,
                      Bad::InReadOnlyFolder, Bad::OverFileSizeLimit}) {
            cases.push_back({a, b});
        }
    }
    return cases;
}

// Everything under `root`, each entry with its type, and a regular file with its size and a
// hash of its bytes (of the first MiB for a larger one). FIFOs are not opened.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string what;
        switch (e.symlink_status().type()) {
            case fs::file_type::regular: {
                std::string bytes(std::size_t{1} << 20, '\0');
                std::ifstream in(e.path(), std::ios::binary);
                in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                bytes.resize(static_cast<std::size_t>(in.gcount()));
                what = "file of " + std::to_string(e.file_size()) + " bytes, hash " +
                       std::to_string(std::hash<std::string>{}(bytes));
                break;
            }
            case fs::file_type::directory:
                what = "folder";
                break;
            case fs::file_type::fifo:
                what = "fifo";
                break;
            default:
                what = "other";
        }
        entries[fs::relative(e.path(), root).string()] = what;
    }
    return entries;
}

class BadPath : public testing::TestWithParam<PathCase> {
  protected:
    void SetUp() override {
        // Open to the user nobody, who runs the permission cases when the tests run as root.
        fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
        Scene scene;
        scene.particle.launch.start_x = 500;
        scene.particle.launch.start_y = 375;
        scene.goal.radius = 20;
        ASSERT_TRUE(WriteLevelFile(level_, scene, {}).ok);
        const CliResult exported = test::RunCli({"export", level_});
        ASSERT_EQ(exported.status, 0) << exported.Describe();
        test::WriteText(json_, exported.out);
        test::WriteText(keys_, "1 left down\n");
        for (const std::string& good : {level_, json_, keys_}) {
            fs::permissions(good, fs::perms::owner_read | fs::perms::owner_write |
                                      fs::perms::group_read | fs::perms::others_read);
        }
    }

    // Makes the bad path of `c` in the test folder.
    std::string MakeBadPath(const PathCase& c) {
        const std::string path = dir_ / "bad";
        switch (c.bad) {
            case Bad::Folder:
                fs::create_directory(path);
                return path;
            case Bad::Missing:
                return path;
            case Bad::Unreadable:
                fs::copy_file(Good(c.argument), path);
                fs::permissions(path, fs::perms::none);
                return path;
            case Bad::Fifo:
                EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
                return path;
            case Bad::TooLarge:
                fs::copy_file(Good(c.argument), path);
                fs::resize_file(path, (c.argument == Argument::RunKeys ? MAX_KEY_FILE_SIZE
                                                                       : MAX_LEVEL_FILE_SIZE) +
                                          1);
                return path;
            case Bad::UnderAFile:
                test::WriteText(path, "a file\n");
                return path + "/out";
            case Bad::InMissingFolder:
                return dir_ / "missing/out";
            case Bad::InReadOnlyFolder:
                fs::create_directory(path);
                fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
                return path + "/out";
            case Bad::OverFileSizeLimit:
                test::WriteText(path, "the file before\n");
                return path;
        }
        return path;
    }

    // The good file an input argument takes; the bad ones start from it.
    std::string Good(Argument a) const {
        return a == Argument::ImportJson ? json_ : a == Argument::RunKeys ? keys_ : level_;
    }

    std::vector<std::string> Args(Argument a, const std::string& bad) const {
        const auto pick = [&](Argument slot, const std::string& good) {
            return a == slot ? bad : good;
        };
        switch (a) {
            case Argument::ExportLevel:
                return {"export", bad};
            case Argument::ImportJson:
            case Argument::ImportOut:
                return {"import", pick(Argument::ImportJson, json_),
                        pick(Argument::ImportOut, out_)};
            case Argument::RunLevel:
            case Argument::RunKeys:
                return {"run",         pick(Argument::RunLevel, level_),
                        "--keys",      pick(Argument::RunKeys, keys_),
                        "--max-ticks", "5"};
            case Argument::RenderLevel:
            case Argument::RenderPng:
                return {"render", pick(Argument::RenderLevel, level_),
                        pick(Argument::RenderPng, out_)};
        }
        return {};
    }

    TempDir dir_;
    const std::string level_ = dir_ / "level";
    const std::string json_ = dir_ / "level.json";
    const std::string keys_ = dir_ / "keys";
    const std::string out_ = dir_ / "out";
};

TEST_P(BadPath, GivesOneLineOnStderrAndExitStatus2) {
    const PathCase c = GetParam();
    const std::string bad = MakeBadPath(c);
    CliOptions options;
    options.unprivileged = c.bad == Bad::Unreadable || c.bad == Bad::InReadOnlyFolder;
    // Far below either output (a level file or a PNG of the field) and above the error line.
    if (c.bad == Bad::OverFileSizeLimit) options.file_size_limit = 512;
    const auto before = Snapshot(dir_.path());

    const CliResult r = test::RunCli(Args(c.argument, bad), options);
    if (r.not_run_as_nobody) {
        GTEST_SKIP() << "running as root, where mode bits keep nothing out, and zeph-cli cannot "
                        "be run as the user nobody here";
    }
    EXPECT_EQ(r.status, 2) << r.Describe();
    EXPECT_EQ(r.out, "");
    const std::string start = "zeph-cli: " + bad + ": ";
    const char* reason = IsOutput(c.argument) ? Kind(c.bad).as_output : Kind(c.bad).as_input;
    // Key files have the window's limit, not the level file's.
    if (c.argument == Argument::RunKeys && c.bad == Bad::TooLarge) {
        reason = "cannot be read: larger than 64 MiB";
    }
    if (reason == nullptr) {
        EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
        EXPECT_GT(r.err.size(), start.size() + 1) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    } else {
        EXPECT_EQ(r.err, start + reason + "\n");
    }
    // Nothing created, changed or left half-written, not even a temporary file.
    EXPECT_EQ(Snapshot(dir_.path()), before);
}

// A key file of exactly the limit is read (its one comment line fills it); a byte more is not.
TEST(KeyFileLimit, IsTheWindowsAndHoldsUpToItsLastByte) {
    TempDir dir;
    Scene scene;
    scene.particle.launch.start_x = 500;
    scene.particle.launch.start_y = 375;
    const std::string level = dir / "level";
    ASSERT_TRUE(WriteLevelFile(level, scene, {}).ok);
    const std::string keys = dir / "keys";
    const std::string events = "1 left down\n";
    const std::size_t filler = static_cast<std::size_t>(MAX_KEY_FILE_SIZE) - events.size() - 2;
    test::WriteText(keys, events + "#" + std::string(filler, 'x') + "\n");
    ASSERT_EQ(fs::file_size(keys), static_cast<std::uintmax_t>(MAX_KEY_FILE_SIZE));
    const CliResult read = test::RunCli({"run", level, "--keys", keys, "--max-ticks", "1"});
    EXPECT_EQ(read.status, 0) << read.Describe();
    EXPECT_EQ(read.Lines(), std::vector<std::string>{"no outcome after 1 ticks"});

    std::ofstream(keys, std::ios::app) << "\n";
    const CliResult refused = test::RunCli({"run", level, "--keys", keys, "--max-ticks", "1"});
    EXPECT_EQ(refused.status, 2) << refused.Describe();
    EXPECT_EQ(refused.err, "zeph-cli: " + keys + ": cannot be read: larger than 64 MiB\n");
}

INSTANTIATE_TEST_SUITE_P(EveryPathArgument, BadPath, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<PathCase>& info) {
                             return std::string(Name(info.param.argument)) + "_" +
                                    Kind(info.param.bad).name;
                         });

}  // namespace
}  // namespace zeph
