// Recorded runs from the command line: run --record and --save, runs, trace and render --keys.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/convert.h"
#include "model/key_script.h"
#include "model/runs_store.h"
#include "model/scene_file.h"
#include "render/hud.h"
#include "tests/cli/cli_runner.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::ReadText;
using test::TempDir;
using test::WriteText;

// A level that the keys below clear in 18.826 s, past two charges and a region.
Scene CurveScene() {
    Scene s;
    LaunchSettings& p = s.particle.launch;
    p.start_x = 80;
    p.start_y = 620;
    p.start_vx = 20;
    p.start_vy = -10;
    p.thrust_ax = 40;
    p.thrust_ay = 40;
    p.charge = 5;
    p.drag = 0.02;
    s.goal = {860, 180, 0, 35};
    s.charges[0] = {420, 330, -6000, 14};
    s.charges[1] = {700, 520, 4000, 10};
    s.regions[0] = {400, 300, 100, 50, 0x00C0FFC0};
    return s;
}

const char* const kClearKeys =
    "# to the goal\n1 right down\n1 up down\n40 up up\n70 right up\n150 down down\n"
    "170 down up\n";
// The same start straight out of the field.
const char* const kCrashKeys = "1 down down\n";

struct TraceRow {
    long long tick;
    double t, x, y, vx, vy, ax, ay;
};

std::vector<TraceRow> ParseTrace(const std::string& csv) {
    std::vector<TraceRow> rows;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "tick,t,x,y,vx,vy,ax,ay");
    while (std::getline(in, line)) {
        TraceRow r{};
        double* fields[] = {&r.t, &r.x, &r.y, &r.vx, &r.vy, &r.ax, &r.ay};
        const char* at = line.data();
        const char* end = line.data() + line.size();
        auto res = std::from_chars(at, end, r.tick);
        for (double* f : fields) {
            EXPECT_EQ(*res.ptr, ',') << line;
            res = std::from_chars(res.ptr + 1, end, *f);
            EXPECT_EQ(res.ec, std::errc()) << line;
        }
        EXPECT_EQ(res.ptr, end) << line;
        rows.push_back(r);
    }
    return rows;
}

class RunsCli : public testing::Test {
  protected:
    void SetUp() override {
        // Readable for the user nobody, as the read-only store's test runs zeph-cli.
        fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
        level_ = dir_ / "curve.lvl";
        ASSERT_TRUE(WriteLevelFile(level_, CurveScene(), {}).ok);
        clear_keys_ = dir_ / "clear.keys";
        WriteText(clear_keys_, kClearKeys);
        crash_keys_ = dir_ / "crash.keys";
        WriteText(crash_keys_, kCrashKeys);
        store_ = dir_ / "store";
        const OpenResult opened = ReadLevelFile(level_);
        ASSERT_TRUE(opened.level);
        id_ = LevelId(opened.level->scene);
    }
    CliResult Run(const std::vector<std::string>& args, const test::CliOptions& o = {}) {
        return test::RunCli(args, o);
    }
    std::string Stored(const std::string& name) const {
        return ReadText((fs::path(store_) / id_ / name).string());
    }

    TempDir dir_;
    std::string level_, clear_keys_, crash_keys_, store_, id_;
};

const std::string kClearText = "Clear! おめでとう  ﾀｲﾑ : 18.826秒";

TEST_F(RunsCli, RecordWritesTheKeysAsTheyReachedTheRunWithItsNotes) {
    struct RecordCase {
        std::string keys;
        std::string out;
        std::string notes;
    };
    const RecordCase cases[] = {
        {clear_keys_, kClearText + "\n",
         "# result " + kClearText + "\n# time 18.825999999982802\n# ticks 377\n"},
        {crash_keys_, "Game Over\n", "# result Game Over\n# time 5.70000000000318\n# ticks 114\n"},
    };
    for (const RecordCase& c : cases) {
        const std::string record = dir_ / "recorded.keys";
        const CliResult r = Run({"run", level_, "--keys", c.keys, "--record", record});
        ASSERT_EQ(r.status, 0) << r.Describe();
        EXPECT_EQ(r.out, c.out);
        const std::string text = ReadText(record);
        std::string error;
        const auto given = ReadKeyScript(ReadText(c.keys), error);
        ASSERT_TRUE(given) << error;
        KeyScript events_only{given->events, {}};
        EXPECT_EQ(text, "# level " + id_ + "\n" + c.notes + WriteKeyScript(events_only));

        // The recording replays to the same end, and records itself again.
        const std::string again = dir_ / "again.keys";
        const CliResult replay = Run({"run", level_, "--keys", record, "--record", again});
        EXPECT_EQ(replay.out, r.out);
        EXPECT_EQ(ReadText(again), text);
        const CliResult traced = Run({"run", level_, "--keys", c.keys, "--trace"});
        const CliResult replay_traced = Run({"run", level_, "--keys", record, "--trace"});
        EXPECT_GT(traced.Lines().size(), 5u);  // a status line a second
        EXPECT_EQ(replay_traced.out, traced.out);
    }
}

TEST_F(RunsCli, SaveStoresRunsAndRunsListsTheClearsFastestFirst) {
    const CliResult none = Run({"runs", level_, "--store", store_});
    ASSERT_EQ(none.status, 0) << none.Describe();
    EXPECT_EQ(none.out, "");

    // A faster clear (the right key held longer), then the slower one, then a crash.
    const std::string faster_keys = dir_ / "faster.keys";
    WriteText(faster_keys, "1 right down\n1 up down\n60 up up\n110 right up\n");
    // A run without an outcome is not stored.
    const CliResult unfinished = Run(
        {"run", level_, "--keys", clear_keys_, "--max-ticks", "5", "--store", store_, "--save"});
    ASSERT_EQ(unfinished.status, 0) << unfinished.Describe();
    EXPECT_FALSE(fs::exists(store_));
    std::string best;
    for (const std::string& keys : {faster_keys, clear_keys_, crash_keys_}) {
        const CliResult r = Run({"run", level_, "--keys", keys, "--store", store_, "--save"});
        ASSERT_EQ(r.status, 0) << r.Describe();
        if (best.empty()) best = Stored("best.keys");
        EXPECT_EQ(Stored("best.keys"), best);
    }
    EXPECT_NE(best.find("# result Clear! おめでとう  ﾀｲﾑ : 13.6756秒\n"), std::string::npos);
    EXPECT_NE(Stored("last.keys").find("# result Game Over\n"), std::string::npos);

    const CliResult listed = Run({"runs", level_, "--store", store_});
    ASSERT_EQ(listed.status, 0) << listed.Describe();
    const std::vector<std::string> lines = listed.Lines();
    ASSERT_EQ(lines.size(), 2u) << listed.out;
    std::vector<std::string> times;
    for (const std::string& line : lines) {
        const auto tab = line.find('\t');
        const auto tab2 = line.find('\t', tab + 1);
        ASSERT_NE(tab2, std::string::npos) << line;
        times.push_back(line.substr(0, tab));
        EXPECT_EQ(line.substr(tab + 1, tab2 - tab - 1).size(), 19u) << line;  // date and time
        const std::string file = line.substr(tab2 + 1);
        EXPECT_EQ(fs::path(file).parent_path(), fs::path(store_) / id_);
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    EXPECT_EQ(times, (std::vector<std::string>{"13.6756", "18.826"}));
    EXPECT_EQ(ReadText(lines[0].substr(lines[0].rfind('\t') + 1)), best);
}

// Everything under `root` with each file's bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        entries[e.path().string()] = e.is_regular_file() ? ReadText(e.path().string()) : "folder";
    }
    return entries;
}

TEST_F(RunsCli, AReadOnlyStoreGivesOneErrorAndChangesNothing) {
    const fs::perms read_only = fs::perms::owner_read | fs::perms::owner_exec |
                                fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec;
    // The store itself, and a level folder that holds a run already.
    const std::string stored = dir_ / "stored";
    ASSERT_EQ(Run({"run", level_, "--keys", crash_keys_, "--store", stored, "--save"}).status, 0);
    fs::create_directory(store_);
    fs::permissions(store_, read_only);
    fs::permissions(fs::path(stored) / id_, read_only);
    for (const std::string& store : {store_, stored}) {
        const auto before = Snapshot(dir_.path());
        test::CliOptions nobody;
        nobody.unprivileged = true;
        const CliResult r =
            Run({"run", level_, "--keys", clear_keys_, "--store", store, "--save"}, nobody);
        if (r.not_run_as_nobody) GTEST_SKIP() << "zeph-cli cannot be run as the user nobody";
        EXPECT_EQ(r.status, 2) << r.Describe();
        EXPECT_EQ(r.out, kClearText + "\n");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        const std::string folder = store + "/" + id_;
        if (store == store_) {
            EXPECT_EQ(r.err, "zeph-cli: " + folder + ": cannot be created: permission denied\n");
        } else {  // the first file it would write: the dated clear
            EXPECT_EQ(r.err.rfind("zeph-cli: " + folder + "/2", 0), 0u) << r.err;
            EXPECT_TRUE(r.err.ends_with("_18.826.keys: cannot be written: permission denied\n"))
                << r.err;
        }
        EXPECT_EQ(Snapshot(dir_.path()), before) << store;
    }
}

// A level the launch alone takes to the goal in 1.4 s, sooner with the right arrow held.
Scene ShortScene() {
    Scene s;
    s.particle.launch.start_x = 100;
    s.particle.launch.start_y = 375;
    s.particle.launch.start_vx = 200;
    s.particle.launch.thrust_ax = 100;
    s.goal = {400, 375, 0, 20};
    return s;
}

// Two saves at once (two windows, or a window and zeph-cli), many times over: best.keys is the
// faster clear's copy every time, on a fresh store and on one whose best is slower than both.
// Without the lock few pairs go wrong (a save decides after writing its own clear, which leaves
// a narrow race), so the lock itself is checked by ASaveWaitsWhileAnotherProgramHoldsTheLock.
TEST_F(RunsCli, RacingSavesKeepTheFasterClearAsBest) {
    const std::string level = dir_ / "short.lvl";
    ASSERT_TRUE(WriteLevelFile(level, ShortScene(), {}).ok);
    const std::string fast = dir_ / "fast.keys", slow = dir_ / "slow.keys",
                      slowest = dir_ / "slowest.keys", recorded = dir_ / "recorded.keys";
    WriteText(fast, "1 right down\n");
    WriteText(slow, "1 left down\n3 left up\n");
    WriteText(slowest, "1 left down\n6 left up\n");
    std::vector<std::string> ends;
    for (const std::string& keys : {fast, slow, slowest}) {
        const CliResult r = Run({"run", level, "--keys", keys, "--record", recorded});
        ASSERT_EQ(r.status, 0) << r.Describe();
        ASSERT_EQ(r.out.rfind("Clear!", 0), 0u) << r.out;
        ends.push_back(r.out);
    }
    ASSERT_NE(ends[0], ends[1]);
    ASSERT_NE(ends[1], ends[2]);
    ASSERT_EQ(Run({"run", level, "--keys", fast, "--record", recorded}).status, 0);
    const std::string fast_recording = ReadText(recorded);
    const OpenResult opened = ReadLevelFile(level);
    ASSERT_TRUE(opened.level);
    const std::string id = LevelId(opened.level->scene);
    // A store holding the slowest clear as its best, copied for every pair that starts from one.
    const fs::path held = dir_ / "held";
    ASSERT_EQ(Run({"run", level, "--keys", slowest, "--save", "--store", held}).status, 0);

    constexpr int kPairs = 50;
    constexpr int kPairsAtOnce = 10;  // in stores of their own, to keep the test short
    for (const bool slower_best_before : {false, true}) {
        SCOPED_TRACE(slower_best_before ? "a store with a slower best" : "a fresh store");
        int wrong = 0;
        for (int first = 0; first < kPairs; first += kPairsAtOnce) {
            std::vector<fs::path> stores;
            for (int i = first; i < first + kPairsAtOnce; ++i) {
                stores.push_back(dir_.path() / ("race-" + std::to_string(slower_best_before) + "-" +
                                                std::to_string(i)));
                if (slower_best_before) fs::copy(held, stores.back(), fs::copy_options::recursive);
            }
            // Forks take turns; the runs wait at a gate until all are forked.
            int gate[2];
            ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
            test::CliOptions options;
            options.start_gate = gate[0];
            std::vector<CliResult> results(2 * stores.size());
            std::vector<std::thread> saves;
            for (std::size_t i = 0; i < results.size(); ++i) {
                const std::string& keys = i % 2 == 0 ? fast : slow;
                saves.emplace_back([&, i, keys] {
                    results[i] = Run(
                        {"run", level, "--keys", keys, "--save", "--store", stores[i / 2].string()},
                        options);
                });
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string opening(results.size(), 'x');
            EXPECT_EQ(::write(gate[1], opening.data(), opening.size()),
                      static_cast<ssize_t>(opening.size()));
            for (std::thread& t : saves) t.join();
            ::close(gate[0]);
            ::close(gate[1]);
            for (std::size_t i = 0; i < stores.size(); ++i) {
                ASSERT_EQ(results[2 * i].status, 0) << results[2 * i].Describe();
                ASSERT_EQ(results[2 * i + 1].status, 0) << results[2 * i + 1].Describe();
                if (ReadText((stores[i] / id / "best.keys").string()) != fast_recording) ++wrong;
                EXPECT_EQ(ListRuns(stores[i].string(), id).size(), slower_best_before ? 3u : 2u);
            }
        }
        EXPECT_EQ(wrong, 0) << "pairs of " << kPairs << " that left a slower best";
    }
}

// Three saves of one key file that end in the same second are three clears, each listed by runs.
// Started together at a gate; a round whose saves straddle a second is tried again.
TEST_F(RunsCli, ThreeSavesOfOneKeyFileInOneSecondAreThreeClears) {
    constexpr int kSaves = 3;
    bool one_second = false;
    for (int round = 0; round < 5 && !one_second; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string store = dir_ / ("same-second-" + std::to_string(round));
        int gate[2];
        ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
        test::CliOptions options;
        options.start_gate = gate[0];
        std::vector<CliResult> results(kSaves);
        std::vector<std::thread> saves;
        for (CliResult& result : results) {
            saves.emplace_back([&] {
                result = Run({"run", level_, "--keys", clear_keys_, "--save", "--store", store},
                             options);
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string opening(kSaves, 'x');
        EXPECT_EQ(::write(gate[1], opening.data(), opening.size()),
                  static_cast<ssize_t>(opening.size()));
        for (std::thread& t : saves) t.join();
        ::close(gate[0]);
        ::close(gate[1]);
        for (const CliResult& r : results) ASSERT_EQ(r.status, 0) << r.Describe();

        const CliResult listed = Run({"runs", level_, "--store", store});
        ASSERT_EQ(listed.status, 0) << listed.Describe();
        const std::vector<std::string> lines = listed.Lines();
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSaves)) << listed.out;
        std::vector<std::string> seconds;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.substr(0, line.find('\t')), "18.826") << line;
            seconds.push_back(fs::path(line.substr(line.rfind('\t') + 1)).filename().string());
            seconds.back().resize(15);  // YYYYMMDD-HHMMSS
        }
        one_second = std::count(seconds.begin(), seconds.end(), seconds[0]) == kSaves;
    }
    EXPECT_TRUE(one_second) << "no round had its three saves end in one second";
}

// The window and zeph-cli lock the same file: a save waits while another program holds it.
TEST_F(RunsCli, ASaveWaitsWhileAnotherProgramHoldsTheLock) {
    const fs::path folder = fs::path(store_) / id_;
    fs::create_directories(folder);
    const int lock = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::atomic<bool> done = false;
    CliResult r;
    std::thread save([&] {
        r = Run({"run", level_, "--keys", clear_keys_, "--save", "--store", store_});
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(done) << "zeph-cli did not wait for the lock";
    EXPECT_FALSE(fs::exists(folder / "last.keys"));
    ::close(lock);
    save.join();
    EXPECT_EQ(r.status, 0) << r.Describe();
    EXPECT_NE(Stored("best.keys").find(kClearText), std::string::npos);
}

struct StoreCase {
    const char* case_name;
    std::vector<std::string> args;  // after the command and the level; "{dir}" the test's folder
    std::vector<std::string> environment;
    int status;
    std::string err;  // "{dir}" the test's folder; "usage" a usage error
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.case_name; }

class StoreOption : public RunsCli, public testing::WithParamInterface<StoreCase> {};

std::string WithDir(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) {
        text.replace(at, 5, dir);
    }
    return text;
}

TEST_P(StoreOption, IsAFolderThatIsOrCanBe) {
    const StoreCase& c = GetParam();
    const std::string dir = dir_.path().string();
    WriteText(dir_ / "file", "not a folder\n");
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(WithDir(a, dir));
    // The level goes after the command.
    args.insert(args.begin() + 1, level_);
    test::CliOptions options;
    for (const std::string& e : c.environment) options.environment.push_back(WithDir(e, dir));
    const CliResult r = Run(args, options);
    EXPECT_EQ(r.status, c.status) << r.Describe();
    if (c.err == "usage") {
        EXPECT_EQ(r.err.rfind("zeph-cli: --store takes a folder\nusage: ", 0), 0u) << r.err;
    } else {
        EXPECT_EQ(r.err, WithDir(c.err, dir));
    }
    if (args[0] == "runs") {
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

const std::vector<std::string> kSaveClear = {"run", "--keys", "{dir}/clear.keys", "--save"};

std::vector<std::string> SaveClearIn(const std::string& store) {
    std::vector<std::string> args = kSaveClear;
    args.push_back("--store");
    args.push_back(store);
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreOption,
    testing::Values(
        StoreCase{"SaveToAnEmptyPath", SaveClearIn(""), {}, 2, "usage"},
        StoreCase{"ListAnEmptyPath", {"runs", "--store", ""}, {}, 2, "usage"},
        StoreCase{"ListAMissingStore", {"runs", "--store", "{dir}/missing"}, {}, 0, ""},
        StoreCase{"ListAMissingStoreWithASlash", {"runs", "--store", "{dir}/missing/"}, {}, 0, ""},
        StoreCase{"ListAStoreInAMissingFolder",
                  {"runs", "--store", "{dir}/missing/runs"},
                  {},
                  2,
                  "zeph-cli: {dir}/missing/runs: no such folder\n"},
        StoreCase{"ListAStoreUnderAFile",
                  {"runs", "--store", "{dir}/file/runs"},
                  {},
                  2,
                  "zeph-cli: {dir}/file/runs: no such folder\n"},
        StoreCase{"ListAFile",
                  {"runs", "--store", "{dir}/file"},
                  {},
                  2,
                  "zeph-cli: {dir}/file: is not a folder\n"},
        StoreCase{"SaveToAFile",
                  SaveClearIn("{dir}/file"),
                  {},
                  2,
                  "zeph-cli: {dir}/file: is not a folder\n"},
        StoreCase{"ListTheDefaultStoreBeforeItExists",
                  {"runs"},
                  {"XDG_DATA_HOME={dir}/missing/data"},
                  0,
                  ""}),
    [](const auto& info) { return std::string(info.param.case_name); });

TEST_F(RunsCli, ADefaultStoreThatIsAFileIsAnError) {
    fs::create_directories(dir_ / "data/zeph");
    WriteText(dir_ / "data/zeph/runs", "x");
    test::CliOptions options;
    options.environment = {"XDG_DATA_HOME=" + dir_ / "data"};
    const CliResult r = Run({"runs", level_}, options);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zeph-cli: " + dir_ / "data/zeph/runs" + ": is not a folder\n");
}

// What a store that cannot take the run says, and what it keeps.
TEST_F(RunsCli, AStoreWriteThatFailsSaysWhy) {
    const std::vector<std::string> save = {"run",     level_, "--keys", clear_keys_,
                                           "--store", store_, "--save"};
    const std::string folder = (fs::path(store_) / id_).string();
    fs::create_directories(folder + "/best.keys");
    CliResult r = Run(save);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kClearText + "\n");
    EXPECT_EQ(r.err, "zeph-cli: " + folder + "/best.keys: cannot be written: is a folder\n");
    EXPECT_EQ(Run({"runs", level_, "--store", store_}).out, "");  // the clear taken back
    EXPECT_FALSE(fs::exists(folder + "/last.keys"));
    fs::remove(folder + "/best.keys");

    // A file larger than the limit fails as on a full disk: its first write, the dated clear.
    test::CliOptions limited;
    limited.file_size_limit = 16;
    const auto before = Snapshot(store_);
    r = Run(save, limited);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("zeph-cli: " + folder + "/2", 0), 0u) << r.err;
    EXPECT_TRUE(r.err.ends_with("_18.826.keys: cannot be written: file too large\n")) << r.err;
    EXPECT_EQ(Snapshot(store_), before);
}

TEST_F(RunsCli, TraceGivesTheStartEveryNthTickAndTheLast) {
    const CliResult all = Run({"trace", level_, "--keys", clear_keys_});
    ASSERT_EQ(all.status, 0) << all.Describe();
    const std::vector<TraceRow> rows = ParseTrace(all.out);
    ASSERT_EQ(rows.size(), 378u);  // the start and 377 ticks
    for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i].tick, i);
    EXPECT_EQ(rows[0].x, 80);
    EXPECT_EQ(rows[0].y, 620);
    EXPECT_EQ(rows[0].vx, 20);
    EXPECT_EQ(rows[0].t, 0);
    // Simulated time: 0.05 s a tick, the last one cut short at the goal.
    EXPECT_NEAR(rows[100].t, 5.0, 1e-9);
    EXPECT_EQ(FormatNumber(rows.back().t), "18.826");
    // The last line is where the goal was reached, before the end put the particle back.
    EXPECT_LT(std::hypot(rows.back().x - 860, rows.back().y - 180), 35 + 10);

    for (const long long every : {1LL, 7LL, 50LL, 377LL, 1000LL}) {
        const CliResult r =
            Run({"trace", level_, "--keys", clear_keys_, "--every", std::to_string(every)});
        ASSERT_EQ(r.status, 0) << r.Describe();
        std::vector<long long> ticks;
        std::string expected = "tick,t,x,y,vx,vy,ax,ay\n";
        std::istringstream lines(all.out);
        std::string line;
        std::getline(lines, line);
        for (long long tick = 0; std::getline(lines, line); ++tick) {
            if (tick % every == 0 || tick == 377) expected += line + "\n";
        }
        EXPECT_EQ(r.out, expected) << "--every " << every;
    }
}

// Distance from pixel centre (px, py) to the segment from a to b, in pixels.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / length2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

TEST_F(RunsCli, RenderKeysDrawsThePathOnTheTracedPositions) {
    const std::string field_png = dir_ / "field.png";
    const std::string run_png = dir_ / "run.png";
    ASSERT_EQ(Run({"render", level_, field_png}).status, 0);
    const CliResult r = Run({"render", level_, run_png, "--keys", clear_keys_});
    ASSERT_EQ(r.status, 0) << r.Describe();
    const std::vector<TraceRow> rows =
        ParseTrace(Run({"trace", level_, "--keys", clear_keys_}).out);
    ASSERT_GT(rows.size(), 2u);
    std::string expected_end = kClearText + "\nend ";
    {
        char buffer[64];
        auto res = std::to_chars(buffer, buffer + sizeof buffer, rows.back().x);
        expected_end += std::string(buffer, res.ptr) + " ";
        res = std::to_chars(buffer, buffer + sizeof buffer, rows.back().y);
        expected_end += std::string(buffer, res.ptr) + "\n";
    }
    EXPECT_EQ(r.out, expected_end);

    const QImage field(QString::fromStdString(field_png));
    const QImage run(QString::fromStdString(run_png));
    ASSERT_EQ(run.size(), QSize(1000, 750));
    ASSERT_EQ(field.size(), run.size());
    // The trail points: the positions truncated to whole pixels.
    std::vector<std::pair<int, int>> points;
    for (const TraceRow& row : rows) points.emplace_back(TruncToInt32(row.x), TruncToInt32(row.y));

    constexpr int kStatusBottom = 20;  // the status line's band
    int changed = 0;
    for (int y = kStatusBottom; y < run.height(); ++y) {
        for (int x = 0; x < run.width(); ++x) {
            if (run.pixel(x, y) == field.pixel(x, y)) continue;
            // The start marker is drawn outside a run only.
            if (std::abs(x - 80) <= 10 && std::abs(y - 620) <= 10) continue;
            ++changed;
            double nearest = 1e9;
            for (std::size_t i = 1; i < points.size(); ++i) {
                nearest = std::min(nearest,
                                   SegmentDistance(x, y, points[i - 1].first, points[i - 1].second,
                                                   points[i].first, points[i].second));
            }
            ASSERT_LE(nearest, 1.0) << "pixel (" << x << ", " << y << ") off the traced path";
        }
    }
    // Every traced position on the white field is drawn on.
    int on_white = 0;
    for (const auto& [x, y] : points) {
        if (y < kStatusBottom || x < 0 || y < 0 || x >= 1000 || y >= 750) continue;
        if (field.pixel(x, y) != qRgb(255, 255, 255)) continue;
        ++on_white;
        EXPECT_NE(run.pixel(x, y), qRgb(255, 255, 255)) << "(" << x << ", " << y << ")";
    }
    EXPECT_GT(on_white, 300);
    EXPECT_GT(changed, 500);
}

}  // namespace
}  // namespace zeph
