#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edit/design/design_object.h"
#include "edit/rules/dialog_ranges.h"
#include "model/scene.h"

namespace zeph {

// The values the properties panel shows and edits, each a whole number as the level file
// stores it.
enum class Property {
    X,  // every object; the start point's launch position
    Y,
    ChargeValue,     // charge
    RegionStrength,  // region
    RegionRadius,
    GoalRadius,  // goal
    LaunchVx,    // start point: launch velocity, px/s
    LaunchVy,
    ParticleCharge,
    DragPercent,  // the drag as a percentage (the scene holds a fraction)
    Thrust,       // start point, read-only: see THRUST_SHOWN
};

// Every property, in the panel's order.
inline constexpr Property ALL_PROPERTIES[] = {
    Property::X,
    Property::Y,
    Property::ChargeValue,
    Property::RegionStrength,
    Property::RegionRadius,
    Property::GoalRadius,
    Property::LaunchVx,
    Property::LaunchVy,
    Property::ParticleCharge,
    Property::DragPercent,
    Property::Thrust,
};

// The thrust strength the panel shows. A level file does not store it (opening a file keeps
// the strengths the program has), so the designer shows it and never edits it.
inline constexpr double THRUST_SHOWN = 12;

bool HasProperty(ObjectKind kind, Property property);
inline bool IsReadOnly(Property property) { return property == Property::Thrust; }

// The properties any object of the selection has, in the panel's order.
std::vector<Property> PropertiesOf(const Selection& selection);

// The value as stored (a stored value outside the accepted range is returned as it is);
// nullopt when the object does not have the property or is not used.
std::optional<double> ValueOf(const Scene& scene, ObjectRef ref, Property property);

// The value when every used selected object that has the property holds the same value;
// nullopt when they differ or none has it.
std::optional<double> SharedValue(const Scene& scene, const Selection& selection,
                                  Property property);

// The accepted range of an editable property: the object dialogs' ranges, and for X and Y the
// field (0..FIELD_WIDTH-1, 0..FIELD_HEIGHT-1).
InputRange RangeOf(Property property);

// A value entered for the property: the accepted whole number, or the message to show (the
// object dialogs' texts, DIALOG_NUMBER_TEXT_CONTEXT): not a number, or outside RangeOf. A number
// with a fraction is refused as not a number. Read-only properties accept nothing.
struct ValueCheck {
    std::optional<double> value;
    std::string message;  // empty when value is set
};
ValueCheck CheckValue(Property property, std::string_view text);
ValueCheck CheckValue(Property property, double value);

// Writes value into that one field of every used selected object that has the property, and
// only there (other fields keep what they hold, in range or not). Then what follows from that
// field: a charge's radius from its value (ChargeRadius), a region's colour from its strength
// (RegionColor), the regions' order after a radius change (SortRegions), MoveToStart after the
// start point's x or y. A charge or region strength of 0 frees the slot. Returns the selection
// with its region refs following the re-sort and freed slots left out. The value is taken as
// given (check it first); read-only properties write nothing.
Selection SetProperty(Scene& scene, const Selection& selection, Property property, double value);

}  // namespace zeph
