// The runs store: a folder per level with every clear, the latest run and the fastest clear.
#include "model/runs_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace zeph {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using std::chrono::system_clock;

// 2026-12-20 06:35:12 UTC.
const system_clock::time_point kNoon = system_clock::from_time_t(1797748512);

constexpr const char* kLevel = "0123abcd";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A recording of the level `level` that ended with `result`, told apart by `tag`.
std::string KeyText(const std::string& tag, const std::string& result = "Clear! おめでとう",
                    const std::string& level = kLevel) {
    return "# level " + level + "\n# result " + result + "\n# ticks 3\n# " + tag + "\n1 up down\n";
}

class RunsStore : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zeph-runs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        store_ = (root_ / "store").string();
        folder_ = fs::path(store_) / kLevel;
        // Names are in UTC whatever the local zone.
        ::setenv("TZ", "JST-9", 1);
        ::tzset();
    }
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // The level folder's names but the lock file's.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) {
            if (e.path().filename() != ".lock") names.insert(e.path().filename().string());
        }
        return names;
    }
    std::optional<std::string> Record(const std::string& text, bool cleared, double time,
                                      int seconds_later) const {
        return RecordFinishedRun(store_, kLevel,
                                 {text, cleared, time, kNoon + seconds(seconds_later)});
    }
    // A clear tagged `tag` (its recording KeyText(tag)).
    std::optional<std::string> RecordClear(const std::string& tag, double time,
                                           int seconds_later) const {
        return Record(KeyText(tag), true, time, seconds_later);
    }
    std::vector<std::string> ListedTimes() const {
        std::vector<std::string> times;
        for (const StoredRun& r : ListRuns(store_, kLevel)) times.push_back(r.time_text);
        return times;
    }
    std::string Best() const { return ReadAll(folder_ / "best.keys"); }
    std::string Last() const { return ReadAll(folder_ / "last.keys"); }

    fs::path root_;
    std::string store_;
    fs::path folder_;
};

TEST_F(RunsStore, KeepsEveryClearTheLatestRunAndOnlyAFasterClearAsBest) {
    ASSERT_EQ(Record("over\n", false, 3.25, 0), std::nullopt);
    EXPECT_EQ(Names(), (std::set<std::string>{"last.keys"}));
    EXPECT_EQ(Last(), "over\n");

    ASSERT_EQ(RecordClear("first clear", 4.8402, 10), std::nullopt);
    ASSERT_EQ(RecordClear("slower", 5.1, 20), std::nullopt);
    EXPECT_EQ(Best(), KeyText("first clear"));
    EXPECT_EQ(Last(), KeyText("slower"));
    ASSERT_EQ(RecordClear("as fast", 4.8402, 30), std::nullopt);
    EXPECT_EQ(Best(), KeyText("first clear"));
    ASSERT_EQ(RecordClear("faster", 4.84019, 40), std::nullopt);
    EXPECT_EQ(Best(), KeyText("faster"));
    ASSERT_EQ(Record("crash\n", false, 0.5, 50), std::nullopt);
    EXPECT_EQ(Best(), KeyText("faster"));
    EXPECT_EQ(Last(), "crash\n");

    EXPECT_EQ(Names(),
              (std::set<std::string>{"20261220-063522_4.8402.keys", "20261220-063532_5.1.keys",
                                     "20261220-063542_4.8402.keys", "20261220-063552_4.84019.keys",
                                     "best.keys", "last.keys"}));
    EXPECT_EQ(ReadAll(folder_ / "20261220-063532_5.1.keys"), KeyText("slower"));
    EXPECT_TRUE(fs::is_regular_file(folder_ / ".lock"));
}

TEST_F(RunsStore, ListsTheClearsFastestFirstThenByDate) {
    EXPECT_TRUE(ListRuns(store_, kLevel).empty());
    EXPECT_FALSE(HasClear(store_, kLevel));
    ASSERT_EQ(RecordClear("a", 7.5, 0), std::nullopt);
    ASSERT_EQ(RecordClear("b", 2.05, 3600), std::nullopt);
    ASSERT_EQ(Record("c\n", false, 1.0, 3601), std::nullopt);
    ASSERT_EQ(RecordClear("d", 7.5, -86400), std::nullopt);
    fs::create_directory(folder_ / "20261220-063512_1.keys.d");
    WriteAll(folder_ / "notes.txt", "x");
    WriteAll(folder_ / "2026122x-063512_1.keys", KeyText("x"));
    // A leap day is a real date.
    WriteAll(folder_ / "20240229-235959_9.keys", KeyText("leap"));

    const std::vector<StoredRun> runs = ListRuns(store_, kLevel);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].time_text, "2.05");
    EXPECT_EQ(runs[0].simulated_time, 2.05);
    EXPECT_EQ(runs[0].date, "2026-12-20 07:35:12");
    EXPECT_EQ(runs[0].path, (folder_ / "20261220-073512_2.05.keys").string());
    EXPECT_EQ(runs[1].date, "2026-12-19 06:35:12");
    EXPECT_EQ(runs[2].date, "2026-12-20 06:35:12");
    EXPECT_EQ(runs[3].date, "2024-02-29 23:59:59");
    EXPECT_EQ(ReadAll(runs[1].path), KeyText("d"));
    EXPECT_TRUE(HasClear(store_, kLevel));
}

// Files named like runs that are none.
enum class Kind { File, Symlink, Folder, Fifo };

struct NotAClear {
    const char* case_name;
    std::string name;     // in the level folder
    Kind kind;            // File: `content`; Symlink: to `content` (a path, or "" for a clear
                          // outside the folder)
    std::string content;  // for File and Symlink
};

void PrintTo(const NotAClear& c, std::ostream* os) { *os << c.case_name; }

class NotAClearInTheStore : public RunsStore, public testing::WithParamInterface<NotAClear> {};

// Not listed, not the best, not counted, however fast its name says it is.
TEST_P(NotAClearInTheStore, IsIgnoredByListingBestAndCourse) {
    const NotAClear& c = GetParam();
    fs::create_directories(folder_);
    const fs::path path = folder_ / c.name;
    switch (c.kind) {
        case Kind::File:
            WriteAll(path, c.content);
            break;
        case Kind::Symlink: {
            fs::path target = c.content;
            if (target.empty()) {
                target = root_ / "outside.keys";
                WriteAll(target, KeyText("outside"));
            }
            fs::create_symlink(target, path);
            break;
        }
        case Kind::Folder:
            fs::create_directory(path);
            WriteAll(path / "best.keys", KeyText("inside"));
            break;
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
    }
    EXPECT_TRUE(ListRuns(store_, kLevel).empty());
    EXPECT_FALSE(HasClear(store_, kLevel));

    ASSERT_EQ(Record("over\n", false, 1, 0), std::nullopt);
    EXPECT_FALSE(fs::exists(folder_ / "best.keys"));  // no clear, no best
    ASSERT_EQ(RecordClear("real", 99, 10), std::nullopt);
    EXPECT_EQ(Best(), KeyText("real"));
    EXPECT_EQ(ListedTimes(), std::vector<std::string>{"99"});
    EXPECT_TRUE(HasClear(store_, kLevel));
    if (c.kind == Kind::Symlink && c.content.empty()) {
        EXPECT_EQ(ReadAll(root_ / "outside.keys"), KeyText("outside"));
    }
}

const std::string kGoodName = "20261220-063512_1.keys";

INSTANTIATE_TEST_SUITE_P(
    Cases, NotAClearInTheStore,
    testing::Values(
        NotAClear{"Month13Day99", "20261399-999999_-5.keys", Kind::File, KeyText("a")},
        NotAClear{"Month13", "20261301-000000_1.keys", Kind::File, KeyText("a")},
        NotAClear{"Month0", "20260001-000000_1.keys", Kind::File, KeyText("a")},
        NotAClear{"Day32", "20260132-000000_1.keys", Kind::File, KeyText("a")},
        NotAClear{"April31", "20260431-000000_1.keys", Kind::File, KeyText("a")},
        NotAClear{"February29NotLeap", "20250229-000000_1.keys", Kind::File, KeyText("a")},
        NotAClear{"Hour24", "20261220-240000_1.keys", Kind::File, KeyText("a")},
        NotAClear{"Minute60", "20261220-006000_1.keys", Kind::File, KeyText("a")},
        NotAClear{"Second60", "20261220-000060_1.keys", Kind::File, KeyText("a")},
        NotAClear{"NoDash", "20261220_063512_1.keys", Kind::File, KeyText("a")},
        NotAClear{"NegativeTime", "20261220-063512_-5.keys", Kind::File, KeyText("a")},
        NotAClear{"ZeroTime", "20261220-063512_0.keys", Kind::File, KeyText("a")},
        NotAClear{"MinusZeroTime", "20261220-063512_-0.keys", Kind::File, KeyText("a")},
        NotAClear{"InfiniteTime", "20261220-063512_inf.keys", Kind::File, KeyText("a")},
        NotAClear{"NanTime", "20261220-063512_nan.keys", Kind::File, KeyText("a")},
        NotAClear{"TimeOutOfRange", "20261220-063512_1e999.keys", Kind::File, KeyText("a")},
        NotAClear{"CounterOne", "20261220-063512_1_1.keys", Kind::File, KeyText("a")},
        NotAClear{"CounterZero", "20261220-063512_1_0.keys", Kind::File, KeyText("a")},
        NotAClear{"CounterLeadingZero", "20261220-063512_1_02.keys", Kind::File, KeyText("a")},
        NotAClear{"CounterEmpty", "20261220-063512_1_.keys", Kind::File, KeyText("a")},
        NotAClear{"CounterSigned", "20261220-063512_1_+2.keys", Kind::File, KeyText("a")},
        NotAClear{"TwoCounters", "20261220-063512_1_2_3.keys", Kind::File, KeyText("a")},
        NotAClear{"CounterWithoutTime", "20261220-063512__2.keys", Kind::File, KeyText("a")},
        NotAClear{"SymlinkToPasswd", kGoodName, Kind::Symlink, "/etc/passwd"},
        NotAClear{"SymlinkToAClear", kGoodName, Kind::Symlink, ""},
        NotAClear{"Folder", kGoodName, Kind::Folder, ""},
        NotAClear{"Fifo", kGoodName, Kind::Fifo, ""},
        NotAClear{"NotAKeyFile", kGoodName, Kind::File,
                  "# level 0123abcd\n# result Clear!\nroot:x:0:0:root:/root:/bin/sh\n"},
        NotAClear{"GameOver", kGoodName, Kind::File, KeyText("a", "Game Over")},
        NotAClear{"Stopped", kGoodName, Kind::File,
                  "# level 0123abcd\n# stopped\n# ticks 3\n1 up down\n"},
        NotAClear{"ClearNotAtTheStart", kGoodName, Kind::File, KeyText("a", "No Clear!")},
        NotAClear{"OtherLevel", kGoodName, Kind::File, KeyText("a", "Clear!", "0123abce")},
        NotAClear{"NoLevel", kGoodName, Kind::File, "# result Clear!\n1 up down\n"},
        NotAClear{"Empty", kGoodName, Kind::File, ""},
        NotAClear{"NoTimeInItsNote", kGoodName, Kind::File,
                  "# level 0123abcd\n# result Clear!\n# time 0\n1 up down\n"}),
    [](const auto& info) { return std::string(info.param.case_name); });

// A clear shown with a Game Over in the same tick is a clear.
TEST_F(RunsStore, AClearFollowedByGameOverIsAClear) {
    fs::create_directories(folder_);
    const std::string text = "# level 0123abcd\n# result Clear! おめでとう\n# result Game Over\n";
    WriteAll(folder_ / kGoodName, text);
    EXPECT_EQ(ListedTimes(), std::vector<std::string>{"1"});
    ASSERT_EQ(Record("over\n", false, 1, 0), std::nullopt);
    EXPECT_EQ(Best(), text);
}

// However best.keys went wrong, the next save makes it the fastest clear's copy again, a crash as
// well as a slower clear.
struct BadBest {
    const char* case_name;
    std::function<void(const fs::path& best, const fs::path& outside)> spoil;
};

void PrintTo(const BadBest& c, std::ostream* os) { *os << c.case_name; }

class BestIsRepaired : public RunsStore, public testing::WithParamInterface<BadBest> {};

TEST_P(BestIsRepaired, ByTheNextSave) {
    for (const bool next_is_a_clear : {false, true}) {
        SCOPED_TRACE(next_is_a_clear ? "a slower clear" : "a crash");
        std::error_code ec;
        fs::remove_all(folder_, ec);
        ASSERT_EQ(RecordClear("slow", 9, 0), std::nullopt);
        ASSERT_EQ(RecordClear("fast", 4, 10), std::nullopt);
        ASSERT_EQ(Best(), KeyText("fast"));
        const fs::path outside = root_ / "outside.keys";
        WriteAll(outside, "not the store's\n");
        GetParam().spoil(folder_ / "best.keys", outside);

        if (next_is_a_clear) {
            ASSERT_EQ(RecordClear("slower", 12, 20), std::nullopt);
        } else {
            ASSERT_EQ(Record("crash\n", false, 1, 20), std::nullopt);
        }
        EXPECT_EQ(fs::symlink_status(folder_ / "best.keys").type(), fs::file_type::regular);
        EXPECT_EQ(Best(), KeyText("fast"));
        EXPECT_EQ(ReadAll(outside), "not the store's\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestIsRepaired,
    testing::Values(
        BadBest{"Deleted", [](const fs::path& best, const fs::path&) { fs::remove(best); }},
        BadBest{"Truncated",
                [](const fs::path& best, const fs::path&) { fs::resize_file(best, 10); }},
        BadBest{"Damaged",
                [](const fs::path& best, const fs::path&) { WriteAll(best, "1 up sideways\n"); }},
        // What a save that could not write best.keys left before it was taken back.
        BadBest{"StaleSlowerClear",
                [](const fs::path& best, const fs::path&) { WriteAll(best, KeyText("slow")); }},
        BadBest{"SymlinkToAnotherFile",
                [](const fs::path& best, const fs::path& outside) {
                    fs::remove(best);
                    fs::create_symlink(outside, best);
                }},
        BadBest{"SymlinkToTheBest",
                [](const fs::path& best, const fs::path&) {
                    const fs::path fastest = best.parent_path() / "20261220-063522_4.keys";
                    fs::remove(best);
                    fs::create_symlink(fastest, best);
                }}),
    [](const auto& info) { return std::string(info.param.case_name); });

TEST_F(RunsStore, ABestWithoutAnyClearIsRemoved) {
    fs::create_directories(folder_);
    WriteAll(folder_ / "best.keys", KeyText("of a clear since deleted"));
    ASSERT_EQ(Record("over\n", false, 1, 0), std::nullopt);
    EXPECT_EQ(Names(), (std::set<std::string>{"last.keys"}));
}

// With best.keys a folder no clear can become the best: a clear that would have is taken back,
// one that would not is kept, and the save stops before last.keys either way.
TEST_F(RunsStore, ABestThatIsAFolderFailsTheSaveAndKeepsTheStoreAgreeing) {
    fs::create_directories(folder_ / "best.keys");
    const std::string best_error =
        (folder_ / "best.keys").string() + ": cannot be written: is a folder";
    EXPECT_EQ(RecordClear("first", 5, 0), best_error);
    EXPECT_EQ(Names(), (std::set<std::string>{"best.keys"}));
    EXPECT_TRUE(ListRuns(store_, kLevel).empty());

    fs::remove(folder_ / "best.keys");
    ASSERT_EQ(RecordClear("fast", 5, 10), std::nullopt);
    fs::remove(folder_ / "best.keys");
    fs::create_directory(folder_ / "best.keys");
    EXPECT_EQ(RecordClear("slower", 7, 20), best_error);
    EXPECT_EQ(ListedTimes(), (std::vector<std::string>{"5", "7"}));
    EXPECT_EQ(Last(), KeyText("fast"));
    EXPECT_EQ(RecordClear("faster", 3, 30), best_error);
    EXPECT_EQ(ListedTimes(), (std::vector<std::string>{"5", "7"}));
    EXPECT_EQ(Record("over\n", false, 1, 40), best_error);
    EXPECT_EQ(Last(), KeyText("fast"));
}

TEST_F(RunsStore, ALastThatIsAFolderKeepsTheClear) {
    fs::create_directories(folder_ / "last.keys");
    EXPECT_EQ(RecordClear("first", 5, 0),
              (folder_ / "last.keys").string() + ": cannot be written: is a folder");
    EXPECT_EQ(ListedTimes(), std::vector<std::string>{"5"});
    EXPECT_EQ(Best(), KeyText("first"));
}

TEST_F(RunsStore, ARunGivenAsAClearMustBeOne) {
    const std::string refused = folder_.string() + ": not kept: the run is no clear of this level";
    EXPECT_EQ(Record(KeyText("over", "Game Over"), true, 5, 0), refused);
    EXPECT_EQ(Record(KeyText("other", "Clear!", "ffff"), true, 5, 0), refused);
    EXPECT_EQ(Record(KeyText("no time"), true, 0, 0), refused);
    EXPECT_EQ(Record("# level 0123abcd\n# result Clear!\n# time 0\n", true, 5, 0), refused);
    EXPECT_EQ(Names(), std::set<std::string>{});
}

// Whether the kernel's list of locks shows a flock(2) waiting on the file `st` describes; nullopt
// where there is no such list.
std::optional<bool> FlockWaitsOn(const struct stat& st) {
    std::ifstream in("/proc/locks");
    if (!in) return std::nullopt;
    char id[64];
    std::snprintf(id, sizeof id, " %02x:%02x:%llu ", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    for (std::string line; std::getline(in, line);) {
        if (line.find(" -> FLOCK ") != std::string::npos &&
            (line + ' ').find(id) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct HeldLock {
    const char* case_name;
    int operation;  // of flock(2)
};

void PrintTo(const HeldLock& c, std::ostream* os) { *os << c.case_name; }

class ASaveWaitsForTheLock : public RunsStore, public testing::WithParamInterface<HeldLock> {};

// The level's lock is held from the listing to the last write, and exclusively: a save waits for
// whoever holds it, a reader's shared hold too. The save is seen waiting in the kernel's list of
// locks, or seen done without having waited; no pause is guessed.
TEST_P(ASaveWaitsForTheLock, HeldByAnother) {
    fs::create_directories(folder_);
    const int lock = ::open((folder_ / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    struct stat st {};
    ASSERT_EQ(::fstat(lock, &st), 0);
    if (!FlockWaitsOn(st)) {
        ::close(lock);
        GTEST_SKIP() << "no /proc/locks here";
    }
    ASSERT_EQ(::flock(lock, GetParam().operation), 0);
    std::atomic<bool> done = false;
    std::optional<std::string> result = "not saved";
    std::thread save([&] {
        result = RecordClear("waited", 5, 0);
        done = true;
    });
    // A watchdog, so that a save that neither waits nor ends fails the test instead of hanging it.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool waiting = false;
    while (!done && !waiting && std::chrono::steady_clock::now() < give_up) {
        waiting = FlockWaitsOn(st).value_or(false);
        if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(waiting) << (done ? "saved while the lock was held" : "never seen waiting");
    EXPECT_EQ(Names(), std::set<std::string>{}) << "wrote while the lock was held";
    ::close(lock);
    save.join();
    EXPECT_EQ(result, std::nullopt);
    EXPECT_EQ(Best(), KeyText("waited"));
}

INSTANTIATE_TEST_SUITE_P(Holds, ASaveWaitsForTheLock,
                         testing::Values(HeldLock{"Exclusive", LOCK_EX},
                                         HeldLock{"Shared", LOCK_SH}),
                         [](const auto& info) { return std::string(info.param.case_name); });

// A clear's time is its `# time` note's, exactly; the six digits of the name only for a clear
// recorded before the note. Clears whose names say the same time are ordered by their notes.
TEST_F(RunsStore, ATimeIsTheExactNumberOfItsNote) {
    const auto timed = [](const std::string& tag, const std::string& time) {
        return "# level " + std::string(kLevel) + "\n# result Clear! おめでとう\n# time " + time +
               "\n# " + tag + "\n1 up down\n";
    };
    ASSERT_EQ(Record(timed("a hair slower", "4.840190000000001"), true, 4.840190000000001, 0),
              std::nullopt);
    ASSERT_EQ(Record(timed("a hair faster", "4.8401899999999"), true, 4.8401899999999, 10),
              std::nullopt);
    fs::create_directories(folder_);
    WriteAll(folder_ / "20261220-063532_4.84019.keys", KeyText("before the note"));
    WriteAll(folder_ / "20261220-063542_1.keys", timed("the name says faster", "9.5"));

    const std::vector<StoredRun> runs = ListRuns(store_, kLevel);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].simulated_time, 4.8401899999999);
    EXPECT_EQ(runs[0].path, (folder_ / "20261220-063522_4.84019.keys").string());
    EXPECT_EQ(runs[1].simulated_time, 4.84019);
    EXPECT_EQ(runs[1].path, (folder_ / "20261220-063532_4.84019.keys").string());
    EXPECT_EQ(runs[2].simulated_time, 4.840190000000001);
    EXPECT_EQ(runs[2].path, (folder_ / "20261220-063512_4.84019.keys").string());
    EXPECT_EQ(runs[3].simulated_time, 9.5);
    EXPECT_EQ(runs[3].time_text, "1");
    EXPECT_EQ(runs[0].time_text, "4.84019");
    ASSERT_EQ(Record("over\n", false, 1, 30), std::nullopt);
    EXPECT_EQ(Best(), timed("a hair faster", "4.8401899999999"));
}

struct StoreProblem {
    const char* case_name;
    std::function<void(const fs::path& store, const fs::path& folder)> make;
    std::string error;  // after the path; "" for none
    bool names_folder;  // the path is the level folder's, else the store's
};

void PrintTo(const StoreProblem& c, std::ostream* os) { *os << c.case_name; }

class ListingAStore : public RunsStore, public testing::WithParamInterface<StoreProblem> {};

TEST_P(ListingAStore, SaysWhyItCannotBeListed) {
    const StoreProblem& c = GetParam();
    c.make(store_, folder_);
    std::string error;
    EXPECT_TRUE(ListRuns(store_, kLevel, &error).empty());
    if (c.error.empty()) {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_EQ(error, (c.names_folder ? folder_.string() : store_) + c.error);
    }
    EXPECT_FALSE(HasClear(store_, kLevel));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListingAStore,
    testing::Values(
        StoreProblem{"NoStore", [](const fs::path&, const fs::path&) {}, "", false},
        StoreProblem{"NoLevelFolder",
                     [](const fs::path& store, const fs::path&) { fs::create_directory(store); },
                     "", false},
        StoreProblem{"StoreIsAFile",
                     [](const fs::path& store, const fs::path&) { WriteAll(store, "x"); },
                     ": is not a folder", false},
        StoreProblem{"LevelFolderIsAFile",
                     [](const fs::path& store, const fs::path& folder) {
                         fs::create_directory(store);
                         WriteAll(folder, "x");
                     },
                     ": is not a folder", true}),
    [](const auto& info) { return std::string(info.param.case_name); });

// A save into a store, level folder or folder above them that is a file names that file and
// leaves it as it was.
struct FileInTheWay {
    const char* case_name;
    const char* file;   // under the scratch folder
    const char* store;  // under the scratch folder
};

void PrintTo(const FileInTheWay& c, std::ostream* os) { *os << c.case_name; }

class SavingThroughAFile : public RunsStore, public testing::WithParamInterface<FileInTheWay> {};

TEST_P(SavingThroughAFile, SaysItIsNotAFolder) {
    const FileInTheWay& c = GetParam();
    const fs::path file = root_ / c.file;
    fs::create_directories(file.parent_path());
    WriteAll(file, "x");
    const std::string store = (root_ / c.store).string();
    EXPECT_EQ(RecordFinishedRun(store, kLevel, {KeyText("a"), true, 5, kNoon}),
              file.string() + ": is not a folder");
    EXPECT_EQ(ReadAll(file), "x");
    std::string error;
    EXPECT_TRUE(ListRuns(store, kLevel, &error).empty());
    EXPECT_EQ(error, file.string() + ": is not a folder");
}

INSTANTIATE_TEST_SUITE_P(Cases, SavingThroughAFile,
                         testing::Values(FileInTheWay{"TheStore", "store", "store"},
                                         FileInTheWay{"TheLevelFolder", "other/0123abcd", "other"},
                                         FileInTheWay{"AFolderAboveTheStore", "data",
                                                      "data/zeph/runs"}),
                         [](const auto& info) { return std::string(info.param.case_name); });

// Clears of the same second and time are each kept, under the name with the next counter, and
// listed in the order they came; whatever holds a name, clear or not, keeps it.
TEST_F(RunsStore, ClearsOfTheSameSecondAndTimeAreEachKept) {
    fs::create_directories(folder_ / "20261220-063512_5_3.keys");
    std::vector<std::string> tags;
    for (int i = 0; i < 11; ++i) {
        tags.push_back("clear " + std::to_string(i));
        ASSERT_EQ(RecordClear(tags.back(), 5, 0), std::nullopt);
    }
    const std::vector<StoredRun> runs = ListRuns(store_, kLevel);
    ASSERT_EQ(runs.size(), tags.size());
    const std::vector<std::string> names = {"",   "_2", "_4",  "_5",  "_6", "_7",
                                            "_8", "_9", "_10", "_11", "_12"};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(tags[i]);
        EXPECT_EQ(runs[i].path, (folder_ / ("20261220-063512_5" + names[i] + ".keys")).string());
        EXPECT_EQ(ReadAll(runs[i].path), KeyText(tags[i]));
        EXPECT_EQ(runs[i].time_text, "5");
        EXPECT_EQ(runs[i].simulated_time, 5);
    }
    EXPECT_EQ(Best(), KeyText("clear 0"));
    EXPECT_TRUE(fs::is_directory(folder_ / "20261220-063512_5_3.keys"));
    // A later second comes after all of them, whatever its counter.
    ASSERT_EQ(RecordClear("a second later", 5, 1), std::nullopt);
    EXPECT_EQ(ListRuns(store_, kLevel).back().path, (folder_ / "20261220-063513_5.keys").string());
}

// Sets the time `path` (not a link it is) was last written to `age` before now.
void Age(const fs::path& path, std::chrono::seconds age) {
    const std::time_t then = std::time(nullptr) - age.count();
    const struct timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The files being written that an interrupted save left: each of ours (".NAME.XXXXXX" of a name
// of the store) that is a regular file written ABANDONED_WRITE_AGE ago or more goes with the next
// save; anything else stays.
TEST_F(RunsStore, ASaveRemovesTheWritesAnInterruptedSaveLeft) {
    enum class Made { File, Folder, Link };
    struct Leftover {
        const char* name;
        Made made;
        bool old;
        bool removed;
    };
    const Leftover leftovers[] = {
        {".best.keys.AbC123", Made::File, true, true},
        {".last.keys.xyzXYZ", Made::File, true, true},
        {".20261220-063512_5.keys.q1w2e3", Made::File, true, true},
        {".20261220-063512_5_2.keys.Q1W2E3", Made::File, true, true},
        {".last.keys.young1", Made::File, false, false},
        {".notes.txt.AbC123", Made::File, true, false},
        {".20261399-063512_5.keys.q1w2e3", Made::File, true, false},
        {".best.keys.AbC12", Made::File, true, false},
        {".best.keys.AbC12-", Made::File, true, false},
        {".best.keys.AbC1234", Made::File, true, false},
        {"best.keys.AbC123", Made::File, true, false},
        {".best.keysXAbC123", Made::File, true, false},
        {".best.keys.LINK00", Made::Link, true, false},
        {".last.keys.FOLDER", Made::Folder, true, false},
    };
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(ABANDONED_WRITE_AGE);
    fs::create_directories(folder_);
    const fs::path outside = root_ / "outside.keys";
    WriteAll(outside, "not the store's\n");
    for (const Leftover& l : leftovers) {
        const fs::path path = folder_ / l.name;
        if (l.made == Made::File) WriteAll(path, "part of a run\n");
        if (l.made == Made::Folder) fs::create_directory(path);
        if (l.made == Made::Link) fs::create_symlink(outside, path);
        Age(path, l.old ? limit + std::chrono::seconds(60) : limit - std::chrono::seconds(60));
    }
    Age(outside, limit * 2);
    ASSERT_EQ(Record("over\n", false, 1, 0), std::nullopt);
    for (const Leftover& l : leftovers) {
        EXPECT_EQ(fs::exists(fs::symlink_status(folder_ / l.name)), !l.removed) << l.name;
    }
    EXPECT_EQ(ReadAll(outside), "not the store's\n");
    EXPECT_EQ(Last(), "over\n");
}

// The names in `folder` that start with a dot, but the lock file's.
std::vector<std::string> DotNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with('.') && name != ".lock") names.push_back(name);
    }
    return names;
}

// A save killed at a random moment, 500 times: after the next save no file being written is left
// that had been left long enough, and best.keys is the fastest clear's copy after every save.
TEST_F(RunsStore, ASaveKilledAtAnyMomentIsMendedByTheNext) {
    constexpr int kKills = 500;
    std::mt19937 random(20261220);
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(ABANDONED_WRITE_AGE);
    // Clears of a few times in a few seconds, so that names and counters recur.
    const auto run_of = [&](int i, bool cleared) {
        const double time = 3 + static_cast<int>(random() % 4);
        return FinishedRun{cleared ? KeyText("clear " + std::to_string(i)) : "over\n", cleared,
                           time, kNoon + seconds(random() % 3)};
    };
    ASSERT_EQ(RecordFinishedRun(store_, kLevel, run_of(-1, true)), std::nullopt);
    // How long a save takes here: the kill falls anywhere in one, or just after it.
    std::chrono::nanoseconds save_takes{0};
    int killed_while_saving = 0, left_a_write = 0;
    for (int i = 0; i < kKills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        const FinishedRun killed_run = run_of(i, random() % 2 == 0);
        const auto delay = std::chrono::nanoseconds(
            std::uniform_int_distribution<long long>(0, save_takes.count() * 5 / 4)(random));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const bool saved = !RecordFinishedRun(store_, kLevel, killed_run);
            ::_exit(saved ? 0 : 1);
        }
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status)) {
            ++killed_while_saving;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(Best(), ReadAll(ListRuns(store_, kLevel).front().path));
        }
        // Time passes for what the killed save left.
        const std::vector<std::string> left = DotNames(folder_);
        if (!left.empty()) ++left_a_write;
        for (const std::string& name : left) Age(folder_ / name, limit);

        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(RecordFinishedRun(store_, kLevel, run_of(i, random() % 4 == 0)), std::nullopt);
        save_takes = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(DotNames(folder_), std::vector<std::string>{});
        const std::vector<StoredRun> runs = ListRuns(store_, kLevel);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(Best(), ReadAll(runs.front().path));
        if (HasFailure()) break;
    }
    // Else the kills missed what this test is about.
    EXPECT_GT(killed_while_saving, 0);
    EXPECT_GT(left_a_write, 0);
    std::printf("%d of %d saves killed while saving, %d left a file being written\n",
                killed_while_saving, kKills, left_a_write);
}

// Runs `body` in a child process with a file system of its own at `mount`: a tmpfs of 16 pages
// with `free_pages` of them left free. Its text, "setup: ..." when the tmpfs did not come out
// as asked, or nullopt when this system lets no process mount one (no mount namespace).
std::optional<std::string> OnANearlyFullDisk(const fs::path& mount, int free_pages,
                                             const std::function<std::string()>& body) {
    constexpr int kNoNamespace = 77;
    constexpr long kPage = 4096;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return "setup: no pipe";
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        const auto write_file = [](const char* path, const std::string& text) {
            const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
            const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) ==
                                           static_cast<ssize_t>(text.size());
            if (fd >= 0) ::close(fd);
            return ok;
        };
        if (::unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0) ::_exit(kNoNamespace);
        if (uid != 0 && (!write_file("/proc/self/setgroups", "deny") ||
                         !write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                         !write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))) {
            ::_exit(kNoNamespace);
        }
        // Private, so that the tmpfs is seen by this process alone.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("zeph-test", mount.c_str(), "tmpfs", 0, "size=64k") != 0) {
            ::_exit(kNoNamespace);
        }
        WriteAll(mount / "filler", std::string((16 - free_pages) * kPage, 'x'));
        struct statvfs space {};
        std::string report;
        if (::statvfs(mount.c_str(), &space) != 0 || space.f_bsize != kPage ||
            space.f_bavail != static_cast<fsblkcnt_t>(free_pages)) {
            report = "setup: " + std::to_string(space.f_bavail) + " pages free of " +
                     std::to_string(space.f_blocks);
        } else {
            report = body();
        }
        const bool written =
            ::write(out[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return "setup: no child";
    }
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "setup: the child failed";
    return report;
}

// What a full disk keeps: one page short of the dated clear, of best.keys after it, of
// last.keys after both, and enough.
TEST_F(RunsStore, AFullDiskKeepsAStoreThatAgrees) {
    struct FullCase {
        int free_pages;
        std::string failed;  // the file that cannot be written, "" for none
        std::string names;   // the level folder's afterwards
    };
    const FullCase cases[] = {
        {0, "20261220-063512_5.keys", ".lock"},
        {1, "best.keys", ".lock"},
        {2, "last.keys", ".lock 20261220-063512_5.keys best.keys"},
        {3, "", ".lock 20261220-063512_5.keys best.keys last.keys"},
    };
    const fs::path mount = root_ / "full";
    for (const FullCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.free_pages) + " pages free");
        fs::create_directory(mount);
        const std::string store = (mount / "store").string();
        const auto report = OnANearlyFullDisk(mount, c.free_pages, [&] {
            const auto error = RecordFinishedRun(store, kLevel, {KeyText("a"), true, 5, kNoon});
            std::set<std::string> names;
            for (const auto& e : fs::directory_iterator(fs::path(store) / kLevel)) {
                names.insert(e.path().filename().string());
            }
            std::string text = error.value_or("saved") + "\n";
            for (const std::string& name : names) text += name + ' ';
            return text;
        });
        if (!report) GTEST_SKIP() << "no process here may mount a file system of its own";
        const std::string folder = store + "/" + kLevel;
        const std::string error =
            c.failed.empty()
                ? "saved"
                : folder + "/" + c.failed + ": cannot be written: no space left on device";
        EXPECT_EQ(*report, error + "\n" + c.names + ' ');
    }
}

TEST(DefaultRunsStore, FollowsXdgDataHomeOrTheHomeDefault) {
    EXPECT_EQ(DefaultRunsStore("/data", "/home/p"), "/data/zeph/runs");
    EXPECT_EQ(DefaultRunsStore(nullptr, "/home/p"), "/home/p/.local/share/zeph/runs");
    EXPECT_EQ(DefaultRunsStore("", "/home/p"), "/home/p/.local/share/zeph/runs");
    EXPECT_EQ(DefaultRunsStore("relative", "/home/p"), "/home/p/.local/share/zeph/runs");
    EXPECT_EQ(DefaultRunsStore(nullptr, nullptr), std::nullopt);
    EXPECT_EQ(DefaultRunsStore(nullptr, "home"), std::nullopt);
}

}  // namespace
}  // namespace zeph
