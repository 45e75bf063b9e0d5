// Where the particle would coast: the run's own ticks with every arrow released, as zeph-cli's
// trace prints them, kept up to date one tick at a time.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "course/run_command.h"
#include "model/key_script.h"
#include "model/scene_file.h"
#include "model/world.h"
#include "play/coast_preview.h"
#include "render/surface.h"
#include "sim/playback.h"
#include "sim/run_recorder.h"
#include "sim/thrust.h"
#include "sim/tick.h"

namespace zeph {
namespace {

std::string LevelPath(const std::string& stem) { return std::string(ZEPH_LEVELS_DIR) + "/" + stem; }

std::unique_ptr<World> OpenCourseLevel(const std::string& stem) {
    const OpenResult opened = ReadLevelFile(LevelPath(stem));
    if (!opened.level) return nullptr;
    auto world = MakeWorld();
    ApplyLoadedLevel(*world, *opened.level);
    return world;
}

// The level's par solution.
std::vector<KeyEvent> ParKeys(const std::string& stem) {
    std::ifstream in(LevelPath(stem) + ".keys", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto script = ReadKeyScript(text.str(), error);
    if (!script) ADD_FAILURE() << stem << ".keys: " << error;
    return script ? script->events : std::vector<KeyEvent>{};
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

double ParseNumber(std::string_view text) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(r.ec, std::errc{}) << text;
    return v;
}

// The positions of a trace (tick, x, y per row), as zeph-cli trace --every 1 prints them.
struct TracedTick {
    long long tick;
    double x;
    double y;
};

std::vector<TracedTick> Trace(const std::string& stem, const std::vector<KeyEvent>& keys,
                              long long max_ticks) {
    auto world = OpenCourseLevel(stem);
    RunOptions options;
    options.keys = keys;
    options.max_ticks = max_ticks;
    std::ostringstream csv;
    TraceRun(*world, options, 1, csv);
    std::vector<TracedTick> rows;
    std::istringstream lines(csv.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "tick,t,x,y,vx,vy,ax,ay");
    while (std::getline(lines, line)) {
        std::vector<std::string_view> fields;
        std::string_view rest = line;
        for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
            fields.push_back(rest.substr(0, comma));
            rest.remove_prefix(comma + 1);
        }
        fields.push_back(rest);
        EXPECT_EQ(fields.size(), 8u) << line;
        if (fields.size() != 8) break;
        rows.push_back({static_cast<long long>(ParseNumber(fields[0])), ParseNumber(fields[2]),
                        ParseNumber(fields[3])});
    }
    return rows;
}

// The coast computed on the window's run at the moment after tick `tick` (0: right after F5).
class CoastAtTick final : public RunObserver {
  public:
    explicit CoastAtTick(long long tick) : tick_(tick) {}
    void TickAdvanced(const World& world, long long tick) override {
        if (tick != tick_) return;
        held = world.run.held;
        preview.Follow(world.scene, world.run);
    }
    CoastPreview preview;
    Arrows held;

  private:
    long long tick_;
};

struct TraceCase {
    const char* stem;
    long long tick;  // the coast after this tick of the par run; -1: before the run
    bool held;       // arrows are held at that tick (the coast releases them)
    CoastEnd end;
};

void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.stem << " at tick " << c.tick; }

class CoastAgainstTraceTest : public testing::TestWithParam<TraceCase> {};

// The trace of the par solution cut after tick t: its events up to tick t, then every arrow
// released before tick t + 1. Its ticks t + 1 to t + 40 are the coast from tick t, bit for bit,
// ending where the trace ends.
TEST_P(CoastAgainstTraceTest, IsTheTraceOfTheRunWithEveryArrowReleased) {
    const TraceCase& c = GetParam();
    auto world = OpenCourseLevel(c.stem);
    ASSERT_NE(world, nullptr) << LevelPath(c.stem);
    const std::vector<KeyEvent> par = ParKeys(c.stem);

    CoastPreview preview;
    Arrows held;
    std::vector<KeyEvent> released;
    if (c.tick < 0) {
        preview.Follow(world->scene, world->run);
    } else {
        RunOptions options;
        options.keys = par;
        options.max_ticks = c.tick;
        CoastAtTick at(c.tick);
        NullSurface screen;
        std::ostringstream messages;
        PlayRun(*world, screen, options, messages, &at);
        ASSERT_EQ(messages.str(), "no outcome after " + std::to_string(c.tick) + " ticks\n")
            << "the par run ends before the tick";
        preview = at.preview;
        held = at.held;
        for (const KeyEvent& e : par) {
            if (e.tick <= c.tick) released.push_back(e);
        }
        for (const Arrow a : ALL_ARROWS) released.push_back({c.tick + 1, a, false});
    }
    EXPECT_EQ(!held.empty(), c.held);

    const long long from = c.tick < 0 ? 0 : c.tick;
    const std::vector<TracedTick> trace = Trace(c.stem, released, from + COAST_TICKS);
    ASSERT_GT(trace.size(), static_cast<std::size_t>(from + 1));
    const std::vector<TrackPoint>& points = preview.points();
    ASSERT_EQ(points.size(), trace.size() - static_cast<std::size_t>(from) - 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TracedTick& row = trace[static_cast<std::size_t>(from) + 1 + i];
        EXPECT_EQ(row.tick, from + 1 + static_cast<long long>(i));
        EXPECT_TRUE(SameBits(points[i].x, row.x) && SameBits(points[i].y, row.y))
            << "tick " << row.tick << ": coast " << points[i].x << ", " << points[i].y << " trace "
            << row.x << ", " << row.y;
    }
    // A coast of fewer than 40 ticks ends the run, and then so does the trace.
    EXPECT_EQ(preview.end(), c.end);
    EXPECT_EQ(c.end == CoastEnd::Going, points.size() == COAST_TICKS);
}

// Three levels with charges and regions, each at ticks with and without arrows held; 06 and 19
// reach their goal within the coast of their last ticks.
INSTANTIATE_TEST_SUITE_P(CourseLevels, CoastAgainstTraceTest,
                         testing::Values(TraceCase{"06-both-fields", -1, false, CoastEnd::Going},
                                         TraceCase{"06-both-fields", 0, false, CoastEnd::Going},
                                         TraceCase{"06-both-fields", 30, true, CoastEnd::Going},
                                         TraceCase{"06-both-fields", 100, true, CoastEnd::Goal},
                                         TraceCase{"16-field-maze", -1, false, CoastEnd::Going},
                                         TraceCase{"16-field-maze", 20, true, CoastEnd::Going},
                                         TraceCase{"16-field-maze", 48, true, CoastEnd::Going},
                                         TraceCase{"16-field-maze", 49, true, CoastEnd::Going},
                                         TraceCase{"16-field-maze", 150, true, CoastEnd::Going},
                                         TraceCase{"19-crosswind", -1, false, CoastEnd::Going},
                                         TraceCase{"19-crosswind", 5, false, CoastEnd::Going},
                                         TraceCase{"19-crosswind", 45, true, CoastEnd::Going},
                                         TraceCase{"19-crosswind", 80, false, CoastEnd::Going},
                                         TraceCase{"19-crosswind", 190, true, CoastEnd::Goal}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.stem).substr(0, 2) + "_at_";
                             return name + (info.param.tick < 0 ? "start"
                                                                : std::to_string(info.param.tick));
                         });

bool SamePoints(const std::vector<TrackPoint>& a, const std::vector<TrackPoint>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameBits(a[i].x, b[i].x) || !SameBits(a[i].y, b[i].y)) return false;
    }
    return true;
}

// Whether the arrows give the particle any thrust (left and right together give none).
bool Thrusts(Arrows held, Particle p) {
    UpdateThrust(held, p);
    return p.thrust_x != 0 || p.thrust_y != 0;
}

// A scene built here: the particle coasts into a negative charge after a push to the right.
Scene CrashingScene() {
    Scene s;
    s.particle.launch.start_x = 100;
    s.particle.launch.start_y = 375;
    s.particle.launch.start_vx = 100;
    s.charges[4] = {400, 376, -500, 10};
    s.regions[2] = {250, 600, 60, 90, 0};
    s.goal = {-5000, -5000, 0, 1};
    return s;
}

struct RunCase {
    const char* name;
    std::string stem;  // a course level with its par solution; empty: CrashingScene
    std::vector<KeyEvent> keys;
    CoastEnd last_end;  // the coast's end at the run's last tick
    bool coasts;        // the run has ticks without thrust
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class CoastFollowingRunTest : public testing::TestWithParam<RunCase> {};

// At every tick of a run the coast kept up to date is the coast computed afresh; it plays one tick
// where the run's last tick had no thrust and all of them where it had.
TEST_P(CoastFollowingRunTest, IsAtEveryTickTheCoastComputedAfresh) {
    const RunCase& c = GetParam();
    std::unique_ptr<World> world;
    std::vector<KeyEvent> keys = c.keys;
    if (c.stem.empty()) {
        world = MakeWorld();
        world->scene = CrashingScene();
    } else {
        world = OpenCourseLevel(c.stem);
        ASSERT_NE(world, nullptr);
        keys = ParKeys(c.stem);
    }
    CoastPreview kept;
    EXPECT_EQ(kept.Follow(world->scene, world->run), CoastUpdate::Recomputed);
    StartRun(world->scene, world->run);
    // F5 puts the particle where the coast before the run started from.
    EXPECT_EQ(kept.Follow(world->scene, world->run), CoastUpdate::Unchanged);

    const RunReplayer replayer(keys);
    int extended = 0;
    int recomputed = 0;
    bool ended = false;
    long long tick = 0;
    while (!ended && tick < 2000) {
        ++tick;
        replayer.ApplyBeforeTick(tick, world->run.held, world->scene.particle);
        // The key messages alone leave the coast as it is.
        EXPECT_EQ(kept.Follow(world->scene, world->run), CoastUpdate::Unchanged) << "tick " << tick;
        const bool thrust = Thrusts(world->run.held, world->scene.particle);
        ended = AdvanceTick(*world).ended();
        const CoastUpdate update = kept.Follow(world->scene, world->run);
        EXPECT_EQ(update, thrust ? CoastUpdate::Recomputed : CoastUpdate::Extended)
            << "tick " << tick;
        (update == CoastUpdate::Extended ? extended : recomputed) += 1;
        CoastPreview fresh;
        fresh.Follow(world->scene, world->run);
        EXPECT_TRUE(SamePoints(kept.points(), fresh.points())) << "tick " << tick;
        EXPECT_EQ(kept.end(), fresh.end()) << "tick " << tick;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(extended > 20, c.coasts);
    EXPECT_GT(recomputed, 2);
    // The run's last tick reached its end: no tick is left to coast.
    EXPECT_TRUE(kept.points().empty());
    EXPECT_EQ(kept.end(), c.last_end);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CoastFollowingRunTest,
    testing::Values(RunCase{"FieldMaze", "16-field-maze", {}, CoastEnd::Goal, false},
                    RunCase{"Crosswind", "19-crosswind", {}, CoastEnd::Goal, true},
                    RunCase{"IntoACharge",
                            "",
                            {{1, Arrow::Right, true}, {6, Arrow::Right, false}},
                            CoastEnd::Crash,
                            true}),
    [](const auto& info) { return std::string(info.param.name); });

// Outside a run the coast starts from the start point and stays until the scene or the launch
// changes; a run's end puts it back there.
TEST(CoastOutsideARun, StartsFromTheStartPointUntilTheSceneChanges) {
    auto world = MakeWorld();
    world->scene = CrashingScene();
    CoastPreview coast;
    EXPECT_EQ(coast.Follow(world->scene, world->run), CoastUpdate::Recomputed);
    const std::vector<TrackPoint> before = coast.points();
    ASSERT_EQ(before.size(), static_cast<std::size_t>(COAST_TICKS));
    const PlayedRun played = PlayFromStart(world->scene, {}, 1);
    EXPECT_TRUE(SameBits(before.front().x, played.particle.x));
    EXPECT_TRUE(SameBits(before.front().y, played.particle.y));
    // The live position stays where it is outside a run; the coast starts from the start point.
    world->scene.particle.x = 640;
    EXPECT_EQ(coast.Follow(world->scene, world->run), CoastUpdate::Unchanged);

    world->scene.charges[4].charge = -400;
    EXPECT_EQ(coast.Follow(world->scene, world->run), CoastUpdate::Recomputed);
    EXPECT_FALSE(SamePoints(coast.points(), before));
    world->scene.charges[4].charge = -500;
    EXPECT_EQ(coast.Follow(world->scene, world->run), CoastUpdate::Recomputed);
    EXPECT_TRUE(SamePoints(coast.points(), before));

    world->scene.particle.launch.start_vy = -0.0;  // bit for bit another launch
    EXPECT_EQ(coast.Follow(world->scene, world->run), CoastUpdate::Recomputed);
    world->scene.particle.launch.start_vy = 0;
    EXPECT_EQ(coast.Follow(world->scene, world->run), CoastUpdate::Recomputed);

    // A run of a few ticks, then its end: running off, the particle back on its start point.
    StartRun(world->scene, world->run);
    for (int i = 0; i < 5; ++i) AdvanceTick(*world);
    EXPECT_EQ(coast.Follow(world->scene, world->run), CoastUpdate::Recomputed);
    world->run.flags.running = false;
    MoveToStart(world->scene.particle);
    EXPECT_EQ(coast.Follow(world->scene, world->run), CoastUpdate::Recomputed);
    EXPECT_TRUE(SamePoints(coast.points(), before));
    EXPECT_EQ(coast.Follow(world->scene, world->run), CoastUpdate::Unchanged);
}

struct EndCase {
    const char* name;
    double x, y, vx, vy;
    PointCharge charge;
    GoalZone goal;
    CoastEnd end;
    bool game_over_too = false;  // the tick that reaches the goal crashes as well
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class CoastEndTest : public testing::TestWithParam<EndCase> {};

// How the coast ends, on the run's own ticks: the tick that ends it is its last point.
TEST_P(CoastEndTest, EndsWhereTheRunWouldEndAndHow) {
    const EndCase& c = GetParam();
    Scene scene;
    scene.particle.launch.start_x = c.x;
    scene.particle.launch.start_y = c.y;
    scene.particle.launch.start_vx = c.vx;
    scene.particle.launch.start_vy = c.vy;
    scene.charges[7] = c.charge;
    scene.goal = c.goal;
    RunState run;
    CoastPreview coast;
    coast.Follow(scene, run);
    EXPECT_EQ(coast.end(), c.end);

    const PlayedRun played = PlayFromStart(scene, {}, COAST_TICKS);
    ASSERT_EQ(coast.points().size(), static_cast<std::size_t>(played.ticks));
    EXPECT_TRUE(SameBits(coast.points().back().x, played.particle.x));
    EXPECT_TRUE(SameBits(coast.points().back().y, played.particle.y));
    EXPECT_EQ(played.last.goal_reached, c.end == CoastEnd::Goal);
    EXPECT_EQ(played.last.touched_charge, c.end == CoastEnd::Crash);
    EXPECT_EQ(played.last.crashed,
              c.end == CoastEnd::Crash || c.end == CoastEnd::LeftField || c.game_over_too);
    EXPECT_EQ(played.ticks < COAST_TICKS, c.end != CoastEnd::Going);
}

constexpr PointCharge NO_CHARGE{};
constexpr GoalZone NO_GOAL{-5000, -5000, 0, 1};

INSTANTIATE_TEST_SUITE_P(
    SmallScenes, CoastEndTest,
    testing::Values(
        EndCase{"Going", 100, 375, 50, 0, NO_CHARGE, NO_GOAL, CoastEnd::Going},
        EndCase{"IntoANegativeCharge",
                100,
                375,
                100,
                0,
                {200, 375, -1000, 20},
                NO_GOAL,
                CoastEnd::Crash},
        EndCase{
            "PastAPositiveCharge", 100, 375, 100, 0, {200, 375, 10, 20}, NO_GOAL, CoastEnd::Going},
        EndCase{"OffTheRightEdge", 950, 375, 100, 0, NO_CHARGE, NO_GOAL, CoastEnd::LeftField},
        EndCase{"OffTheTopEdge", 500, 20, 0, -100, NO_CHARGE, NO_GOAL, CoastEnd::LeftField},
        EndCase{"IntoTheGoal", 200, 375, 100, 0, NO_CHARGE, {300, 375, 0, 20}, CoastEnd::Goal},
        // 20 px a sub-step: the goal's sub-step at x = 1000 integrates once more, off the field.
        EndCase{"IntoTheGoalAndOffTheField",
                960,
                375,
                100000,
                0,
                NO_CHARGE,
                {1005, 375, 0, 8},
                CoastEnd::Goal,
                true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
