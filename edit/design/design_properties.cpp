/*
 * Reads, checks and writes single numeric properties of the selected objects. A rule table says
 * which kinds have a property and what range it accepts, while FieldOf maps a ref and property to
 * the double in the scene. Entered text passes through CheckValue, and SetProperty then writes the
 * accepted value without checking its range again. After the write, SetProperty brings dependent
 * data into line: radius, colour, particle position and region order.
 */
#include "edit/design/design_properties.h"

#include <cmath>

#include "edit/design/design_edits.h"
#include "edit/dialog_number.h"
#include "edit/rules/charge_radius.h"
#include "model/overlap_pixels.h"

namespace zeph {

namespace {

// One row per property: the flags tell which object kinds have it, and range limits what
// CheckValue accepts. A new property needs a row here, an entry in ALL_PROPERTIES and, if it is
// stored, a case in FieldOf.
struct PropertyRule {
    Property property;
    bool charge, region, start, goal;
    InputRange range;
};

constexpr InputRange FIELD_X_RANGE = {0, FIELD_WIDTH - 1};
constexpr InputRange FIELD_Y_RANGE = {0, FIELD_HEIGHT - 1};

constexpr PropertyRule RULES[] = {
    {Property::X, true, true, true, true, FIELD_X_RANGE},
    {Property::Y, true, true, true, true, FIELD_Y_RANGE},
    {Property::ChargeValue, true, false, false, false, CHARGE_RANGE},
    {Property::RegionStrength, false, true, false, false, REGION_STRENGTH_RANGE},
    {Property::RegionRadius, false, true, false, false, REGION_RADIUS_RANGE},
    {Property::GoalRadius, false, false, false, true, GOAL_RADIUS_RANGE},
    {Property::LaunchVx, false, false, true, false, LAUNCH_VELOCITY_RANGE},
    {Property::LaunchVy, false, false, true, false, LAUNCH_VELOCITY_RANGE},
    {Property::ParticleCharge, false, false, true, false, PARTICLE_CHARGE_RANGE},
    {Property::DragPercent, false, false, true, false, DRAG_PERCENT_RANGE},
    {Property::Thrust, false, false, true, false, THRUST_RANGE},
};

const PropertyRule& RuleOf(Property property) {
    for (const PropertyRule& rule : RULES) {
        if (rule.property == property) return rule;
    }
    // Reached only for a property without a row, which then gets the rule of X.
    return RULES[0];
}

// The field a property reads and writes, or nullptr: a double* or const double*.
template <class SceneT>
auto* FieldOf(SceneT& scene, ObjectRef ref, Property property) {
    using Field = decltype(&scene.goal.x);
    // Uses ref.index unchecked, so callers test IsUsed first. All returns must deduce one pointer
    // type, const or not as the scene is, hence Field{nullptr} instead of a bare nullptr.
    switch (ref.kind) {
        case ObjectKind::Charge: {
            auto& c = scene.charges[ref.index];
            if (property == Property::X) return &c.x;
            if (property == Property::Y) return &c.y;
            if (property == Property::ChargeValue) return &c.charge;
            return Field{nullptr};
        }
        case ObjectKind::Region: {
            auto& r = scene.regions[ref.index];
            if (property == Property::X) return &r.x;
            if (property == Property::Y) return &r.y;
            if (property == Property::RegionStrength) return &r.strength;
            if (property == Property::RegionRadius) return &r.radius;
            return Field{nullptr};
        }
        case ObjectKind::Start: {
            auto& l = scene.particle.launch;
            if (property == Property::X) return &l.start_x;
            if (property == Property::Y) return &l.start_y;
            if (property == Property::LaunchVx) return &l.start_vx;
            if (property == Property::LaunchVy) return &l.start_vy;
            if (property == Property::ParticleCharge) return &l.charge;
            // Points at the stored fraction; ValueOf and SetProperty convert to and from percent.
            if (property == Property::DragPercent) return &l.drag;
            // Thrust ends here as well: it has a rule for the start point but no field.
            return Field{nullptr};
        }
        case ObjectKind::Goal: {
            auto& g = scene.goal;
            if (property == Property::X) return &g.x;
            if (property == Property::Y) return &g.y;
            if (property == Property::GoalRadius) return &g.radius;
            return Field{nullptr};
        }
    }
    return Field{nullptr};
}

}  // namespace

bool HasProperty(ObjectKind kind, Property property) {
    const PropertyRule& rule = RuleOf(property);
    switch (kind) {
        case ObjectKind::Charge:
            return rule.charge;
        case ObjectKind::Region:
            return rule.region;
        case ObjectKind::Start:
            return rule.start;
        case ObjectKind::Goal:
            return rule.goal;
    }
    return false;
}

// Looks only at the kinds in the selection, not at whether the refs are used. Looping over the
// properties outside gives the panel's order, and the break lists each one once.
std::vector<Property> PropertiesOf(const Selection& selection) {
    std::vector<Property> properties;
    for (const Property property : ALL_PROPERTIES) {
        for (const ObjectRef ref : selection) {
            if (HasProperty(ref.kind, property)) {
                properties.push_back(property);
                break;
            }
        }
    }
    return properties;
}

std::optional<double> ValueOf(const Scene& scene, ObjectRef ref, Property property) {
    if (!IsUsed(scene, ref) || !HasProperty(ref.kind, property)) return std::nullopt;
    // Must come before the field lookup, which yields nullptr for Thrust.
    if (property == Property::Thrust) return THRUST_SHOWN;
    const double* field = FieldOf(scene, ref, property);
    if (field == nullptr) return std::nullopt;
    // A stored drag of 0.25 is returned as 25.
    if (property == Property::DragPercent) return *field * 100;
    return *field;
}

std::optional<double> SharedValue(const Scene& scene, const Selection& selection,
                                  Property property) {
    std::optional<double> shared;
    for (const ObjectRef ref : selection) {
        const std::optional<double> value = ValueOf(scene, ref, property);
        // Objects without the property do not spoil the match: two charges of 5 and a region still
        // share a ChargeValue of 5.
        if (!value) continue;
        if (shared && *shared != *value) return std::nullopt;
        shared = value;
    }
    return shared;
}

InputRange RangeOf(Property property) { return RuleOf(property).range; }

// Parses the text, then hands the number to the other overload, so the read-only and whole-number
// rules hold for typed input too.
ValueCheck CheckValue(Property property, std::string_view text) {
    const InputRange range = RangeOf(property);
    InputCheck check = CheckDialogInput(text, range.minimum, range.maximum);
    if (!check.value) return {std::nullopt, std::move(check.message)};
    return CheckValue(property, *check.value);
}

ValueCheck CheckValue(Property property, double value) {
    // Infinity equals its own truncation, so it needs the isfinite test to get this message. A
    // value of 3.5 truncates to 3 and is refused.
    if (IsReadOnly(property) || !std::isfinite(value) || std::trunc(value) != value) {
        return {std::nullopt, NOT_A_NUMBER_MESSAGE};
    }
    const InputRange range = RangeOf(property);
    // Both ends of the range are accepted.
    if (value < range.minimum || value > range.maximum) {
        return {std::nullopt, RangeMessage(range.minimum, range.maximum)};
    }
    return {value, {}};
}

// Works in two stages: the loop writes fields under the old slot numbers, then the selection is
// cleaned and, if needed, renumbered.
Selection SetProperty(Scene& scene, const Selection& selection, Property property, double value) {
    if (IsReadOnly(property)) return selection;
    bool radius_changed = false;
    for (const ObjectRef ref : selection) {
        if (!IsUsed(scene, ref)) continue;
        double* field = FieldOf(scene, ref, property);
        // A selection may mix kinds; objects lacking the property are passed over.
        if (field == nullptr) continue;
        *field = property == Property::DragPercent ? value * 0.01 : value;
        if (ref.kind == ObjectKind::Charge && property == Property::ChargeValue) {
            PointCharge& c = scene.charges[ref.index];
            // The new value is already written, so a charge of 0 shows up here as a free slot and
            // gets no radius.
            if (IsFree(c)) {
                FreeSlot(c);
            } else {
                c.radius = ChargeRadius(c.charge);
            }
        }
        if (ref.kind == ObjectKind::Region && property == Property::RegionStrength) {
            MagneticRegion& r = scene.regions[ref.index];
            if (IsFree(r)) {
                FreeSlot(r);
            } else {
                r.color = RegionColor(r.strength);
            }
        }
        if (ref.kind == ObjectKind::Region && property == Property::RegionRadius) {
            // Only noted here: sorting inside the loop would renumber regions while later refs
            // still use the old slots.
            radius_changed = true;
        }
        if (ref.kind == ObjectKind::Start && (property == Property::X || property == Property::Y)) {
            MoveToStart(scene.particle);
        }
    }
    // Runs before the sort, because the selection's refs match the slots only until then.
    Selection result = UsedPart(scene, selection);
    if (radius_changed) result = SortRegions(scene, result);
    return result;
}

}  // namespace zeph
