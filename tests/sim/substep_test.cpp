#include "sim/substep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/convert.h"
#include "model/world.h"
#include "sim/dynamics.h"
#include "sim/tick.h"
#include "tests/reference/substep_reference.h"
#include "tests/sim/substep_paths.h"

namespace zeph {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
const double NAN_PAYLOAD = std::bit_cast<double>(std::uint64_t{0x7ff8000000000123});
const double NEGATIVE_NAN = std::bit_cast<double>(std::uint64_t{0xfff8000000000456});

// Values that take the arithmetic to its edges: not a number, infinities, squares that overflow
// (1.5e154) or just do not (1e154), the largest finite value, denormals and both zeros.
const double EDGE_VALUES[] = {NAN_PAYLOAD,
                              NEGATIVE_NAN,
                              INF,
                              -INF,
                              1e308,
                              -1e308,
                              std::numeric_limits<double>::max(),
                              1.5e154,
                              -1e154,
                              std::numeric_limits<double>::denorm_min(),
                              -2.5e-310,
                              std::numeric_limits<double>::min(),
                              1e-160,
                              0.0,
                              -0.0};

// Random scenes from a fixed seed, drawn from the raw bits of the generator so that every
// standard library gives the same ones.
class SceneMaker {
  public:
    explicit SceneMaker(std::uint64_t seed) : bits_(seed) {}

    double Unit() { return static_cast<double>(bits_() >> 11) * 0x1p-53; }  // [0, 1)
    bool Chance(double p) { return Unit() < p; }
    int Below(int n) { return static_cast<int>(Unit() * n); }
    double Between(double low, double high) { return low + Unit() * (high - low); }
    double Edge() { return EDGE_VALUES[Below(static_cast<int>(std::size(EDGE_VALUES)))]; }
    // Mostly in [low, high), an edge value with probability wild.
    double Value(double low, double high, double wild) {
        return Chance(wild) ? Edge() : Between(low, high);
    }

    // wild: how often a field takes an edge value. A calm scene has no deliberate hit (no
    // charge on the particle, no goal around it) and keeps the particle well inside the field,
    // so that its runs last for ticks.
    Scene Make(double wild, bool calm = false) {
        Scene s;
        Particle& p = s.particle;
        p.x = calm ? Between(150, 850) : Value(0, 1000, wild);
        p.y = calm ? Between(150, 600) : Value(0, 750, wild);
        p.vx = Value(calm ? -100 : -300, calm ? 100 : 300, wild);
        p.vy = Value(calm ? -100 : -300, calm ? 100 : 300, wild);
        p.ax = Edge();  // stale: every sub-step overwrites it
        p.ay = Edge();
        p.thrust_x = Chance(0.5) ? 0.0 : Value(-12, 12, wild);
        p.thrust_y = Chance(0.5) ? 0.0 : Value(-12, 12, wild);
        const double charges[] = {0.0, -0.0, 10, -10, 1, Between(-30, 30)};
        p.launch.charge = Chance(wild) ? Edge() : charges[Below(6)];
        p.launch.drag = Chance(0.6) ? 0.0 : Value(0, 0.5, wild);

        const double densities[] = {0.0, 0.03, 0.1, 0.3, 0.7, 1.0};
        const double charge_density = densities[Below(6)];
        for (PointCharge& c : s.charges) {
            if (!Chance(charge_density)) {
                // Free, its other fields stale.
                c = {Value(-1e6, 1e6, 0.3), Value(-1e6, 1e6, 0.3), Chance(0.5) ? 0.0 : -0.0,
                     Value(0, 1e4, 0.3)};
                continue;
            }
            c.charge = Chance(wild) ? Edge() : (Chance(0.5) ? -1 : 1) * Between(1, 3000);
            c.radius = Chance(0.15) ? 0.0 : Value(0, 40, wild);
            if (!calm && Chance(0.1)) {
                // Close enough to be inside most radii.
                c.x = p.x + Between(-20, 20);
                c.y = p.y + Between(-20, 20);
            } else {
                c.x = Value(-100, 1100, wild);
                c.y = Value(-100, 850, wild);
            }
        }
        if (!calm && Chance(0.1)) {
            // A used charge right on the particle: r2 = 0.
            PointCharge& c = s.charges[static_cast<std::size_t>(Below(MAX_CHARGES))];
            c = {p.x, p.y, Chance(0.5) ? -500.0 : 500.0, Chance(0.5) ? 0.0 : 3.0};
        }

        const double region_density = densities[Below(6)];
        for (MagneticRegion& r : s.regions) {
            if (!Chance(region_density)) {
                r = {Value(-1e6, 1e6, 0.3), Value(-1e6, 1e6, 0.3), Chance(0.5) ? 0.0 : -0.0,
                     Value(0, 1e4, 0.3), 0};
                continue;
            }
            r.strength = Chance(wild) ? Edge() : (Chance(0.5) ? -1 : 1) * Between(1, 500);
            if (Chance(0.15)) {
                // Exactly on the circle: d2 = 3*3 + 4*4 = radius*radius, no term.
                r.x = p.x - 3;
                r.y = p.y - 4;
                r.radius = 5;
            } else {
                r.x = p.x + Value(-150, 150, wild);
                r.y = p.y + Value(-150, 150, wild);
                r.radius = Chance(0.1) ? 0.0 : Value(0, 200, wild);
            }
        }

        switch (calm ? 3 : Below(10)) {
            case 0:  // radius 0 right on the particle: reached
                s.goal = {p.x, p.y, 0, 0};
                break;
            case 1:  // exactly on the circle: reached
                s.goal = {p.x + 3, p.y - 4, 0, 5};
                break;
            case 2:
            case 3:
                s.goal = {Value(0, 1000, wild), Value(0, 750, wild), 0, Value(0, 30, wild)};
                break;
            default:
                s.goal = {-1000, -1000, 0, 1};
        }
        return s;
    }

  private:
    std::mt19937_64 bits_;
};

bool Identical(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Bit for bit, except that any not-a-number matches any other: which operand's payload an
// addition of two of them keeps is the compiler's choice of operand order, not the sub-step's.
bool Same(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return Identical(a, b);
}

std::string Hex(double v) {
    std::ostringstream out;
    out << std::hexfloat << v;
    return out.str();
}

// Every double of the particles and every flag that differ; empty when all agree.
std::string Differences(const Particle& want, const RunFlags& want_flags, const Particle& got,
                        const RunFlags& got_flags) {
    struct Field {
        const char* name;
        double want, got;
    };
    const Field fields[] = {
        {"x", want.x, got.x},
        {"y", want.y, got.y},
        {"vx", want.vx, got.vx},
        {"vy", want.vy, got.vy},
        {"ax", want.ax, got.ax},
        {"ay", want.ay, got.ay},
        {"thrust_x", want.thrust_x, got.thrust_x},
        {"thrust_y", want.thrust_y, got.thrust_y},
        {"radius", want.radius, got.radius},
        {"start_x", want.launch.start_x, got.launch.start_x},
        {"start_y", want.launch.start_y, got.launch.start_y},
        {"start_vx", want.launch.start_vx, got.launch.start_vx},
        {"start_vy", want.launch.start_vy, got.launch.start_vy},
        {"thrust_ax", want.launch.thrust_ax, got.launch.thrust_ax},
        {"thrust_ay", want.launch.thrust_ay, got.launch.thrust_ay},
        {"charge", want.launch.charge, got.launch.charge},
        {"drag", want.launch.drag, got.launch.drag},
    };
    std::ostringstream out;
    for (const Field& f : fields) {
        if (!Same(f.want, f.got))
            out << f.name << " " << Hex(f.got) << " not " << Hex(f.want) << "; ";
    }
    if (got_flags.crashed != want_flags.crashed) out << "crashed " << got_flags.crashed << "; ";
    if (got_flags.goal_reached != want_flags.goal_reached) {
        out << "goal_reached " << got_flags.goal_reached << "; ";
    }
    if (got_flags.running != want_flags.running) out << "running " << got_flags.running << "; ";
    if (got_flags.timer_active != want_flags.timer_active) {
        out << "timer_active " << got_flags.timer_active << "; ";
    }
    return out.str();
}

// The charges, regions and goal of a and b, bit for bit.
bool SameSlots(const Scene& a, const Scene& b) {
    for (std::size_t i = 0; i < a.charges.size(); ++i) {
        const PointCharge& c = a.charges[i];
        const PointCharge& d = b.charges[i];
        if (!Identical(c.x, d.x) || !Identical(c.y, d.y) || !Identical(c.charge, d.charge) ||
            !Identical(c.radius, d.radius)) {
            return false;
        }
    }
    for (std::size_t k = 0; k < a.regions.size(); ++k) {
        const MagneticRegion& r = a.regions[k];
        const MagneticRegion& t = b.regions[k];
        if (!Identical(r.x, t.x) || !Identical(r.y, t.y) || !Identical(r.strength, t.strength) ||
            !Identical(r.radius, t.radius) || r.color != t.color) {
            return false;
        }
    }
    return Identical(a.goal.x, b.goal.x) && Identical(a.goal.y, b.goal.y) &&
           Identical(a.goal.unused, b.goal.unused) && Identical(a.goal.radius, b.goal.radius);
}

int UsedCharges(const Scene& s) {
    return static_cast<int>(std::count_if(s.charges.begin(), s.charges.end(),
                                          [](const PointCharge& c) { return c.charge != 0.0; }));
}

class SubstepMatchesReference : public test::OnEverySubstepPath {};

// One ComputeAcceleration on scenes of every density and with edge values in every field,
// flags raised beforehand in some: the same acceleration and flags as the plain loop, and
// nothing else of the scene touched.
TEST_P(SubstepMatchesReference, OneSubstepOnRandomScenes) {
    SceneMaker maker(0x5eed0001);
    int crashes = 0, goals = 0, nans = 0, finite = 0;
    std::vector<bool> counts_seen(MAX_CHARGES + 1, false);
    for (int i = 0; i < 20000; ++i) {
        const double wild = i % 3 == 0 ? 0.0 : (i % 3 == 1 ? 0.03 : 0.25);
        const Scene start = maker.Make(wild);
        RunFlags start_flags;
        start_flags.crashed = maker.Chance(0.05);
        start_flags.goal_reached = maker.Chance(0.05);

        Scene want = start;
        RunFlags want_flags = start_flags;
        ComputeAccelerationReference(want, want_flags);
        Scene got = start;
        RunFlags got_flags = start_flags;
        ComputeAcceleration(got, got_flags);

        ASSERT_EQ(Differences(want.particle, want_flags, got.particle, got_flags), "")
            << "scene " << i;
        ASSERT_TRUE(SameSlots(got, start)) << "scene " << i;
        crashes += want_flags.crashed && !start_flags.crashed;
        goals += want_flags.goal_reached && !start_flags.goal_reached;
        nans += std::isnan(want.particle.ax);
        finite += std::isfinite(want.particle.ax) && std::isfinite(want.particle.ay);
        counts_seen[static_cast<std::size_t>(UsedCharges(start))] = true;
    }
    // The table reaches what it is meant to: crashes, goals, results that are not a number and
    // many more that are finite, and every count of used charges that ends a group of four early.
    EXPECT_GT(crashes, 500);
    EXPECT_GT(goals, 500);
    EXPECT_GT(nans, 500);
    EXPECT_GT(finite, 8000);
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, MAX_CHARGES})
        EXPECT_TRUE(counts_seen[static_cast<std::size_t>(n)]) << n;
}

// Tables built once and 250 sub-steps on them with the integration between, the thrust and
// the drag changed on the way (the tables do not hold them): every sub-step as the plain loop.
TEST_P(SubstepMatchesReference, SubstepsOnTablesBuiltOnce) {
    SceneMaker maker(0x5eed0002);
    for (int i = 0; i < 400; ++i) {
        Scene want = maker.Make(i % 4 == 0 ? 0.02 : 0.0, i % 2 == 0);
        Scene got = want;
        RunFlags want_flags;
        RunFlags got_flags;
        SubstepTables tables;
        BuildSubstepTables(got, tables);
        for (int step = 0; step < SUBSTEPS_PER_TICK; ++step) {
            if (step % 50 == 49) {
                want.particle.thrust_x = maker.Value(-12, 12, 0.02);
                want.particle.thrust_y = maker.Value(-12, 12, 0.02);
                want.particle.launch.drag = maker.Value(0, 0.2, 0.02);
                got.particle = want.particle;
            }
            ComputeAccelerationReference(want, want_flags);
            Integrate(want.particle);
            ComputeAcceleration(tables, got.particle, got_flags);
            Integrate(got.particle);
            ASSERT_EQ(Differences(want.particle, want_flags, got.particle, got_flags), "")
                << "scene " << i << ", sub-step " << step;
        }
    }
}

// A change of the scene between ticks, as an edit or a key between two ticks makes it.
void ChangeScene(SceneMaker& maker, Scene& s) {
    PointCharge& c = s.charges[static_cast<std::size_t>(maker.Below(MAX_CHARGES))];
    MagneticRegion& r = s.regions[static_cast<std::size_t>(maker.Below(MAX_REGIONS))];
    switch (maker.Below(7)) {
        case 0:
            FreeSlot(c);
            break;
        case 1:  // a new charge close by
            c = {s.particle.x + maker.Between(-60, 60), s.particle.y + maker.Between(-60, 60),
                 maker.Between(-3000, 3000), maker.Between(0, 10)};
            break;
        case 2:
            c.charge = -c.charge;
            break;
        case 3:
            s.particle.launch.charge = maker.Between(-20, 20);
            break;
        case 4:
            r = {s.particle.x, s.particle.y, maker.Between(-500, 500), maker.Between(10, 200), 0};
            break;
        case 5:
            FreeSlot(r);
            break;
        default:
            s.particle.thrust_x = maker.Between(-12, 12);
            s.goal = {s.particle.x + maker.Between(-30, 30), s.particle.y, 0, maker.Between(0, 5)};
    }
}

// Whole ticks of runs, the scene changed between some of them: the same particle, flags,
// clock, outcome and trail points as the ticks stepped with the plain loop.
TEST_P(SubstepMatchesReference, WholeTicksWithChangesBetween) {
    SceneMaker maker(0x5eed0003);
    auto want = MakeWorld();
    auto got = MakeWorld();
    int changed_ticks = 0;
    for (int i = 0; i < 120; ++i) {
        want->scene = maker.Make(i % 5 == 0 ? 0.02 : 0.0, i % 5 != 0);
        want->run.flags = RunFlags{false, false, true, true};
        want->run.clock = RunClock{};
        const TrailPoint start{TruncToInt32(want->scene.particle.x),
                               TruncToInt32(want->scene.particle.y)};
        want->trails.Reset(start);
        got->scene = want->scene;
        got->run.flags = want->run.flags;
        got->run.clock = want->run.clock;
        got->trails.Reset(start);
        for (int tick = 0; tick < 6; ++tick) {
            const TickOutcome w =
                AdvanceTickPhysicsReference(want->scene, want->run.flags, want->run.clock);
            const Particle& p = want->scene.particle;
            want->trails.PushRing({TruncToInt32(p.x), TruncToInt32(p.y)});
            want->trails.PushPath({TruncToInt32(p.x), TruncToInt32(p.y)});
            const TickOutcome g = AdvanceTick(*got);

            const std::string where =
                "scene " + std::to_string(i) + ", tick " + std::to_string(tick);
            ASSERT_EQ(Differences(p, want->run.flags, got->scene.particle, got->run.flags), "")
                << where;
            ASSERT_TRUE(Same(want->run.clock.elapsed, got->run.clock.elapsed)) << where;
            ASSERT_EQ(want->run.clock.whole_seconds, got->run.clock.whole_seconds) << where;
            ASSERT_EQ(want->run.clock.millis, got->run.clock.millis) << where;
            ASSERT_EQ(w.goal_reached, g.goal_reached) << where;
            ASSERT_EQ(w.crashed, g.crashed) << where;
            ASSERT_EQ(w.stopped_early, g.stopped_early) << where;
            ASSERT_EQ(w.refresh_due, g.refresh_due) << where;
            ASSERT_EQ(w.scene_redraw_due, g.scene_redraw_due) << where;
            ASSERT_EQ(w.touched_charge, g.touched_charge) << where;
            ASSERT_EQ(want->trails.path_count, got->trails.path_count) << where;
            ASSERT_EQ(want->trails.path[static_cast<std::size_t>(want->trails.path_count)],
                      got->trails.path[static_cast<std::size_t>(got->trails.path_count)])
                << where;
            ASSERT_EQ(want->trails.ring_head, got->trails.ring_head) << where;
            if (w.crashed || w.goal_reached) break;
            if (maker.Chance(0.5)) {
                ChangeScene(maker, want->scene);
                got->scene = want->scene;
                ++changed_ticks;
            }
        }
    }
    EXPECT_GT(changed_ticks, 50);
}

bool Lists(const std::vector<SubstepPath>& paths, SubstepPath path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST(SubstepPathChoice, ScalarEverywhereVectorPathsAsTheProcessorHasThem) {
    const std::vector<SubstepPath> paths = AvailableSubstepPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), SubstepPath::Scalar);
#if defined(__x86_64__)
    EXPECT_TRUE(Lists(paths, SubstepPath::Sse2));
    EXPECT_EQ(Lists(paths, SubstepPath::Avx2), __builtin_cpu_supports("avx2") != 0);
#else
    EXPECT_EQ(paths.size(), 1u);
#endif
    // Every test that selects a path selects the one before again afterwards.
    EXPECT_EQ(ActiveSubstepPath(), paths.back());
}

TEST(SubstepPathChoice, TablesAreBuiltForTheSelectedPath) {
    const SubstepPath saved = ActiveSubstepPath();
    Scene scene;
    for (const SubstepPath path : AvailableSubstepPaths()) {
        ASSERT_TRUE(SetSubstepPath(path));
        EXPECT_EQ(ActiveSubstepPath(), path);
        SubstepTables tables;
        BuildSubstepTables(scene, tables);
        EXPECT_EQ(tables.path, path) << SubstepPathName(path);
    }
    SetSubstepPath(saved);
}

TEST(SubstepPathChoice, RefusesAPathItDoesNotKnow) {
    const SubstepPath saved = ActiveSubstepPath();
    EXPECT_FALSE(SetSubstepPath(static_cast<SubstepPath>(9)));
    EXPECT_EQ(ActiveSubstepPath(), saved);
}

INSTANTIATE_TEST_SUITE_P(Paths, SubstepMatchesReference, test::EVERY_SUBSTEP_PATH,
                         test::SubstepPathTestName);

}  // namespace
}  // namespace zeph
