#include "edit/json/import_check.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "edit/json/json.h"
#include "edit/rules/dialog_ranges.h"
#include "model/scene_file.h"

namespace zeph {

namespace {

// How the file holds a member's value.
enum class Stored {
    Whole,    // truncated toward zero
    Percent,  // the drag: x 100, then truncated
    Slot,     // whole; exactly 0 marks the slot free
};

// The field's extent along a member that is a position in it.
enum class Axis { None, X, Y };

// The inclusive range a dialog accepts for a member, the member's value times `scale` (the start
// point dialog shows the drag in percent).
struct Range {
    double minimum;
    double maximum;
    double scale;
    const char* dialog;
};

constexpr Range Dialog(InputRange range, const char* dialog, double scale = 1) {
    return {range.minimum, range.maximum, scale, dialog};
}

constexpr Range START_VELOCITY = Dialog(LAUNCH_VELOCITY_RANGE, "start point");
constexpr Range START_CHARGE = Dialog(PARTICLE_CHARGE_RANGE, "start point");
constexpr Range START_DRAG = Dialog(DRAG_PERCENT_RANGE, "start point", 100);
constexpr Range GOAL_RADIUS = Dialog(GOAL_RADIUS_RANGE, "goal");
constexpr Range CHARGE = Dialog(CHARGE_RANGE, "charge");
constexpr Range REGION_STRENGTH = Dialog(REGION_STRENGTH_RANGE, "region");
constexpr Range REGION_RADIUS = Dialog(REGION_RADIUS_RANGE, "region");

std::optional<Range> WhenUsed(bool used, const Range& range) {
    return used ? std::optional<Range>(range) : std::nullopt;
}

struct Member {
    std::string name;
    double value;
    Stored stored;
    Axis axis = Axis::None;           // a position that must lie in the field
    bool radius = false;              // a radius that must be positive
    std::optional<Range> range = {};  // what its dialog accepts
    bool derived = false;             // set by the editor's rule, not given
};

// The members of the JSON document that become file numbers, in the order the document has them.
// What a slot's members must satisfy holds for a used slot only.
std::vector<Member> Members(const Scene& scene, const ImportRules& rules) {
    const Particle& p = scene.particle;
    std::vector<Member> members = {
        {"particle.start_x", p.launch.start_x, Stored::Whole, Axis::X},
        {"particle.start_y", p.launch.start_y, Stored::Whole, Axis::Y},
        {"particle.start_vx", p.launch.start_vx, Stored::Whole, Axis::None, false, START_VELOCITY},
        {"particle.start_vy", p.launch.start_vy, Stored::Whole, Axis::None, false, START_VELOCITY},
        {"particle.thrust_x", p.thrust_x, Stored::Whole},
        {"particle.thrust_y", p.thrust_y, Stored::Whole},
        {"particle.radius", p.radius, Stored::Whole},
        {"particle.charge", p.launch.charge, Stored::Whole, Axis::None, false, START_CHARGE},
        {"particle.drag", p.launch.drag, Stored::Percent, Axis::None, false, START_DRAG},
        {"goal.x", scene.goal.x, Stored::Whole, Axis::X},
        {"goal.y", scene.goal.y, Stored::Whole, Axis::Y},
        {"goal.radius", scene.goal.radius, Stored::Whole, Axis::None, true, GOAL_RADIUS},
    };
    for (std::size_t i = 0; i < scene.charges.size(); ++i) {
        const PointCharge& c = scene.charges[i];
        const std::string at = "charges[" + std::to_string(i) + "].";
        const bool used = !IsFree(c);
        members.push_back({at + "x", c.x, Stored::Whole});
        members.push_back({at + "y", c.y, Stored::Whole});
        members.push_back(
            {at + "charge", c.charge, Stored::Slot, Axis::None, false, WhenUsed(used, CHARGE)});
        members.push_back({at + "radius", c.radius, Stored::Whole, Axis::None, false, std::nullopt,
                           rules.derived_charge_radius[i]});
    }
    for (std::size_t i = 0; i < scene.regions.size(); ++i) {
        const MagneticRegion& r = scene.regions[i];
        const std::string at = "regions[" + std::to_string(i) + "].";
        const bool used = !IsFree(r);
        members.push_back({at + "x", r.x, Stored::Whole});
        members.push_back({at + "y", r.y, Stored::Whole});
        members.push_back({at + "strength", r.strength, Stored::Slot, Axis::None, false,
                           WhenUsed(used, REGION_STRENGTH)});
        members.push_back({at + "radius", r.radius, Stored::Whole, Axis::None, used,
                           WhenUsed(used, REGION_RADIUS)});
    }
    return members;
}

std::string Shown(double value) { return FormatJsonNumber(value).value_or("?"); }

// A bound as the dialogs show it in their messages: up to 15 significant digits, no exponent for
// the bounds they have.
std::string Bound(double value) {
    std::array<char, 64> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::general, 15);
    return std::string(buffer.data(), r.ptr);
}

bool FitsInt32(double whole) {
    return whole >= std::numeric_limits<std::int32_t>::min() &&
           whole <= std::numeric_limits<std::int32_t>::max();
}

// The double that the decimal `percent` / 100 reads as: what a drag of that many percent is
// written as by hand (0.29), which is not always the double the program holds (29 x 0.01).
double DecimalPercent(long long percent) {
    std::string digits = std::to_string(percent < 0 ? -percent : percent);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, ".");
    if (percent < 0) digits.insert(0, "-");
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::optional<std::string> Refusal(const Member& m, double stored, bool allow_any) {
    const bool percent = m.stored == Stored::Percent;
    if (!FitsInt32(std::trunc(percent ? m.value * 100 : m.value))) {
        return m.name + " " + Shown(m.value) + " does not fit the level file, which holds " +
               (percent ? "it x 100" : "it") + " as a whole number from -2147483648 to " +
               "2147483647";
    }
    if (m.stored == Stored::Slot && m.value != 0 && stored == 0) {
        return m.name + " " + Shown(m.value) + " would be stored as 0, which frees the slot";
    }
    if (allow_any) return std::nullopt;
    if (m.axis != Axis::None) {
        const bool x = m.axis == Axis::X;
        const double end = x ? FIELD_WIDTH : FIELD_HEIGHT;
        if (stored < 0 || stored >= end) {
            return m.name + " " + Shown(m.value) + " is outside the field (" + (x ? "x" : "y") +
                   " from 0 to " + Shown(end - 1) + ")";
        }
    }
    if (m.radius && stored <= 0) {
        if (m.value <= 0) return m.name + " " + Shown(m.value) + " must be positive";
        return m.name + " " + Shown(m.value) + " would be stored as " + Shown(stored) +
               ", which is not positive";
    }
    return std::nullopt;
}

std::optional<std::string> RangeWarning(const Member& m) {
    if (!m.range) return std::nullopt;
    const Range& r = *m.range;
    const double shown = m.value * r.scale;
    if (shown >= r.minimum && shown <= r.maximum) return std::nullopt;
    return m.name + " " + Shown(m.value) + " is outside " + Bound(r.minimum / r.scale) + " to " +
           Bound(r.maximum / r.scale) + ", the range of the " + r.dialog + " dialog";
}

}  // namespace

ImportCheck CheckImport(const Scene& scene, const ImportRules& rules) {
    // What a save and a later open make of the scene, by the file's own writer and reader.
    const OpenResult reopened = ReadContents(WriteContents(scene, {}));
    ImportCheck check;
    if (!reopened.level) {
        check.refusal = "the level cannot be written";
        return check;
    }
    const std::vector<Member> given = Members(scene, rules);
    const std::vector<Member> stored = Members(reopened.level->scene, rules);
    for (std::size_t i = 0; i < given.size(); ++i) {
        const Member& m = given[i];
        if (auto refusal = Refusal(m, stored[i].value, rules.allow_any)) {
            check.refusal = std::move(refusal);
            check.warnings.clear();
            return check;
        }
        double kept = stored[i].value;
        bool changed = kept != m.value;
        if (m.stored == Stored::Percent) {
            // A drag given as a whole percent is kept, in whichever of its two forms it comes.
            kept = DecimalPercent(std::llround(kept * 100));
            changed = changed && kept != m.value;
        }
        if (changed && !m.derived) {
            check.warnings.push_back(m.name + " " + Shown(m.value) + " is stored as " +
                                     Shown(kept));
        }
        if (rules.allow_any) continue;
        if (auto warning = RangeWarning(m)) check.warnings.push_back(std::move(*warning));
    }
    return check;
}

}  // namespace zeph
