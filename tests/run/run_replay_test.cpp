// A run recorded as the window records it, then replayed from its key file: the same drawing
// (every status line among it), the same end boxes and the same state, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/key_script.h"
#include "model/runs_store.h"
#include "run/game_run.h"
#include "run/play_session.h"
#include "sim/run_recorder.h"
#include "sim/thrust.h"
#include "tests/render/recording_surface.h"

namespace zeph {
namespace {

// The runs a session records, taken one at a time; and the order of what it told.
struct KeptRuns : PlayObserver {
    std::vector<FinishedRecording> runs;
    std::vector<std::string> told;
    void RunStarted(bool replay) override { told.push_back(replay ? "replay" : "start"); }
    void RunRecorded(const FinishedRecording& finished) override {
        told.push_back("recorded");
        runs.push_back(finished);
    }
    // Told when the particle is back on its start point, where a coast starts from again.
    void RunOver(bool stopped) override {
        told.push_back(stopped ? "stopped" : "over");
        if (world != nullptr) {
            const Particle& p = world->scene.particle;
            over_at_start =
                !world->run.flags.running && p.x == p.launch.start_x && p.y == p.launch.start_y;
        }
    }
    const World* world = nullptr;
    bool over_at_start = false;
    std::optional<FinishedRecording> Take() {
        if (runs.empty()) return std::nullopt;
        FinishedRecording first = std::move(runs.front());
        runs.erase(runs.begin());
        return first;
    }
};

using test::DrawCall;
using test::RecordingSurface;

// What the window does, in order.
struct Action {
    enum Kind { KEY, F5, TICKS, ESC } kind;
    std::uint32_t key = 0;
    bool down = true;
    int count = 1;  // TICKS: how many timer ticks, each only while the run timer is set
};

Action Key(std::uint32_t key, bool down) { return {Action::KEY, key, down, 1}; }
Action Ticks(int count) { return {Action::TICKS, 0, true, count}; }
const Action kF5{Action::F5};
const Action kEsc{Action::ESC};

// The bytes of everything a run changes apart from the drawing.
std::string StateBytes(const World& w) {
    std::string bytes;
    const auto add = [&bytes](const auto& v) {
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    };
    add(w.scene.particle);
    add(w.run.clock);
    add(w.run.held);
    add(w.run.flags);
    add(w.trails.ring);
    add(w.trails.ring_head);
    add(w.trails.path_count);
    bytes.append(reinterpret_cast<const char*>(w.trails.path.data()),
                 sizeof(TrailPoint) * static_cast<std::size_t>(w.trails.path_count + 1));
    return bytes;
}

// The window's side of a run: a timer flag and the end boxes, each with the state it found.
class WindowHost final : public RunHost {
  public:
    explicit WindowHost(const World& world) : world_(world) {}
    void SetRunTimer() override {
        timer = true;
        ++timer_sets;
    }
    void KillRunTimer() override { timer = false; }
    void ShowMessage(const std::string& text, MessageIcon) override {
        boxes.push_back(text);
        box_states.push_back(StateBytes(world_));
        if (on_box) on_box();
    }
    std::function<void()> on_box;
    bool timer = false;
    int timer_sets = 0;  // each a new period from the session's slowdown
    std::vector<std::string> boxes;
    std::vector<std::string> box_states;

  private:
    const World& world_;
};

struct Played {
    std::vector<DrawCall> calls;  // since the last F5
    std::vector<std::string> boxes;
    std::vector<std::string> box_states;
    std::string final_state;
    std::vector<FinishedRecording> recordings;  // one per run that ended
};

std::unique_ptr<World> TestLevel(double start_vx) {
    auto world = MakeWorld();
    LaunchSettings& p = world->scene.particle.launch;
    p.start_x = 500;
    p.start_y = 375;
    p.start_vx = start_vx;
    p.thrust_ax = 40;
    p.thrust_ay = 40;
    p.charge = 2;
    world->scene.goal = {800, 375, 0, 20};
    world->scene.charges[0] = {500, 150, -3000, 8};
    return world;
}

// Plays `actions` through a session as the window does, recording every run.
Played PlayInWindow(World& world, const std::vector<Action>& actions) {
    RecordingSurface surface;
    PlaySession session;
    KeptRuns kept;
    session.AddObserver(&kept);
    WindowHost host(world);
    Played played;
    // What the window shows and holds when a run is over, later actions aside.
    const auto keep_if_over = [&] {
        if (auto finished = kept.Take()) {
            played.recordings.push_back(std::move(*finished));
            played.calls = surface.calls;
            played.boxes = host.boxes;
            played.box_states = host.box_states;
            played.final_state = StateBytes(world);
        }
    };
    for (const Action& a : actions) {
        switch (a.kind) {
            case Action::KEY:
                session.Key(world, a.key, a.down);
                break;
            case Action::F5:
                surface.calls.clear();
                host.boxes.clear();
                host.box_states.clear();
                session.Start(world, surface, host);
                break;
            case Action::TICKS:
                for (int i = 0; i < a.count && host.timer; ++i) {
                    session.Tick(world, surface, host);
                    keep_if_over();
                }
                break;
            case Action::ESC:
                session.Stop(world, surface, host);
                keep_if_over();
                break;
        }
    }
    return played;
}

// Replays a key file on a fresh copy of the level as the window's timer does, with the watcher
// pressing and letting go of arrow keys all along and pressing F5 once after a few ticks, which
// starts the replay again.
Played Replay(const Scene& level, const KeyScript& script) {
    auto world = MakeWorld();
    world->scene = level;
    RecordingSurface surface;
    PlaySession session;
    KeptRuns kept;
    session.AddObserver(&kept);
    WindowHost host(*world);
    session.SetReplay(script);
    session.Start(*world, surface, host);
    bool restarted = false;
    for (long long tick = 1; host.timer; ++tick) {
        session.Key(*world, tick % 3 == 0 ? VK_UP : VK_LEFT, tick % 2 == 0);
        if (tick == 5 && !restarted) {
            restarted = true;
            tick = 1;
            surface.calls.clear();
            session.Start(*world, surface, host);
        }
        session.Tick(*world, surface, host);
        EXPECT_FALSE(kept.Take()) << "a replay is not recorded";
        if (tick > 100000) {
            ADD_FAILURE() << "the replay does not end";
            break;
        }
    }
    Played played;
    played.calls = surface.calls;
    played.boxes = host.boxes;
    played.box_states = host.box_states;
    played.final_state = StateBytes(*world);
    return played;
}

const std::uint32_t kArrows[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};

// Random key messages in bursts between random numbers of ticks, then Esc.
std::vector<Action> RandomActions(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Action> actions{kF5};
    for (int burst = 0; burst < 60; ++burst) {
        const int events = std::uniform_int_distribution<int>(0, 3)(random);
        for (int i = 0; i < events; ++i) {
            actions.push_back(Key(kArrows[random() % 4], random() % 2 == 0));
        }
        actions.push_back(Ticks(std::uniform_int_distribution<int>(0, 12)(random)));
    }
    actions.push_back(kEsc);
    return actions;
}

struct ReplayCase {
    const char* name;
    double start_vx;
    std::vector<Action> actions;
    const char* ends;  // the first word of each end box, "stopped" for Esc; "" for any
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class RecordThenReplay : public testing::TestWithParam<ReplayCase> {};

TEST_P(RecordThenReplay, GivesTheSameDrawingBoxesAndState) {
    const ReplayCase& c = GetParam();
    auto world = TestLevel(c.start_vx);
    const Scene level = world->scene;
    const Played played = PlayInWindow(*world, c.actions);
    ASSERT_FALSE(played.recordings.empty());
    const FinishedRecording& finished = played.recordings.back();
    EXPECT_EQ(finished.level_id, LevelId(level));
    std::string error;
    const auto read = ReadKeyScript(finished.run.key_file_text, error);
    ASSERT_TRUE(read) << error;
    const KeyScript& last = *read;
    const bool clear_box =
        std::any_of(last.notes.results.begin(), last.notes.results.end(),
                    [](const std::string& r) { return r.starts_with("Clear!"); });
    EXPECT_EQ(finished.run.cleared, clear_box);
    std::string ends;
    for (const std::string& r : last.notes.results) ends += r.substr(0, r.find(' ')) + ";";
    if (last.notes.stopped) ends = "stopped";
    if (*c.ends != '\0') {
        EXPECT_EQ(ends, c.ends);
    }
    EXPECT_EQ(last.notes.stopped, last.notes.results.empty());

    const Played replayed = Replay(level, last);
    EXPECT_EQ(replayed.boxes, played.boxes);
    EXPECT_TRUE(replayed.box_states == played.box_states);
    EXPECT_TRUE(replayed.final_state == played.final_state);
    ASSERT_EQ(replayed.calls.size(), played.calls.size());
    EXPECT_TRUE(replayed.calls == played.calls);
    EXPECT_FALSE(test::RecordingSurface{}.calls == played.calls);
}

std::vector<ReplayCase> Cases() {
    std::vector<ReplayCase> cases{
        {"NoKeysToTheGoal", 60, {kF5, Ticks(200)}, "Clear!;"},
        {"SeveralEventsBeforeOneTick",
         60,
         {kF5, Key(VK_UP, true), Key(VK_RIGHT, true), Key(VK_UP, false), Key(VK_DOWN, true),
          Ticks(7), Key(VK_DOWN, false), Key(VK_RIGHT, false), Key(VK_LEFT, true), Ticks(400)},
         "Game;"},
        {"RepeatedPresses",
         60,
         {kF5, Key(VK_UP, true), Ticks(1), Key(VK_UP, true), Key(VK_UP, true), Ticks(3),
          Key(VK_UP, true), Key(VK_UP, false), Key(VK_UP, false), Ticks(400)},
         "Game;"},
        {"OppositeKeys",
         -30,
         {kF5, Key(VK_LEFT, true), Key(VK_RIGHT, true), Ticks(20), Key(VK_UP, true),
          Key(VK_DOWN, true), Ticks(20), Key(VK_LEFT, false), Ticks(15), Key(VK_DOWN, false),
          Ticks(400)},
         "Game;"},
        {"KeysHeldAtF5",
         60,
         {Key(VK_DOWN, true), Key(VK_LEFT, true), kF5, Ticks(10), Key(VK_DOWN, false),
          Key(VK_DOWN, true), Ticks(5), Key(VK_LEFT, false), Ticks(400)},
         "Game;"},
        {"F5DuringARun",
         60,
         {kF5, Key(VK_UP, true), Ticks(30), Key(VK_LEFT, true), kF5, Ticks(4), Key(VK_DOWN, true),
          Ticks(6), Key(VK_DOWN, false), Ticks(400)},
         "Game;"},
        {"StoppedBeforeTheFirstTick", 10, {kF5, Key(VK_UP, true), kEsc}, "stopped"},
        {"StoppedWithKeysAfterTheLastTick",
         10,
         {kF5, Key(VK_UP, true), Ticks(25), Key(VK_RIGHT, true), Key(VK_UP, false), kEsc},
         "stopped"},
    };
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        cases.push_back({"", 40.0 * (seed % 3), RandomActions(seed), ""});
    }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<ReplayCase>& info) {
    if (*info.param.name != '\0') return info.param.name;
    return "RandomKeysCase" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Sequences, RecordThenReplay, testing::ValuesIn(Cases()), CaseName);

// What the session leaves out: Esc with no run, a run whose scene changed on the way (an undo), a
// replay; another level attached ends the replay mode.
// A session on the test level, with the window's host.
struct SessionFixture : testing::Test {
    std::unique_ptr<World> world = TestLevel(60);
    RecordingSurface surface;
    PlaySession session;
    KeptRuns kept;
    WindowHost host{*world};

    void SetUp() override { session.AddObserver(&kept); }

    void RunToEnd() {
        for (int i = 0; i < 1000 && host.timer; ++i) session.Tick(*world, surface, host);
        ASSERT_FALSE(host.timer);
    }
};

using PlaySessionTest = SessionFixture;

TEST_F(PlaySessionTest, RecordsOnlyWholeRunsOfOneScene) {
    session.Stop(*world, surface, host);
    EXPECT_FALSE(kept.Take());

    session.Start(*world, surface, host);
    session.Tick(*world, surface, host);
    session.SceneChanged();
    RunToEnd();
    EXPECT_FALSE(kept.Take());

    session.SetReplay(KeyScript{});
    EXPECT_TRUE(session.replaying());
    session.Start(*world, surface, host);
    RunToEnd();
    EXPECT_FALSE(kept.Take());

    session.Reset();
    EXPECT_FALSE(session.replaying());
    session.Start(*world, surface, host);
    RunToEnd();
    const auto finished = kept.Take();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(finished->run.cleared);
    EXPECT_EQ(finished->run.simulated_time, world->run.clock.elapsed);
    EXPECT_FALSE(kept.Take());
}

// A run is kept as soon as the tick ends it, while its box is still to come: a program ended with
// the box up has kept the clear. Those following the session hear of it in order: the start, the
// run kept, its box, then the run over; Esc is a stop.
TEST_F(PlaySessionTest, KeepsTheRunBeforeItsBoxAndTellsInOrder) {
    host.on_box = [&] { kept.told.push_back("box"); };
    kept.world = world.get();
    session.Start(*world, surface, host);
    RunToEnd();
    EXPECT_EQ(kept.told, (std::vector<std::string>{"start", "recorded", "box", "over"}));
    EXPECT_TRUE(kept.over_at_start);
    ASSERT_TRUE(kept.Take());

    kept.told.clear();
    session.Start(*world, surface, host);
    session.Tick(*world, surface, host);
    session.Stop(*world, surface, host);
    session.Stop(*world, surface, host);  // no run: nothing told
    EXPECT_EQ(kept.told, (std::vector<std::string>{"start", "recorded", "stopped"}));

    kept.told.clear();
    session.SetReplay(KeyScript{}, true);
    session.Start(*world, surface, host);
    RunToEnd();
    EXPECT_EQ(kept.told, (std::vector<std::string>{"replay", "box", "over"}));
}

// A replay for once (a watched run): an Esc before it changes nothing, the replay plays at the next
// F5 whether it ends by itself or by Esc, and the run after it is recorded again.
TEST_F(PlaySessionTest, AReplayForOncePlaysAtTheNextStartOnly) {
    for (const bool by_esc : {false, true}) {
        session.SetReplay(KeyScript{}, true);
        session.Stop(*world, surface, host);
        EXPECT_TRUE(session.replaying()) << by_esc;
        session.Start(*world, surface, host);
        EXPECT_TRUE(session.replaying()) << by_esc;
        if (by_esc) {
            session.Tick(*world, surface, host);
            session.Stop(*world, surface, host);
        } else {
            RunToEnd();
        }
        EXPECT_FALSE(session.replaying()) << by_esc;
        EXPECT_FALSE(kept.Take()) << by_esc;

        session.Start(*world, surface, host);
        RunToEnd();
        EXPECT_TRUE(kept.Take()) << by_esc;
    }
}

// After a hint the player's next recorded run carries the "# hint" note: a watched run in between
// leaves it for the player's, a restart keeps it, the run after it has none, and another level
// forgets it.
TEST_F(PlaySessionTest, TheRunAfterAHintIsMarkedHinted) {
    const auto hinted = [&] {
        session.Start(*world, surface, host);
        RunToEnd();
        const auto finished = kept.Take();
        EXPECT_TRUE(finished);
        if (!finished) return false;
        std::string error;
        const auto script = ReadKeyScript(finished->run.key_file_text, error);
        EXPECT_TRUE(script) << error;
        return script && script->notes.hint;
    };
    EXPECT_FALSE(hinted());
    session.MarkNextRunHinted();
    session.SetReplay(KeyScript{}, true);
    session.Start(*world, surface, host);
    RunToEnd();
    EXPECT_FALSE(kept.Take());
    EXPECT_TRUE(session.next_run_hinted());
    EXPECT_TRUE(hinted());
    EXPECT_FALSE(hinted());

    // F5 again during the hinted run: the run kept is the restarted one, still after the hint.
    session.MarkNextRunHinted();
    session.Start(*world, surface, host);
    session.Tick(*world, surface, host);
    EXPECT_TRUE(hinted());
    EXPECT_FALSE(hinted());

    session.MarkNextRunHinted();
    session.Reset();
    EXPECT_FALSE(hinted());
}

// The arrows held across the application at F5 are pressed at the first tick and recorded so: the
// run is the one where they were pressed right after F5, and its key file replays it.
struct HeldCase {
    const char* name;
    Arrows held;
    std::vector<std::uint32_t> pressed_after_f5;  // the same run, the keys pressed after F5
    const char* events;                           // the key file's event lines
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

const HeldCase HELD_CASES[] = {
    {"none", {}, {}, ""},
    {"right", Arrow::Right, {VK_RIGHT}, "1 right down\n"},
    {"up_and_left", Arrow::Up | Arrow::Left, {VK_LEFT, VK_UP}, "1 left down\n1 up down\n"},
};

class HeldAtStart : public testing::TestWithParam<HeldCase> {};

TEST_P(HeldAtStart, PressesAtTheFirstTickAndRecordsIt) {
    const HeldCase& c = GetParam();
    auto world = TestLevel(60);
    const Scene level = world->scene;
    std::vector<Action> after_f5{kF5};
    for (const std::uint32_t key : c.pressed_after_f5) after_f5.push_back(Key(key, true));
    after_f5.push_back(Ticks(400));
    const Played pressed = PlayInWindow(*world, after_f5);

    world = TestLevel(60);
    RecordingSurface surface;
    PlaySession session;
    KeptRuns kept;
    session.AddObserver(&kept);
    WindowHost host(*world);
    session.SetHeldAtStart([&c] { return c.held; });
    session.Start(*world, surface, host);
    for (int i = 0; i < 400 && host.timer; ++i) session.Tick(*world, surface, host);
    const auto finished = kept.Take();
    ASSERT_TRUE(finished);
    std::string error;
    const auto script = ReadKeyScript(finished->run.key_file_text, error);
    ASSERT_TRUE(script) << error;
    std::string events;
    for (const KeyEvent& e : script->events) {
        events += std::to_string(e.tick) + ' ' + std::string(KeyName(e.arrow)) +
                  (e.down ? " down\n" : " up\n");
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(host.boxes, pressed.boxes);
    EXPECT_TRUE(StateBytes(*world) == pressed.final_state);

    const Played replayed = Replay(level, *script);
    EXPECT_EQ(replayed.boxes, host.boxes);
    EXPECT_TRUE(replayed.final_state == StateBytes(*world));
}

INSTANTIATE_TEST_SUITE_P(Arrows, HeldAtStart, testing::ValuesIn(HELD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A replay plays its own keys: the arrows held at its F5 do nothing.
TEST_F(PlaySessionTest, AReplayIgnoresTheArrowsHeldAtItsStart) {
    session.SetHeldAtStart([] { return Arrows(Arrow::Down); });
    session.SetReplay(KeyScript{}, true);
    session.Start(*world, surface, host);
    EXPECT_TRUE(world->run.held.empty());
    EXPECT_EQ(world->scene.particle.thrust_y, 0);
}

// Pause, step and slow motion change when ticks run, never what a tick does: the run ends as at
// full speed, at the same time. A stepped or slowed run is assisted; a pause alone is not.
struct ControlCase {
    const char* name;
    std::function<void(PlaySession&, World&, Surface&, RunHost&)> during;  // after 3 ticks
    bool assisted;
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

const ControlCase CONTROL_CASES[] = {
    {"paused_then_resumed",
     [](PlaySession& s, World& w, Surface& surface, RunHost& h) {
         ASSERT_TRUE(s.Pause(w, h));
         for (int i = 0; i < 20; ++i) s.Tick(w, surface, h);  // late timer events
         s.Resume(h);
     },
     false},
    {"stepped",
     [](PlaySession& s, World& w, Surface& surface, RunHost& h) {
         ASSERT_TRUE(s.Pause(w, h));
         for (int i = 0; i < 7; ++i) s.Step(w, surface, h);
         s.Resume(h);
     },
     true},
    {"slowed_by_four",
     [](PlaySession& s, World& w, Surface& surface, RunHost& h) {
         s.SetSlowdown(4, w, h);
         for (int i = 0; i < 10; ++i) s.Tick(w, surface, h);
         s.SetSlowdown(1, w, h);
     },
     true},
    {"slowed_while_paused_only",
     [](PlaySession& s, World& w, Surface&, RunHost& h) {
         ASSERT_TRUE(s.Pause(w, h));
         s.SetSlowdown(2, w, h);
         s.SetSlowdown(1, w, h);
         s.Resume(h);
     },
     false},
};

class RunControl : public testing::TestWithParam<ControlCase> {};

TEST_P(RunControl, ChangesWhenTicksRunNotWhatTheyDo) {
    auto world = TestLevel(60);
    const Played plain = PlayInWindow(*world, {kF5, Key(VK_UP, true), Ticks(1000)});
    ASSERT_EQ(plain.recordings.size(), 1u);

    world = TestLevel(60);
    RecordingSurface surface;
    PlaySession session;
    KeptRuns kept;
    session.AddObserver(&kept);
    WindowHost host(*world);
    session.Start(*world, surface, host);
    session.Key(*world, VK_UP, true);
    for (int i = 0; i < 3; ++i) session.Tick(*world, surface, host);
    GetParam().during(session, *world, surface, host);
    EXPECT_FALSE(session.paused());
    EXPECT_TRUE(host.timer);
    for (int i = 0; i < 1000 && host.timer; ++i) session.Tick(*world, surface, host);
    const auto finished = kept.Take();
    ASSERT_TRUE(finished);
    EXPECT_EQ(host.boxes, plain.boxes);
    EXPECT_EQ(finished->run.simulated_time, plain.recordings[0].run.simulated_time);
    EXPECT_TRUE(StateBytes(*world) == plain.final_state);
    EXPECT_EQ(session.run_assisted(), GetParam().assisted);
    std::string error;
    const auto script = ReadKeyScript(finished->run.key_file_text, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->notes.assisted, GetParam().assisted);
    EXPECT_EQ(script->notes.ticks,
              ReadKeyScript(plain.recordings[0].run.key_file_text, error)->notes.ticks);
}

INSTANTIATE_TEST_SUITE_P(Controls, RunControl, testing::ValuesIn(CONTROL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// While paused no timer runs and nothing moves; one step is one tick; a slowdown sets the running
// timer again (its period from slowdown()) and each of its events is one tick; F5 and Esc end a
// pause, and there is none without a run.
TEST_F(PlaySessionTest, PauseHoldsStepTicksOnceSlowdownSpacesTheTicks) {
    EXPECT_FALSE(session.Pause(*world, host));
    session.Start(*world, surface, host);
    session.Tick(*world, surface, host);
    ASSERT_TRUE(session.Pause(*world, host));
    EXPECT_FALSE(host.timer);
    const std::string held = StateBytes(*world);
    for (int i = 0; i < 5; ++i) session.Tick(*world, surface, host);
    EXPECT_TRUE(StateBytes(*world) == held);
    session.Step(*world, surface, host);
    EXPECT_NEAR(world->run.clock.elapsed, 2 * 0.05, 1e-9);
    EXPECT_FALSE(host.timer);
    session.Start(*world, surface, host);  // F5 while paused: a new run, ticking
    EXPECT_FALSE(session.paused());
    EXPECT_TRUE(host.timer);
    session.Step(*world, surface, host);  // not paused: no step
    EXPECT_EQ(world->run.clock.elapsed, 0);

    const int sets = host.timer_sets;
    session.SetSlowdown(2, *world, host);
    EXPECT_EQ(host.timer_sets, sets + 1);
    EXPECT_EQ(session.slowdown(), 2);
    session.SetSlowdown(2, *world, host);
    EXPECT_EQ(host.timer_sets, sets + 1) << "the same speed again";
    for (int i = 0; i < 7; ++i) session.Tick(*world, surface, host);
    EXPECT_NEAR(world->run.clock.elapsed, 7 * 0.05, 1e-9);
    ASSERT_TRUE(session.Pause(*world, host));
    session.Stop(*world, surface, host);
    EXPECT_FALSE(session.paused());
}

// The recording itself: ticks counted from the last F5, events before the next tick.
TEST(RunRecorder, StampsEachEventWithTheTickBeforeWhichItArrives) {
    RunRecorder recorder;
    recorder.KeyApplied(Arrow::Left, true);  // not recording: ignored
    recorder.TickDone();
    recorder.Start("x");
    recorder.KeyApplied(Arrow::Up, true);
    recorder.TickDone();
    recorder.TickDone();
    recorder.KeyApplied(Arrow::Up, false);
    recorder.AddEndMessage("Game Over");
    const KeyScript s = recorder.Finish();
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(WriteKeyScript(s), "# level x\n# result Game Over\n# ticks 2\n1 up down\n3 up up\n");
    EXPECT_EQ(WriteKeyScript(recorder.Finish()), "");
}

}  // namespace
}  // namespace zeph
