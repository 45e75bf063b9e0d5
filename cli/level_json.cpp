/*
 * Turns a scene into the JSON text of a level and fills a scene from such a document. Writing
 * appends to one string from top to bottom, and the lifetime of an ObjectWriter decides where a
 * nested object opens and closes. Reading starts from an already parsed document: the top-level
 * names are checked first, then ReadNumbers takes one nested object at a time with a table that
 * pairs member names with the fields they fill. The first problem ends the reading and comes back
 * as text that names the place. The scene passed in must already have its charges and regions,
 * because their counts are what the arrays are measured against.
 */
#include "cli/level_json.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace zeph {

namespace {

// Should there be no JSON form for the value, null keeps the document well formed, though
// ReadNumbers would refuse that member on import.
std::string Number(double v) {
    // Values read from a level file are always finite.
    return FormatJsonNumber(v).value_or("null");
}

// A number member of a JSON object and where its value goes.
struct NumberMember {
    // Serves both as the key to look up and as the name shown in error texts.
    const char* name;
    // Not owned: it points into the scene being filled and is written only after the value has
    // converted.
    double* value;
};

// Appends one JSON object to a string. The constructor writes the opening brace and the destructor
// the closing one, so text appended to the same string while the writer lives ends up inside the
// object.
class ObjectWriter {
  public:
    explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
    ~ObjectWriter() { out_ += '}'; }
    // The value must already be JSON text, and neither it nor the name is escaped. Add("x", "1")
    // and then Add("y", "2") give {"x": 1, "y": 2}.
    void Add(const char* name, const std::string& value) {
        if (!first_) out_ += ", ";
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\": ";
        out_ += value;
    }

  private:
    // The string must outlive the writer, since the destructor still appends to it.
    std::string& out_;
    bool first_ = true;
};

// Reads an object whose members are exactly `numbers`, and the color when asked for.
std::optional<std::string> ReadNumbers(const JsonValue& v, const std::string& where,
                                       std::initializer_list<NumberMember> numbers,
                                       std::uint32_t* color = nullptr) {
    if (v.kind != JsonValue::Kind::Object) return where + " must be an object";
    // The goal has three numbers and no color, so 3; a region has four numbers and a color, so 5.
    const std::size_t expected = numbers.size() + (color != nullptr ? 1 : 0);
    // With the count right and every expected name found below, there is no room left for an
    // unknown member, so none has to be searched for.
    if (v.members.size() != expected)
        return where + " must have exactly its " + std::to_string(expected) + " members";
    for (const NumberMember& f : numbers) {
        const auto it = v.members.find(f.name);
        if (it == v.members.end()) return where + " lacks \"" + f.name + "\"";
        if (it->second.kind != JsonValue::Kind::Number) {
            return where + "." + f.name + " must be a number";
        }
        // The value is still the number's text here, so a number too large for a double is noticed
        // at this point.
        const auto d = JsonNumberToDouble(it->second.text);
        if (!d) return where + "." + f.name + " is out of range";
        *f.value = *d;
    }
    // The color is handled apart from the table because its target is a 32-bit integer and not a
    // double.
    if (color != nullptr) {
        const auto it = v.members.find("color");
        if (it == v.members.end()) return where + " lacks \"color\"";
        // A wrong kind and a number outside the range both become nullopt and share one message.
        // The upper bound is the largest 32-bit value, so the cast below loses nothing.
        const auto c = it->second.kind == JsonValue::Kind::Number
                           ? JsonNumberToInteger(it->second.text, 0, 0xFFFFFFFFll)
                           : std::nullopt;
        if (!c) return where + ".color must be an integer from 0 to 4294967295";
        *color = static_cast<std::uint32_t>(*c);
    }
    return std::nullopt;
}

// Null when the member is absent. The pointer leads into `v`, so it is good only while the
// document lives unchanged.
const JsonValue* Member(const JsonValue& v, const char* name) {
    const auto it = v.members.find(name);
    return it == v.members.end() ? nullptr : &it->second;
}

}  // namespace

std::string LevelToJson(const Scene& scene, std::optional<std::int32_t> format_version,
                        std::uint32_t embedded_objects) {
    std::string out = "{\n  \"format_version\": ";
    out += format_version ? std::to_string(*format_version) : "null";
    const Particle& p = scene.particle;
    out += ",\n  \"particle\": ";
    {
        // The block ends the writer's life before the next literal is appended; without it the
        // closing brace would come after the goal.
        ObjectWriter o(out);
        o.Add("start_x", Number(p.launch.start_x));
        o.Add("start_y", Number(p.launch.start_y));
        o.Add("start_vx", Number(p.launch.start_vx));
        o.Add("start_vy", Number(p.launch.start_vy));
        o.Add("thrust_x", Number(p.thrust_x));
        o.Add("thrust_y", Number(p.thrust_y));
        o.Add("radius", Number(p.radius));
        o.Add("charge", Number(p.launch.charge));
        o.Add("drag", Number(p.launch.drag));
    }
    out += ",\n  \"goal\": ";
    {
        ObjectWriter o(out);
        o.Add("x", Number(scene.goal.x));
        o.Add("y", Number(scene.goal.y));
        o.Add("radius", Number(scene.goal.radius));
    }
    out += ",\n  \"charges\": [";
    for (std::size_t i = 0; i < scene.charges.size(); ++i) {
        const PointCharge& c = scene.charges[i];
        // The comma goes in front of every element but the first, so none trails the last one. The
        // writer below closes its brace at the end of each turn of the loop.
        out += i == 0 ? "\n    " : ",\n    ";
        ObjectWriter o(out);
        o.Add("x", Number(c.x));
        o.Add("y", Number(c.y));
        o.Add("charge", Number(c.charge));
        o.Add("radius", Number(c.radius));
    }
    out += "\n  ],\n  \"regions\": [";
    for (std::size_t i = 0; i < scene.regions.size(); ++i) {
        const MagneticRegion& r = scene.regions[i];
        out += i == 0 ? "\n    " : ",\n    ";
        ObjectWriter o(out);
        o.Add("x", Number(r.x));
        o.Add("y", Number(r.y));
        o.Add("strength", Number(r.strength));
        o.Add("radius", Number(r.radius));
        // Written straight from the integer, the form in which ReadNumbers wants it back.
        o.Add("color", std::to_string(r.color));
    }
    out += "\n  ],\n  \"embedded_objects\": " + std::to_string(embedded_objects) + "\n}\n";
    return out;
}

std::optional<std::string> LevelFromJson(const JsonValue& document, Scene& scene) {
    if (document.kind != JsonValue::Kind::Object) return "the document must be an object";
    static constexpr std::array<const char*, 6> TOP = {
        "format_version", "particle", "goal", "charges", "regions", "embedded_objects"};
    // Finding all six names first is what allows the results of Member to be dereferenced below
    // without a null check.
    for (const char* name : TOP) {
        if (Member(document, name) == nullptr) return std::string("missing \"") + name + "\"";
    }
    // Six names found and six members in total leave nothing unknown.
    if (document.members.size() != TOP.size()) return "unknown members in the document";

    const JsonValue& version = *Member(document, "format_version");
    // The version is checked but not stored. The range is that of a signed byte.
    if (version.kind != JsonValue::Kind::Null && !(version.kind == JsonValue::Kind::Number &&
                                                   JsonNumberToInteger(version.text, -128, 127))) {
        return "format_version must be null or an integer from -128 to 127";
    }
    const JsonValue& objects = *Member(document, "embedded_objects");
    // The range from 0 to 0 lets through the number zero and nothing else.
    if (objects.kind != JsonValue::Kind::Number || !JsonNumberToInteger(objects.text, 0, 0)) {
        return "embedded_objects must be 0: embedded objects cannot be imported";
    }

    Particle& p = scene.particle;
    if (auto e = ReadNumbers(*Member(document, "particle"), "particle",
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
    if (auto e = ReadNumbers(
            *Member(document, "goal"), "goal",
            {{"x", &scene.goal.x}, {"y", &scene.goal.y}, {"radius", &scene.goal.radius}})) {
        return e;
    }

    const JsonValue& charges = *Member(document, "charges");
    // The size has to match before the loop, which indexes the items by the scene's own count.
    if (charges.kind != JsonValue::Kind::Array || charges.items.size() != scene.charges.size()) {
        return "charges must be an array of " + std::to_string(scene.charges.size());
    }
    for (std::size_t i = 0; i < scene.charges.size(); ++i) {
        PointCharge& c = scene.charges[i];
        // The index goes into the message, as in "charges[3].x must be a number".
        if (auto e = ReadNumbers(
                charges.items[i], "charges[" + std::to_string(i) + "]",
                {{"x", &c.x}, {"y", &c.y}, {"charge", &c.charge}, {"radius", &c.radius}})) {
            return e;
        }
    }
    const JsonValue& regions = *Member(document, "regions");
    if (regions.kind != JsonValue::Kind::Array || regions.items.size() != scene.regions.size()) {
        return "regions must be an array of " + std::to_string(scene.regions.size());
    }
    for (std::size_t i = 0; i < scene.regions.size(); ++i) {
        MagneticRegion& r = scene.regions[i];
        if (auto e = ReadNumbers(
                regions.items[i], "regions[" + std::to_string(i) + "]",
                {{"x", &r.x}, {"y", &r.y}, {"strength", &r.strength}, {"radius", &r.radius}},
                &r.color)) {
            return e;
        }
    }
    return std::nullopt;
}

}  // namespace zeph
