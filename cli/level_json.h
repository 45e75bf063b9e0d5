#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/json.h"
#include "model/world.h"

namespace zeph {

// The level as a JSON document: what a level file carries, with the values as the world holds
// them. format_version is null for a file with an empty "Contents" stream.
std::string LevelToJson(const Scene& scene, std::optional<std::int32_t> format_version,
                        std::uint32_t embedded_objects);

// Sets the values a level file carries from such a document, into `scene`. Every member must be
// present exactly once, with no others; charges has 60 entries and regions 15; colours are
// integers in [0, 2^32). format_version is not used (a save always writes the current version),
// and embedded_objects must be 0 since the objects themselves are not in the document. Returns
// the error text, or nullopt on success (when `scene` may be partly set on failure).
std::optional<std::string> LevelFromJson(const JsonValue& document, Scene& scene);

}  // namespace zeph
