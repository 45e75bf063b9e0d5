// Runs in the window: every ended run kept in the runs store once its box is dismissed, and
// replays of key files from the command line.
#include <sys/stat.h>

#include <QDir>
#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app_fixture.h"
#include "modal_script.h"
#include "model/runs_store.h"
#include "run/play_session.h"
#include "sim/thrust.h"

namespace zeph::test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a level folder of the runs store, but its lock file's.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != ".lock") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class RunsTest : public AppFixture {
  protected:
    fs::path Store() const { return LocalPath(Path("runs")); }
    fs::path LevelFolder() { return Store() / LevelId(world().scene); }

    // A level the launch velocity alone takes to the goal in 20 ticks.
    void MakeGoalLevel() {
        world().scene.particle.launch.start_x = 100;
        world().scene.particle.launch.start_y = 375;
        world().scene.particle.launch.start_vx = 200;
        world().scene.goal = GoalZone{300, 375, 0, 10};
    }

    // Answers the run's end box with OK once, checking what it says.
    void ExpectBox(ModalScript& script, const std::string& prefix, bool kept_meanwhile) {
        script.Expect<QMessageBox>([=, this](QMessageBox* box) {
            EXPECT_TRUE(box->text().toStdString().starts_with(prefix)) << box->text().toStdString();
            // Kept while the box is still up: a program ended now has lost nothing.
            if (kept_meanwhile) {
                EXPECT_EQ(FileNames(LevelFolder()).size(), 3u);
            }
            box->accept();
        });
    }
};

TEST_F(RunsTest, AClearIsKeptBeforeItsBoxShows) {
    Start();
    MakeGoalLevel();
    const std::string id = LevelId(world().scene);
    {
        ModalScript script;
        ExpectBox(script, "Clear!", true);
        Key(Qt::Key_F5);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 10000));
    }
    Settle();
    const std::vector<std::string> names = FileNames(Store() / id);
    ASSERT_EQ(names.size(), 3u) << testing::PrintToString(names);
    EXPECT_EQ(names[1], "best.keys");
    EXPECT_EQ(names[2], "last.keys");
    const std::vector<StoredRun> clears = ListRuns(Store().string(), id);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(fs::path(clears[0].path).filename(), names[0]);
    EXPECT_NEAR(clears[0].simulated_time, world().run.clock.elapsed, 1e-5);
    const std::string last = ReadText(Store() / id / "last.keys");
    EXPECT_TRUE(last.starts_with("# level " + id + "\n# result Clear! ")) << last;
    EXPECT_EQ(ReadText(Store() / id / "best.keys"), last);
}

// Esc ends a run too: it is the last run, with the key messages it had, and no clear.
TEST_F(RunsTest, AStoppedRunIsTheLastRunOnly) {
    Start();
    MakeGoalLevel();
    world().scene.goal.radius = 0;
    Key(Qt::Key_F5);
    ASSERT_TRUE(WaitUntil([&] { return world().run.clock.elapsed > 0.2; }, 5000));
    QTest::keyPress(frame()->windowHandle(), Qt::Key_Up);
    Settle();
    QTest::keyRelease(frame()->windowHandle(), Qt::Key_Up);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(world().run.flags.running);
    EXPECT_EQ(FileNames(LevelFolder()), std::vector<std::string>{"last.keys"});
    std::string error;
    const auto script = ReadKeyScript(ReadText(LevelFolder() / "last.keys"), error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->notes.stopped);
    ASSERT_EQ(script->events.size(), 2u);
    EXPECT_EQ(script->events[0].arrow, Arrow::Up);
    EXPECT_TRUE(script->events[0].down);
    EXPECT_FALSE(script->events[1].down);
    EXPECT_GE(*script->notes.ticks, script->events[1].tick - 1);
}

// A store that cannot be written: the run ends as ever, one line on stderr, no box.
TEST_F(RunsTest, AStoreThatCannotBeWrittenCostsOneLine) {
    std::ofstream(Store()) << "a file where the store's folder would be";
    Start();
    MakeGoalLevel();
    CapturedErrors errors;
    {
        ModalScript script;  // any box beyond the one end box fails the test
        ExpectBox(script, "Clear!", false);
        Key(Qt::Key_F5);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 10000));
        Settle();
    }
    EXPECT_FALSE(world().run.flags.running);
    const std::string text = errors.text();
    EXPECT_TRUE(text.starts_with("zeph: the run is not kept: ")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_TRUE(fs::is_regular_file(Store()));
}

class ReplayTest : public RunsTest {
  protected:
    // The goal level as a file, and a key file for it with an up thrust from tick 2 to 6.
    void WriteFiles(const std::string& level_note) {
        auto level = MakeWorld();
        level->scene.particle.launch.start_x = 100;
        level->scene.particle.launch.start_y = 375;
        level->scene.particle.launch.start_vx = 200;
        level->scene.goal = GoalZone{300, 375, 0, 10};
        ASSERT_TRUE(WriteLevelFile(LocalPath(Path("level.zph")), level->scene, {}).ok);
        const std::string id = level_note.empty() ? LevelId(level->scene) : level_note;
        std::ofstream(LocalPath(Path("run.keys")))
            << "# level " << id << "\n# result anything\n2 up down\n6 up up\n";
        // What the replay must end with: the same script on the same scene, headless.
        expected_ = Headless(level->scene, "2 up down\n6 up up\n");
    }

    struct Ending {
        std::vector<std::string> boxes;
        double vy = 0;
        double elapsed = 0;
    };

    static Ending Headless(const Scene& scene, const std::string& keys) {
        struct Host final : RunHost {
            void SetRunTimer() override { timer = true; }
            void KillRunTimer() override { timer = false; }
            void ShowMessage(const std::string& text, MessageIcon) override {
                boxes.push_back(text);
            }
            bool timer = false;
            std::vector<std::string> boxes;
        } host;
        auto world = MakeWorld();
        world->scene = scene;
        NullSurface surface;
        PlaySession session;
        std::string error;
        session.SetReplay(*ReadKeyScript(keys, error));
        session.Start(*world, surface, host);
        while (host.timer) session.Tick(*world, surface, host);
        return {host.boxes, world->scene.particle.vy, world->run.clock.elapsed};
    }

    std::vector<std::string> ReplayArgs() const {
        return {"--replay", LocalPath(Path("run.keys")), LocalPath(Path("level.zph"))};
    }

    Ending expected_;
};

// The replay starts by itself, ignores the watcher's arrow keys, ends as the recorded run did and
// is not recorded itself; F5 plays it again from the start.
TEST_F(ReplayTest, PlaysTheKeyFileAndIgnoresTheWatcher) {
    WriteFiles("");
    ASSERT_EQ(expected_.boxes.size(), 1u);
    ASSERT_NE(expected_.vy, 0);
    CapturedErrors errors;
    for (int round = 0; round < 2; ++round) {
        ModalScript script;
        script.Expect<QMessageBox>([this](QMessageBox* box) {
            EXPECT_EQ(box->text().toStdString(), expected_.boxes[0]);
            box->accept();
        });
        if (round == 0) {
            Start(0, ReplayArgs());
        } else {
            Key(Qt::Key_F5);
        }
        QTest::keyPress(frame()->windowHandle(), Qt::Key_Down);
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 10000));
        QTest::keyRelease(frame()->windowHandle(), Qt::Key_Down);
        Settle();
        EXPECT_EQ(world().scene.particle.vy, expected_.vy);
        EXPECT_EQ(world().run.clock.elapsed, expected_.elapsed);
    }
    EXPECT_FALSE(fs::exists(Store()));
    EXPECT_EQ(errors.text(), "");
    EXPECT_EQ(doc().PathName(), Path("level.zph"));
}

TEST_F(ReplayTest, AKeyFileOfAnotherLevelIsToldAndStillPlayed) {
    WriteFiles(std::string(64, 'a'));
    CapturedErrors errors;
    ModalScript script;
    script.Expect<QMessageBox>([this](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), expected_.boxes[0]);
        box->accept();
    });
    Start(0, ReplayArgs());
    ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 10000));
    EXPECT_EQ(errors.text(), "zeph: " + LocalPath(Path("run.keys")) +
                                 ": recorded on another level; it is played on this one anyway\n");
}

// Another level attached ends the replay mode: its runs are the player's and are recorded.
TEST_F(ReplayTest, OpeningAnotherLevelEndsTheReplayMode) {
    WriteFiles("");
    {
        ModalScript script;
        script.Expect<QMessageBox>([](QMessageBox* box) { box->accept(); });
        Start(0, ReplayArgs());
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 10000));
    }
    ASSERT_TRUE(view()->session().replaying());
    ASSERT_EQ(app_->OpenDocumentFile(WriteLevel("other.zph", 500)), CZephApp::OpenOutcome::Opened);
    EXPECT_FALSE(view()->session().replaying());
}

struct BadReplay {
    const char* name;
    std::vector<std::string> args;  // "KEYS", "LEVEL", "DIR" stand for files of the test
    std::string error;              // after "zeph: "; "KEYS" stands for the key file's path
};

void PrintTo(const BadReplay& c, std::ostream* os) { *os << c.name; }

class BadReplayTest : public ReplayTest, public testing::WithParamInterface<BadReplay> {};

// A wrong request is one line on stderr and exit status 2, before any window.
TEST_P(BadReplayTest, EndsTheStartWithOneLine) {
    WriteFiles("");
    std::ofstream(LocalPath(Path("bad.keys"))) << "1 up down\n2 sideways up\n";
    QDir(dir_.path()).mkdir("dir");
    ASSERT_EQ(::mkfifo(LocalPath(Path("pipe")).c_str(), 0600), 0);
    std::vector<std::string> args;
    std::string keys;
    for (const std::string& a : GetParam().args) {
        if (a == "KEYS" || a == "BAD" || a == "DIR" || a == "PIPE" || a == "MISSING") {
            keys = LocalPath(Path(a == "KEYS"   ? "run.keys"
                                  : a == "BAD"  ? "bad.keys"
                                  : a == "DIR"  ? "dir"
                                  : a == "PIPE" ? "pipe"
                                                : "missing.keys"));
            args.push_back(keys);
        } else if (a == "LEVEL") {
            args.push_back(LocalPath(Path("level.zph")));
        } else {
            args.push_back(a);
        }
    }
    std::string expected = GetParam().error;
    if (const auto at = expected.find("KEYS"); at != std::string::npos) {
        expected.replace(at, 4, keys);
    }
    EXPECT_EQ(StartRefused(args), "zeph: " + expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, BadReplayTest,
    testing::Values(BadReplay{"NoKeyFile", {"--replay"}, "--replay takes KEYFILE LEVEL"},
                    BadReplay{"NoLevel", {"--replay", "KEYS"}, "--replay takes KEYFILE LEVEL"},
                    BadReplay{"Twice",
                              {"--replay", "KEYS", "--replay", "KEYS", "LEVEL"},
                              "--replay given twice"},
                    BadReplay{"WithAPrintSwitch",
                              {"--replay", "KEYS", "/p", "LEVEL"},
                              "--replay takes KEYFILE LEVEL"},
                    BadReplay{"MissingKeyFile",
                              {"--replay", "MISSING", "LEVEL"},
                              "KEYS: cannot be read: no such file"},
                    BadReplay{"KeyFileIsAFolder",
                              {"LEVEL", "--replay", "DIR"},
                              "KEYS: cannot be read: is a folder"},
                    BadReplay{"KeyFileIsAPipe",
                              {"--replay", "PIPE", "LEVEL"},
                              "KEYS: cannot be read: not a regular file"},
                    BadReplay{"MalformedKeyFile",
                              {"--replay", "BAD", "LEVEL"},
                              "KEYS: line 2: KEY must be left, up, right or down"}),
    [](const testing::TestParamInfo<BadReplay>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph::test
