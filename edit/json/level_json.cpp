/*
 * Converts between a scene and its JSON document. Writing appends everything to one string through
 * small writers that put the opening brace in their constructor and the closing one in their
 * destructor, so scopes decide where an object ends. Reading checks the top level before it
 * touches the scene, resets the parts a document describes, then reads particle, goal, charges and
 * regions in turn and stops at the first error. Both directions share the rules for free slots,
 * radii and colours, so a member the short form drops is one that reading can supply.
 */
#include "edit/json/level_json.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "edit/rules/charge_radius.h"
#include "model/convert.h"
#include "model/overlap_pixels.h"
#include "model/scene_file.h"

namespace zeph {

namespace {

// A non-finite value would come out as null, which ReadMembers refuses on import because it is not
// a number.
std::string Number(double v) {
    // Values read from a level file are always finite.
    return FormatJsonNumber(v).value_or("null");
}

bool SameInFile(double a, double b) { return TruncToInt32(a) == TruncToInt32(b); }

// Used by the writer to decide whether a colour can be dropped and by LevelFromJson to fill it in;
// the two must agree or the short form would import with other colours.
Color DerivedColor(const MagneticRegion& r) { return IsFree(r) ? 0 : RegionColor(r.strength); }

// Writes one object on a single line. The closing brace comes from the destructor, so the writer
// must go out of scope before anything else is appended to the same string.
class ObjectWriter {
  public:
    explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
    ~ObjectWriter() { out_ += '}'; }
    // Both arguments are copied in without quoting or escaping: the name must need no escapes and
    // the value must already be JSON text.
    void Add(const char* name, const std::string& value) {
        if (!first_) out_ += ", ";
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\": ";
        out_ += value;
    }

  private:
    std::string& out_;
    bool first_ = true;
};

// The document's members, one a line.
class DocumentWriter {
  public:
    explicit DocumentWriter(std::string& out) : out_(out) { out_ += "{\n"; }
    // Closes the document, so each value begun with Add must be complete by then.
    ~DocumentWriter() { out_ += "\n}\n"; }
    // Starts the member `name`; its value follows.
    std::string& Add(const char* name) {
        // The comma goes before each member but the first, so no caller has to know which member
        // is the last.
        if (!first_) out_ += ",\n";
        first_ = false;
        out_ += "  \"";
        out_ += name;
        out_ += "\": ";
        return out_;
    }

  private:
    std::string& out_;
    bool first_ = true;
};

struct ParticleMember {
    const char* name;
    double value;
    double new_level;  // the value a new level has
};

// A default Particle supplies the new-level values, and LevelFromJson starts from the same
// default, so a member left out comes back unchanged. The names must match the list LevelFromJson
// passes to ReadMembers, or an exported document would be refused for an unknown member.
std::vector<ParticleMember> ParticleMembers(const Particle& p) {
    const Particle fresh;
    return {
        {"start_x", p.launch.start_x, fresh.launch.start_x},
        {"start_y", p.launch.start_y, fresh.launch.start_y},
        {"start_vx", p.launch.start_vx, fresh.launch.start_vx},
        {"start_vy", p.launch.start_vy, fresh.launch.start_vy},
        {"thrust_x", p.thrust_x, fresh.thrust_x},
        {"thrust_y", p.thrust_y, fresh.thrust_y},
        {"radius", p.radius, fresh.radius},
        {"charge", p.launch.charge, fresh.launch.charge},
        {"drag", p.launch.drag, fresh.launch.drag},
    };
}

void WriteCharge(const PointCharge& c, JsonForm form, std::string& out) {
    const bool full = form == JsonForm::Full;
    const bool used = !IsFree(c);
    ObjectWriter o(out);
    // A used slot always gets its position because import demands it; a free one only when the
    // position is not the 0 that import assumes.
    if (full || used || c.x != 0) o.Add("x", Number(c.x));
    if (full || used || c.y != 0) o.Add("y", Number(c.y));
    o.Add("charge", Number(c.charge));
    // The comparison is by whole part. A charge of 300 gives (300 + 120) / 150 = 2 and a radius of
    // sqrt(2), about 1.41, so a stored radius of 1 counts as equal and the short form drops it.
    if (full || !SameInFile(c.radius, ChargeRadius(c.charge))) o.Add("radius", Number(c.radius));
}

void WriteRegion(const MagneticRegion& r, JsonForm form, std::string& out) {
    const bool full = form == JsonForm::Full;
    const bool used = !IsFree(r);
    ObjectWriter o(out);
    if (full || used || r.x != 0) o.Add("x", Number(r.x));
    if (full || used || r.y != 0) o.Add("y", Number(r.y));
    o.Add("strength", Number(r.strength));
    // There is no rule that derives a region's radius, so a used region always states it.
    if (full || used || !SameInFile(r.radius, 0)) o.Add("radius", Number(r.radius));
    // Colours are integers and are compared exactly, unlike the radii.
    if (full || r.color != DerivedColor(r)) o.Add("color", std::to_string(r.color));
}

// Whether the short form may leave the slot out: import fills it in as it is.
bool Omissible(const PointCharge& c) {
    // For a charge of 0 the derived radius is 0, since 120 / 150 is 0 in whole numbers.
    return IsFree(c) && c.x == 0 && c.y == 0 && SameInFile(c.radius, ChargeRadius(c.charge));
}
bool Omissible(const MagneticRegion& r) {
    return IsFree(r) && r.x == 0 && r.y == 0 && SameInFile(r.radius, 0) && r.color == 0;
}

// The slots up to the last one the form needs, as an array; nothing when it needs none.
template <class Slot>
void WriteSlots(DocumentWriter& document, const char* name, const Slot& slots, JsonForm form,
                void (*write)(const typename Slot::value_type&, JsonForm, std::string&)) {
    // Only slots at the end can be cut, because an entry's place in the array is its slot number.
    // With slots 0 and 2 in use the short form writes three entries, the middle one as {"charge":
    // 0} if it is otherwise empty.
    std::size_t count = slots.size();
    if (form == JsonForm::Short) {
        while (count > 0 && Omissible(slots[count - 1])) --count;
        // This must come before Add, which would already have written the member's name.
        if (count == 0) return;
    }
    std::string& out = document.Add(name);
    out += '[';
    for (std::size_t i = 0; i < count; ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        write(slots[i], form, out);
    }
    out += "\n  ]";
}

// A number member of a JSON object and where its value goes.
struct NumberMember {
    const char* name;
    // Points into the scene being filled; it is written only when the member is present and valid.
    double* value;
};

bool Has(const JsonValue& v, const char* name) { return v.members.contains(name); }

// Reads the members of the object `v` that are present, each of which must be one of `numbers`
// or, when asked for, the color.
std::optional<std::string> ReadMembers(const JsonValue& v, const std::string& where,
                                       std::initializer_list<NumberMember> numbers,
                                       std::uint32_t* color = nullptr) {
    if (v.kind != JsonValue::Kind::Object) return where + " must be an object";
    // Unknown names are refused before any value is stored, so a misspelt member gives an error
    // instead of silently leaving a default in place.
    for (const auto& [name, value] : v.members) {
        const bool known = std::any_of(numbers.begin(), numbers.end(),
                                       [&](const NumberMember& f) { return name == f.name; }) ||
                           (color != nullptr && name == "color");
        if (!known) return where + " has an unknown member \"" + name + "\"";
    }
    for (const NumberMember& f : numbers) {
        const auto it = v.members.find(f.name);
        // An absent member leaves its target as it was, so the caller must have put the default
        // there first. Whether a member is required is checked separately by Lacks.
        if (it == v.members.end()) continue;
        if (it->second.kind != JsonValue::Kind::Number) {
            return where + "." + f.name + " must be a number";
        }
        const auto d = JsonNumberToDouble(it->second.text);
        if (!d) return where + "." + f.name + " is out of range";
        *f.value = *d;
    }
    if (color != nullptr) {
        const auto it = v.members.find("color");
        if (it == v.members.end()) return std::nullopt;
        // The colour is read as an integer, so 255 is accepted but 255.0 and 2e2 are not. The
        // bounds make the cast to 32 bits below lossless.
        const auto c = it->second.kind == JsonValue::Kind::Number
                           ? JsonNumberToInteger(it->second.text, 0, 0xFFFFFFFFll)
                           : std::nullopt;
        if (!c) return where + ".color must be an integer from 0 to 4294967295";
        *color = static_cast<std::uint32_t>(*c);
    }
    return std::nullopt;
}

// Reports the first missing name in the order given. It looks only at presence, so it runs after
// ReadMembers has established that the value is an object.
std::optional<std::string> Lacks(const JsonValue& v, const std::string& where,
                                 std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (!Has(v, name)) return where + " lacks \"" + name + "\"";
    }
    return std::nullopt;
}

// The pointer refers into the document and lasts only as long as the document does.
const JsonValue* Member(const JsonValue& v, const char* name) {
    const auto it = v.members.find(name);
    return it == v.members.end() ? nullptr : &it->second;
}

// The entries of the array member `name`, at most `most`; none when it is left out.
std::optional<std::string> Entries(const JsonValue& document, const char* name, std::size_t most,
                                   const std::vector<JsonValue>*& entries) {
    // Static because the caller goes on using the pointer after the return; a left-out array then
    // simply loops zero times.
    static const std::vector<JsonValue> NONE;
    entries = &NONE;
    const JsonValue* array = Member(document, name);
    if (array == nullptr) return std::nullopt;
    // The size limit is what keeps the callers' index within the scene's fixed slot arrays.
    if (array->kind != JsonValue::Kind::Array || array->items.size() > most) {
        return std::string(name) + " must be an array of at most " + std::to_string(most) +
               " entries";
    }
    entries = &array->items;
    return std::nullopt;
}

}  // namespace

std::string LevelToJson(const Scene& scene, std::optional<std::int32_t> format_version,
                        std::uint32_t embedded_objects, JsonForm form) {
    const bool full = form == JsonForm::Full;
    std::string out;
    {
        // The enclosing block ends before the return, so that the destructor has appended the
        // closing brace by the time the string is handed back.
        DocumentWriter document(out);
        // An empty optional also differs from the current version, so the short form still writes
        // null for it.
        if (full || format_version != LEVEL_FORMAT_VERSION) {
            document.Add("format_version") +=
                format_version ? std::to_string(*format_version) : "null";
        }
        const std::vector<ParticleMember> particle = ParticleMembers(scene.particle);
        // The short form drops the whole object when no member differs. These values are compared
        // exactly, not by whole part.
        const bool particle_needed =
            full || std::any_of(particle.begin(), particle.end(),
                                [](const ParticleMember& m) { return m.value != m.new_level; });
        if (particle_needed) {
            ObjectWriter o(document.Add("particle"));
            for (const ParticleMember& m : particle) {
                if (full || m.value != m.new_level) o.Add(m.name, Number(m.value));
            }
        }
        {
            // Written in both forms, since import requires the goal and all three of its members.
            ObjectWriter o(document.Add("goal"));
            o.Add("x", Number(scene.goal.x));
            o.Add("y", Number(scene.goal.y));
            o.Add("radius", Number(scene.goal.radius));
        }
        WriteSlots(document, "charges", scene.charges, form, WriteCharge);
        WriteSlots(document, "regions", scene.regions, form, WriteRegion);
        // A count other than 0 is kept even in the short form, and LevelFromJson then refuses the
        // document rather than lose the objects unnoticed.
        if (full || embedded_objects != 0) {
            document.Add("embedded_objects") += std::to_string(embedded_objects);
        }
    }
    return out;
}

std::optional<std::string> LevelFromJson(const JsonValue& document, Scene& scene,
                                         DerivedMembers* derived) {
    if (document.kind != JsonValue::Kind::Object) return "the document must be an object";
    static constexpr std::array<const char*, 6> TOP = {
        "format_version", "particle", "goal", "charges", "regions", "embedded_objects"};
    for (const auto& [name, value] : document.members) {
        if (std::find(TOP.begin(), TOP.end(), name) == TOP.end()) {
            return "the document has an unknown member \"" + name + "\"";
        }
    }
    // Checked up front, which is why the goal can be dereferenced further down without a null
    // test.
    if (!Has(document, "goal")) return "missing \"goal\"";

    if (const JsonValue* version = Member(document, "format_version")) {
        // The value is checked although nothing is done with it afterwards.
        if (version->kind != JsonValue::Kind::Null &&
            !(version->kind == JsonValue::Kind::Number &&
              JsonNumberToInteger(version->text, -128, 127))) {
            return "format_version must be null or an integer from -128 to 127";
        }
    }
    if (const JsonValue* objects = Member(document, "embedded_objects")) {
        if (objects->kind != JsonValue::Kind::Number || !JsonNumberToInteger(objects->text, 0, 0)) {
            return "embedded_objects must be 0: embedded objects cannot be imported";
        }
    }

    // An error returned above this point leaves the scene untouched; one returned below leaves it
    // partly filled. The defaults must go in first because ReadMembers writes only the members it
    // finds.
    scene.particle = Particle();
    scene.goal = GoalZone();
    scene.charges.fill(PointCharge());
    scene.regions.fill(MagneticRegion());
    // Collected locally and copied to the caller only on success.
    DerivedMembers filled;

    Particle& p = scene.particle;
    if (const JsonValue* particle = Member(document, "particle")) {
        if (auto e = ReadMembers(*particle, "particle",
                                 {{"start_x", &p.launch.start_x},
                                  {"start_y", &p.launch.start_y},
                                  {"start_vx", &p.launch.start_vx},
                                  {"start_vy", &p.launch.start_vy},
                                  {"thrust_x", &p.thrust_x},
                                  {"thrust_y", &p.thrust_y},
                                  {"radius", &p.radius},
                                  {"charge", &p.launch.charge},
                                  {"drag", &p.launch.drag}})) {
            return e;
        }
    }
    // Has to follow the reading of the launch values, and runs also when the document has no
    // particle.
    MoveToStart(p);
    const JsonValue& goal = *Member(document, "goal");
    if (auto e = ReadMembers(
            goal, "goal",
            {{"x", &scene.goal.x}, {"y", &scene.goal.y}, {"radius", &scene.goal.radius}})) {
        return e;
    }
    if (auto e = Lacks(goal, "goal", {"x", "y", "radius"})) return e;

    const std::vector<JsonValue>* charges = nullptr;
    if (auto e = Entries(document, "charges", scene.charges.size(), charges)) return e;
    for (std::size_t i = 0; i < charges->size(); ++i) {
        const JsonValue& entry = (*charges)[i];
        const std::string at = "charges[" + std::to_string(i) + "]";
        PointCharge& c = scene.charges[i];
        if (auto e = ReadMembers(
                entry, at,
                {{"x", &c.x}, {"y", &c.y}, {"charge", &c.charge}, {"radius", &c.radius}})) {
            return e;
        }
        // Must precede the IsFree test: a missing charge would leave the default in the slot, and
        // the test would then judge a value the document never gave.
        if (auto e = Lacks(entry, at, {"charge"})) return e;
        if (!IsFree(c)) {
            if (auto e = Lacks(entry, at, {"x", "y"})) return e;
        }
        // The charge is already read here, as the radius depends on it: a charge of 630 gives 750
        // / 150 = 5 and a radius of sqrt(5).
        if (!Has(entry, "radius")) {
            c.radius = ChargeRadius(c.charge);
            filled.charge_radius[i] = true;
        }
    }

    const std::vector<JsonValue>* regions = nullptr;
    if (auto e = Entries(document, "regions", scene.regions.size(), regions)) return e;
    for (std::size_t i = 0; i < regions->size(); ++i) {
        const JsonValue& entry = (*regions)[i];
        const std::string at = "regions[" + std::to_string(i) + "]";
        MagneticRegion& r = scene.regions[i];
        if (auto e = ReadMembers(
                entry, at,
                {{"x", &r.x}, {"y", &r.y}, {"strength", &r.strength}, {"radius", &r.radius}},
                &r.color)) {
            return e;
        }
        if (auto e = Lacks(entry, at, {"strength"})) return e;
        // Unlike a charge, a used region must also bring its radius, because nothing supplies one.
        if (!IsFree(r)) {
            if (auto e = Lacks(entry, at, {"x", "y", "radius"})) return e;
        }
        // Needs the strength read above. The flag is set only for listed entries, so the free
        // slots after them stay false.
        if (!Has(entry, "color")) {
            r.color = DerivedColor(r);
            filled.region_color[i] = true;
        }
    }
    if (derived != nullptr) *derived = filled;
    return std::nullopt;
}

}  // namespace zeph
