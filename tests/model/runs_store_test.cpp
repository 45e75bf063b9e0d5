// The runs store: a folder per level with every clear, the latest run and the fastest clear.
#include "model/runs_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace zeph {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using std::chrono::system_clock;

// 2026-12-20 06:35:12 UTC.
const system_clock::time_point kNoon = system_clock::from_time_t(1797748512);

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RunsStore : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zeph-runs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        store_ = (root_ / "store").string();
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
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(fs::path(store_) / kLevel)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }
    std::optional<std::string> Record(const std::string& text, bool cleared, double time,
                                      int seconds_later) {
        return RecordFinishedRun(store_, kLevel,
                                 {text, cleared, time, kNoon + seconds(seconds_later)});
    }
    std::string Best() const { return ReadAll(fs::path(store_) / kLevel / "best.keys"); }
    std::string Last() const { return ReadAll(fs::path(store_) / kLevel / "last.keys"); }

    static constexpr const char* kLevel = "0123abcd";
    fs::path root_;
    std::string store_;
};

TEST_F(RunsStore, KeepsEveryClearTheLatestRunAndOnlyAFasterClearAsBest) {
    ASSERT_EQ(Record("over\n", false, 3.25, 0), std::nullopt);
    EXPECT_EQ(Names(), (std::set<std::string>{"last.keys"}));
    EXPECT_EQ(Last(), "over\n");

    ASSERT_EQ(Record("first clear\n", true, 4.8402, 10), std::nullopt);
    ASSERT_EQ(Record("slower\n", true, 5.1, 20), std::nullopt);
    EXPECT_EQ(Best(), "first clear\n");
    EXPECT_EQ(Last(), "slower\n");
    ASSERT_EQ(Record("as fast\n", true, 4.8402, 30), std::nullopt);
    EXPECT_EQ(Best(), "first clear\n");
    ASSERT_EQ(Record("faster\n", true, 4.84019, 40), std::nullopt);
    EXPECT_EQ(Best(), "faster\n");
    ASSERT_EQ(Record("crash\n", false, 0.5, 50), std::nullopt);
    EXPECT_EQ(Best(), "faster\n");
    EXPECT_EQ(Last(), "crash\n");

    EXPECT_EQ(Names(),
              (std::set<std::string>{"20261220-063522_4.8402.keys", "20261220-063532_5.1.keys",
                                     "20261220-063542_4.8402.keys", "20261220-063552_4.84019.keys",
                                     "best.keys", "last.keys"}));
    EXPECT_EQ(ReadAll(fs::path(store_) / kLevel / "20261220-063532_5.1.keys"), "slower\n");
}

TEST_F(RunsStore, ListsTheClearsFastestFirstThenByDate) {
    EXPECT_TRUE(ListRuns(store_, kLevel).empty());
    ASSERT_EQ(Record("a\n", true, 7.5, 0), std::nullopt);
    ASSERT_EQ(Record("b\n", true, 2.05, 3600), std::nullopt);
    ASSERT_EQ(Record("c\n", false, 1.0, 3601), std::nullopt);
    ASSERT_EQ(Record("d\n", true, 7.5, -86400), std::nullopt);
    fs::create_directory(fs::path(store_) / kLevel / "20261220-063512_1.keys.d");
    std::ofstream(fs::path(store_) / kLevel / "notes.txt") << "x";
    std::ofstream(fs::path(store_) / kLevel / "2026122x-063512_1.keys") << "x";

    const std::vector<StoredRun> runs = ListRuns(store_, kLevel);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].time_text, "2.05");
    EXPECT_EQ(runs[0].simulated_time, 2.05);
    EXPECT_EQ(runs[0].date, "2026-12-20 07:35:12");
    EXPECT_EQ(runs[0].path, (fs::path(store_) / kLevel / "20261220-073512_2.05.keys").string());
    EXPECT_EQ(runs[1].date, "2026-12-19 06:35:12");
    EXPECT_EQ(runs[2].date, "2026-12-20 06:35:12");
    EXPECT_EQ(ReadAll(runs[1].path), "d\n");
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
