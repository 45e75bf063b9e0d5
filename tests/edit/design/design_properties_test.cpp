/*
 * Covers how the properties of the selected objects are read, checked and written. SharedValue
 * gives the one value the selected objects agree on, or nothing; CheckValue turns typed text or a
 * number into either a value or a message; SetProperty writes to the selected objects that have
 * the property. Writing can have side effects: a charge value sets the radius, a strength the
 * colour, and a region's radius its slot. For that reason SetProperty returns the selection as it
 * stands afterwards.
 */
#include "edit/design/design_properties.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "edit/dialog_number.h"
#include "tests/edit/design/design_test_support.h"

namespace zeph {
namespace {

using test::EmptyScene;
using test::PlaceCharge;
using test::PlaceRegion;

using test::Charge;
using test::Region;

// A scene may hold values the checks would refuse, and changing X must neither clamp the charge
// nor work out its radius again. The odd radius of 5 would reveal the latter. Typing the same
// 111000 is still refused, so showing a value and accepting it are separate matters.
TEST(PropertiesTest, StoredValueOutOfRangeIsShownAndKeptWhenAnotherFieldChanges) {
    Scene scene = EmptyScene();
    PlaceCharge(scene, 0, 100, 100, 111000);
    scene.charges[0].radius = 5;  // as stored, not as the value would give
    const Selection selection({Charge(0)});
    EXPECT_EQ(SharedValue(scene, selection, Property::ChargeValue), 111000);
    SetProperty(scene, selection, Property::X, 250);
    EXPECT_EQ(scene.charges[0].x, 250);
    EXPECT_EQ(scene.charges[0].charge, 111000);
    EXPECT_EQ(scene.charges[0].radius, 5);
    EXPECT_EQ(CheckValue(Property::ChargeValue, "111000").message,
              RangeMessage(CHARGE_RANGE.minimum, CHARGE_RANGE.maximum));
}

TEST(PropertiesTest, SeveralSelectedGetTheOneFieldChanged) {
    Scene scene = EmptyScene();
    PlaceCharge(scene, 0, 100, 100, 1000);
    PlaceCharge(scene, 1, 200, 150, -3000);
    PlaceCharge(scene, 2, 300, 100, 50);  // not selected
    PlaceRegion(scene, 0, 400, 400, 100, 50);
    const Selection selection({Charge(0), Charge(1), Region(0)});
    // The three x positions differ, so there is no shared value. The radius has one because
    // objects without that property are left out of the comparison, and region 0 alone decides.
    EXPECT_EQ(SharedValue(scene, selection, Property::X), std::nullopt);
    EXPECT_EQ(SharedValue(scene, selection, Property::RegionRadius), 50);

    // Only the two selected charges take the value. The region has no such property and keeps its
    // strength of 100, and each charge gets the radius that belongs to 500.
    SetProperty(scene, selection, Property::ChargeValue, 500);
    EXPECT_EQ(SharedValue(scene, selection, Property::ChargeValue), 500);
    EXPECT_EQ(scene.charges[1].radius, ChargeRadius(500));
    EXPECT_EQ(scene.charges[0].x, 100);
    EXPECT_EQ(scene.charges[1].x, 200);
    EXPECT_EQ(scene.charges[1].y, 150);
    EXPECT_EQ(scene.charges[2].charge, 50);
    EXPECT_EQ(scene.regions[0].strength, 100);

    // Y exists for charges and regions alike, so here all three selected objects change, and x is
    // left alone.
    SetProperty(scene, selection, Property::Y, 120);
    EXPECT_EQ(SharedValue(scene, selection, Property::Y), 120);
    EXPECT_EQ(scene.regions[0].y, 120);
    EXPECT_EQ(scene.charges[1].x, 200);
}

TEST(PropertiesTest, RegionStrengthSetsItsColourAndRadiusItsOrder) {
    Scene scene = EmptyScene();
    // Strengths 1 and 2 mark which region is which once they change slots.
    PlaceRegion(scene, 0, 100, 100, 1, 80);
    PlaceRegion(scene, 1, 200, 100, 2, 50);
    SetProperty(scene, Selection({Region(0)}), Property::RegionStrength, -700);
    EXPECT_EQ(scene.regions[0].color, RegionColor(-700));
    const Selection followed =
        SetProperty(scene, Selection({Region(1)}), Property::RegionRadius, 90);
    EXPECT_EQ(scene.regions[0].strength, 2);
    EXPECT_EQ(followed, Selection({Region(0)}));
}

// Drag is stored as a fraction and shown in percent, so 0.25 reads as 25. A property the start
// point lacks, such as the charge value, reads as no value.
TEST(PropertiesTest, StartPointValues) {
    Scene scene = EmptyScene();
    scene.particle.launch.drag = 0.25;
    scene.particle.thrust_x = 4;
    const Selection start({START_REF});
    EXPECT_EQ(SharedValue(scene, start, Property::DragPercent), 25);
    EXPECT_EQ(SharedValue(scene, start, Property::Thrust), THRUST_SHOWN);
    EXPECT_EQ(SharedValue(scene, start, Property::ChargeValue), std::nullopt);
    SetProperty(scene, start, Property::DragPercent, 40);
    // EXPECT_EQ compares doubles exactly, so the expected value is written as a multiplication by
    // 0.01 to get the same rounding.
    EXPECT_EQ(scene.particle.launch.drag, 40 * 0.01);
    SetProperty(scene, start, Property::X, 321);
    // Setting X has to move both the launch position and the particle, which would otherwise sit
    // away from its start; the thrust stays as it was.
    EXPECT_EQ(scene.particle.launch.start_x, 321);
    EXPECT_EQ(scene.particle.x, 321);
    EXPECT_EQ(scene.particle.thrust_x, 4);
}

// A case expects either a value with an empty message or no value with a message, never both.
struct CheckCase {
    Property property;
    std::string text;
    std::optional<double> value;
    std::string message;
};

// The limits themselves are accepted and the next whole number is refused, as with 999 and 1000
// for X. Text that is not a whole number, such as "1.5", gets the not-a-number message instead of
// the range. Thrust refuses even a plain "12", so it cannot be typed in.
TEST(CheckValueTest, RangesAndMessagesOfTheDialogs) {
    const std::string not_a_number = NOT_A_NUMBER_MESSAGE;
    const CheckCase cases[] = {
        {Property::X, "999", 999, ""},
        {Property::X, "1000", std::nullopt, RangeMessage(0, 999)},
        {Property::Y, "749", 749, ""},
        {Property::Y, "-1", std::nullopt, RangeMessage(0, 749)},
        {Property::ChargeValue, "-100000", -100000, ""},
        {Property::ChargeValue, "abc", std::nullopt, not_a_number},
        {Property::ChargeValue, "1.5", std::nullopt, not_a_number},
        {Property::RegionRadius, "2", std::nullopt, RangeMessage(3, 500)},
        {Property::GoalRadius, "100", 100, ""},
        {Property::LaunchVx, "101", std::nullopt, RangeMessage(-100, 100)},
        {Property::ParticleCharge, "-1000", -1000, ""},
        {Property::DragPercent, "100", 100, ""},
        {Property::Thrust, "12", std::nullopt, not_a_number},
    };
    for (const CheckCase& c : cases) {
        const ValueCheck check = CheckValue(c.property, c.text);
        EXPECT_EQ(check.value, c.value) << c.text;
        EXPECT_EQ(check.message, c.message) << c.text;
    }
    // The form that takes a number must answer like the one for text: 2.5 is refused for not being
    // whole, and 7.0 is accepted as 7.
    EXPECT_EQ(CheckValue(Property::X, 1000.0).message, RangeMessage(0, 999));
    EXPECT_EQ(CheckValue(Property::RegionStrength, -100001.0).message,
              RangeMessage(-100000, 100000));
    EXPECT_EQ(CheckValue(Property::GoalRadius, 2.5).message, not_a_number);
    EXPECT_EQ(CheckValue(Property::GoalRadius, 7.0).value, 7);
}

}  // namespace
}  // namespace zeph
