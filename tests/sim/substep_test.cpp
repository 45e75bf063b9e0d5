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
#include "tests/sim/random_scenes.h"
#include "tests/sim/substep_paths.h"

namespace zeph {
namespace {

using test::Differences;
using test::Identical;
using test::Same;
using test::SceneMaker;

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
    EXPECT_EQ(Lists(paths, SubstepPath::Avx512), __builtin_cpu_supports("avx512f") != 0);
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
