#include "cli/import_check.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "cli/json.h"
#include "model/scene_file.h"

namespace zeph {

namespace {

// How the file holds a member's value.
enum class Stored {
    Whole,    // truncated toward zero
    Percent,  // the drag: x 100, then truncated
    Slot,     // whole; exactly 0 marks the slot free
};

struct Member {
    std::string name;
    double value;
    Stored stored;
};

// The members of the JSON document that become file numbers, in the order the document has them.
std::vector<Member> Members(const Scene& scene) {
    const Particle& p = scene.particle;
    std::vector<Member> members = {
        {"particle.start_x", p.launch.start_x, Stored::Whole},
        {"particle.start_y", p.launch.start_y, Stored::Whole},
        {"particle.start_vx", p.launch.start_vx, Stored::Whole},
        {"particle.start_vy", p.launch.start_vy, Stored::Whole},
        {"particle.thrust_x", p.thrust_x, Stored::Whole},
        {"particle.thrust_y", p.thrust_y, Stored::Whole},
        {"particle.radius", p.radius, Stored::Whole},
        {"particle.charge", p.launch.charge, Stored::Whole},
        {"particle.drag", p.launch.drag, Stored::Percent},
        {"goal.x", scene.goal.x, Stored::Whole},
        {"goal.y", scene.goal.y, Stored::Whole},
        {"goal.radius", scene.goal.radius, Stored::Whole},
    };
    for (std::size_t i = 0; i < scene.charges.size(); ++i) {
        const PointCharge& c = scene.charges[i];
        const std::string at = "charges[" + std::to_string(i) + "].";
        members.push_back({at + "x", c.x, Stored::Whole});
        members.push_back({at + "y", c.y, Stored::Whole});
        members.push_back({at + "charge", c.charge, Stored::Slot});
        members.push_back({at + "radius", c.radius, Stored::Whole});
    }
    for (std::size_t i = 0; i < scene.regions.size(); ++i) {
        const MagneticRegion& r = scene.regions[i];
        const std::string at = "regions[" + std::to_string(i) + "].";
        members.push_back({at + "x", r.x, Stored::Whole});
        members.push_back({at + "y", r.y, Stored::Whole});
        members.push_back({at + "strength", r.strength, Stored::Slot});
        members.push_back({at + "radius", r.radius, Stored::Whole});
    }
    return members;
}

std::string Shown(double value) { return FormatJsonNumber(value).value_or("?"); }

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

std::optional<std::string> Refusal(const Member& m, double stored) {
    const bool percent = m.stored == Stored::Percent;
    if (!FitsInt32(std::trunc(percent ? m.value * 100 : m.value))) {
        return m.name + " " + Shown(m.value) + " does not fit the level file, which holds " +
               (percent ? "it x 100" : "it") + " as a whole number from -2147483648 to " +
               "2147483647";
    }
    if (m.stored == Stored::Slot && m.value != 0 && stored == 0) {
        return m.name + " " + Shown(m.value) + " would be stored as 0, which frees the slot";
    }
    return std::nullopt;
}

}  // namespace

ImportCheck CheckImport(const Scene& scene) {
    // What a save and a later open make of the scene, by the file's own writer and reader.
    const OpenResult reopened = ReadContents(WriteContents(scene, {}));
    ImportCheck check;
    if (!reopened.level) {
        check.refusal = "the level cannot be written";
        return check;
    }
    const std::vector<Member> given = Members(scene);
    const std::vector<Member> stored = Members(reopened.level->scene);
    for (std::size_t i = 0; i < given.size(); ++i) {
        const Member& m = given[i];
        if (auto refusal = Refusal(m, stored[i].value)) {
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
        if (changed) {
            check.warnings.push_back(m.name + " " + Shown(m.value) + " is stored as " +
                                     Shown(kept));
        }
    }
    return check;
}

}  // namespace zeph
