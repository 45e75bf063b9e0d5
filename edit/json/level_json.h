#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "edit/json/json.h"
#include "model/world.h"

namespace zeph {

// How much of the level a document spells out. The full form has every member of every slot.
// The short form leaves out what LevelFromJson fills in with the value the level holds: the
// particle's members at a new level's values, the free slots after the last slot in use, the
// zero position of a free slot, a charge's radius and a region's colour where they are what the
// editor gives, format_version when it is the current version and embedded_objects when it is 0.
// Values are compared as the level file holds them (whole numbers), so that both forms import to
// the same file.
enum class JsonForm { Full, Short };

// The level as a JSON document: what a level file carries, with the values as the world holds
// them. format_version is null for a file with an empty "Contents" stream.
std::string LevelToJson(const Scene& scene, std::optional<std::int32_t> format_version,
                        std::uint32_t embedded_objects, JsonForm form = JsonForm::Full);

// The members LevelFromJson filled in by the editor's rules because the document left them out.
struct DerivedMembers {
    std::array<bool, MAX_CHARGES> charge_radius{};
    std::array<bool, MAX_REGIONS> region_color{};
};

// Sets the values a level file carries from a document of either form into `scene`, which
// becomes a new level's first. Only "goal" is needed, with its x, y and radius; no member may
// appear twice and none is unknown. The particle's members that are left out keep a new level's
// values. "charges" holds up to 60 entries and "regions" up to 15, for the slots from 0; the
// slots after them are free. An entry needs its "charge" or "strength" (0 for a free slot), a
// used slot its x and y, a used region its radius; x and y of a free slot are 0 when left out.
// A charge's radius left out is ChargeRadius of its charge, a region's colour left out
// RegionColor of its strength (0 for a free region), as the editor sets them. Colours are
// integers in [0, 2^32). format_version is not used (a save always writes the current
// version); embedded_objects must be 0 since the objects themselves are not in the document.
// Returns the error text, or nullopt on success (when `scene` may be partly set on failure).
std::optional<std::string> LevelFromJson(const JsonValue& document, Scene& scene,
                                         DerivedMembers* derived = nullptr);

}  // namespace zeph
