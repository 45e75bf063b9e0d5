/*
 * Checks which objects a pointer position or a rectangle picks out of a scene, and in which order.
 * ObjectsAt sorts its hits by distance to the centre, then by size, then by slot, and NextObjectAt
 * walks that same order and wraps round, so a change of sorting shows up in both. The rest covers
 * rectangle selection, the list of all objects, which charges need a marker to be visible, and
 * which regions overlap. Free slots must be left out throughout.
 */
#include "edit/design/hit_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/edit/design/design_test_support.h"

namespace zeph {
namespace {

using test::EmptyScene;
using test::PlaceCharge;
using test::PlaceRegion;

using test::Charge;
using test::Region;

struct HitCase {
    std::string name;
    // Adds the case's objects to an EmptyScene, whose start point is at (20, 700) and goal at
    // (960, 40), so those two stay clear of most cases.
    std::function<void(Scene&)> build;
    double x, y;
    std::vector<ObjectRef> expected;  // in Tab order
};

void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }

class ObjectsAtTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(ObjectsAtTest, FindsTheObjectsInTabOrder) {
    const HitCase& c = GetParam();
    Scene scene = EmptyScene();
    c.build(scene);
    EXPECT_EQ(ObjectsAt(scene, c.x, c.y), c.expected);
}

// A charge without size is hit up to 6 pixels away, rim included: (104, 103) is 5 away, (106, 101)
// about 6.08 and misses. The start marker reaches 10 pixels from its centre cut to whole pixels:
// 20.7 counts as 20, so 30 hits and 30.5 misses, though 30.7 would have reached it. The goal of
// radius 3 is hit 5 pixels away, so it has a minimum reach as well.
const HitCase HIT_CASES[] = {
    {"ChargeWithNoSizeNearItsCentre",
     [](Scene& s) { PlaceCharge(s, 0, 100, 100, 10); },
     104,
     103,
     {Charge(0)}},
    {"ChargeWithNoSizeSixPixelsAway",
     [](Scene& s) { PlaceCharge(s, 0, 100, 100, 10); },
     106,
     100,
     {Charge(0)}},
    {"ChargeWithNoSizeJustBeyondSix",
     [](Scene& s) { PlaceCharge(s, 0, 100, 100, 10); },
     106,
     101,
     {}},
    {"LargeChargeByItsShape",
     [](Scene& s) { PlaceCharge(s, 0, 100, 100, 100000); },
     120,
     100,
     {Charge(0)}},
    {"FreeSlotIsNotHit",
     [](Scene& s) {
         PlaceCharge(s, 0, 100, 100, 1000);
         FreeSlot(s.charges[0]);
     },
     100,
     100,
     {}},
    {"RegionFarFromItsCentre",
     [](Scene& s) { PlaceRegion(s, 0, 300, 300, 100, 50); },
     340,
     300,
     {Region(0)}},
    {"TinyChargeInsideRegionFirst",
     [](Scene& s) {
         // The pointer at 308 is 2 pixels from the charge and 8 from the region's centre, so the
         // charge comes first although the region has the lower slot.
         PlaceRegion(s, 0, 300, 300, 100, 50);
         PlaceCharge(s, 5, 310, 300, -100);
     },
     308,
     300,
     {Charge(5), Region(0)}},
    {"SameCentreSmallerRegionFirst",
     [](Scene& s) {
         // Equal distance, so size decides and the smaller region wins; otherwise the larger one
         // would hide it from a click.
         PlaceRegion(s, 0, 300, 300, 100, 80);
         PlaceRegion(s, 1, 300, 300, -100, 40);
     },
     300,
     300,
     {Region(1), Region(0)}},
    {"NearestCentreBeforeSmallerShape",
     [](Scene& s) {
         // The charge is smaller but 5 pixels away, while the region's centre is right under the
         // pointer: distance outranks size.
         PlaceRegion(s, 0, 300, 300, 100, 20);
         PlaceCharge(s, 0, 305, 300, 10);
     },
     300,
     300,
     {Region(0), Charge(0)}},
    {"EqualStandingBySlot",
     [](Scene& s) {
         // Same place and same size leave only the slot number to decide, which keeps the order
         // stable from one click to the next.
         PlaceCharge(s, 7, 500, 500, 10);
         PlaceCharge(s, 3, 500, 500, 10);
     },
     501,
     500,
     {Charge(3), Charge(7)}},
    {"StartByItsMarker", [](Scene& s) { s.particle.launch.start_x = 20.7; }, 29, 700, {START_REF}},
    {"StartOnItsMarkersRim",
     [](Scene& s) { s.particle.launch.start_x = 20.7; },
     30,
     700,
     {START_REF}},
    {"StartMarkerBuiltFromTruncatedCentre",
     [](Scene& s) { s.particle.launch.start_x = 20.7; },
     30.5,
     700,
     {}},
    {"GoalNearItsCentre", [](Scene& s) { s.goal.radius = 3; }, 965, 40, {GOAL_REF}},
    {"StartAndChargeOnIt",
     [](Scene& s) { PlaceCharge(s, 2, 24, 700, 10); },
     23,
     700,
     {Charge(2), START_REF}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ObjectsAtTest, ::testing::ValuesIn(HIT_CASES),
                         [](const auto& info) { return info.param.name; });

// Charge and regions are all 1 pixel from the pointer, so size gives the order: charge 4, region
// 1, region 0. With no current object, or one that is not under the pointer, such as the goal, the
// cycle starts at the first. An empty spot gives nothing.
TEST(NextObjectAtTest, CyclesThroughTheObjectsUnderThePointer) {
    Scene scene = EmptyScene();
    PlaceRegion(scene, 0, 300, 300, 100, 80);
    PlaceRegion(scene, 1, 300, 300, 100, 40);
    PlaceCharge(scene, 4, 302, 300, 10);
    EXPECT_EQ(NextObjectAt(scene, 301, 300, std::nullopt), Charge(4));
    EXPECT_EQ(NextObjectAt(scene, 301, 300, Charge(4)), Region(1));
    EXPECT_EQ(NextObjectAt(scene, 301, 300, Region(1)), Region(0));
    EXPECT_EQ(NextObjectAt(scene, 301, 300, Region(0)), Charge(4));
    EXPECT_EQ(NextObjectAt(scene, 301, 300, GOAL_REF), Charge(4));
    EXPECT_EQ(NextObjectAt(scene, 600, 600, Charge(4)), std::nullopt);
}

TEST(ObjectsInRectTest, TakesTheCentresInsideEitherWayRound) {
    Scene scene = EmptyScene();
    PlaceCharge(scene, 0, 100, 100, 1000);
    PlaceCharge(scene, 1, 200, 200, 1000);
    // A radius of 300 covers all the points used here, yet only the centre at (150, 120) counts.
    PlaceRegion(scene, 0, 150, 120, 100, 300);
    const std::vector<ObjectRef> expected = {Charge(0), Region(0)};
    // The corners are given from bottom right to top left, and charge 0 lies exactly on one of
    // them, so the edge belongs to the rectangle.
    EXPECT_EQ(ObjectsInRect(scene, 160, 130, 100, 100), expected);
    EXPECT_EQ(ObjectsInRect(scene, 100, 100, 160, 130), expected);
}

// Slots need not be filled without gaps: charge 9 and region 2 are found among free ones, and the
// start point and goal always close the list.
TEST(AllObjectsTest, UsedSlotsThenStartAndGoal) {
    Scene scene = EmptyScene();
    PlaceCharge(scene, 9, 100, 100, 10);
    PlaceRegion(scene, 2, 300, 300, 100, 40);
    const std::vector<ObjectRef> expected = {Charge(9), Region(2), START_REF, GOAL_REF};
    EXPECT_EQ(AllObjects(scene), expected);
}

struct MarkerCase {
    double charge;
    bool marker;
};

TEST(NeedsMarkerTest, ChargesDrawnBelowTwoPixelsOfRadius) {
    // The limit differs by sign: 479 still needs a marker and 480 does not, while for negative
    // charges the change lies between -719 and -720.
    const MarkerCase cases[] = {{10, true},    {-269, true},   {29, true},    {30, true},
                                {479, true},   {480, false},   {-720, false}, {-719, true},
                                {3000, false}, {100000, false}};
    for (const MarkerCase& c : cases) {
        Scene scene = EmptyScene();
        PlaceCharge(scene, 0, 100, 100, c.charge);
        EXPECT_EQ(NeedsMarker(scene.charges[0]), c.marker) << c.charge;
    }
    // Its radius is 0 as well, but with a charge of 0 the slot is free and there is nothing to
    // mark.
    PointCharge free_slot{100, 100, 0, 0};
    EXPECT_FALSE(NeedsMarker(free_slot));
}

// Two regions overlap when their centres are closer than the sum of their radii. For 0 and 1 that
// is 60 against 70, so both are listed; for 2 and 3 it is 80 against 80, so neither is. Region 4
// lies wholly within 0 and counts although the rims never meet. The free slot's centre is also
// inside region 0 but must not be reported.
TEST(OverlappingRegionsTest, OnlyRegionsSharingMoreThanARim) {
    Scene scene = EmptyScene();
    PlaceRegion(scene, 0, 300, 300, 100, 50);
    PlaceRegion(scene, 1, 360, 300, 100, 20);  // overlaps 0
    PlaceRegion(scene, 2, 600, 300, 100, 50);
    PlaceRegion(scene, 3, 680, 300, 100, 30);  // touches 2 on the rim only
    PlaceRegion(scene, 4, 300, 300, 100, 10);  // inside 0
    scene.regions[5] = {340, 300, 0, 0, 0};    // free
    const std::vector<int> expected = {0, 1, 4};
    EXPECT_EQ(OverlappingRegions(scene), expected);
}

}  // namespace
}  // namespace zeph
