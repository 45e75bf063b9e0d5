#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/compound_file.h"
#include "model/scene.h"
#include "model/translatable.h"
#include "model/world.h"

namespace zeph {

// Message texts for the warning box of a failed open or save (translated under this context).
inline constexpr const char* SCENE_FILE_TEXT_CONTEXT = "zeph::SceneFile";
inline constexpr std::string_view TEXT_UNEXPECTED_FORMAT =
    QT_TRANSLATE_NOOP("zeph::SceneFile", "予期しないﾌｧｲﾙ形式です。");
inline constexpr std::string_view TEXT_OPEN_FAILED =
    QT_TRANSLATE_NOOP("zeph::SceneFile", "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。");
inline constexpr std::string_view TEXT_SAVE_FAILED =
    QT_TRANSLATE_NOOP("zeph::SceneFile", "ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。");

// The version byte written; older files are read too (below 13 without region records, 13 to 15
// with 6, 16 with all 15).
inline constexpr std::int32_t LEVEL_FORMAT_VERSION = 16;
inline constexpr std::string_view CONTENTS_STREAM_NAME = "Contents";
// Bytes: the scene block of the version written (the 4-byte header and 77 records of ten 32-bit
// integers), and that block with the zero object count after it.
inline constexpr std::size_t SCENE_BLOCK_SIZE = 3084;
inline constexpr std::size_t CONTENTS_SIZE_WITHOUT_OBJECTS = 3088;

// The document type's class identifier, on the root storage of every level file we write.
inline constexpr std::string_view DOCUMENT_CLASS_ID_TEXT = "{6F2D3C41-8B7E-4A59-9D12-5E4C7A0B93F6}";
extern const ClassId DOCUMENT_CLASS_ID;

// Runtime class name and schema that begin the first embedded-object record.
inline constexpr std::string_view EMBEDDED_ITEM_CLASS = "CZephCntrItem";
inline constexpr std::uint16_t EMBEDDED_ITEM_SCHEMA = 0;

// A file larger than this is not opened (the whole file is held in memory while reading).
inline constexpr std::size_t MAX_LEVEL_FILE_SIZE = std::size_t{256} << 20;

// Objects of other programs that a level carries. This build cannot show or edit them; it keeps
// them per document and writes them back unchanged, so a level from a Windows container loses
// nothing. A new level has none.
struct EmbeddedObjects {
    std::uint32_t count = 0;
    // The "Contents" bytes after the count, as read; none when the count is 0.
    std::vector<std::uint8_t> records;
    std::vector<StorageNode> storages;  // the root's storages ("Embedding N"), trees unchanged

    bool operator==(const EmbeddedObjects&) const = default;
};

// What opening a level file yields, before anything of the current level changes.
struct LoadedLevel {
    // False for an empty "Contents": applying the level then changes nothing.
    bool has_scene = false;
    std::int32_t version = 0;  // the version byte taken as a signed 8-bit number
    // What the file carries: the particle's launch settings start_x, start_y, start_vx,
    // start_vy, charge and drag (not the thrust strengths), its live thrust_x and thrust_y and its
    // radius; goal x, y, radius; every charge's x, y, radius, charge; x, y, radius, strength,
    // color of the first region_records regions. Everything else holds its default and is not
    // applied.
    Scene scene{};
    int region_records = 0;  // 0, 6 or 15
    EmbeddedObjects embedded;
};

// Either a level or the message text of the failure (one of the three texts above).
struct OpenResult {
    std::optional<LoadedLevel> level;
    std::string error;
};

struct SaveResult {
    bool ok = false;
    std::string error;  // TEXT_SAVE_FAILED when !ok
};

// WriteContents, ReadContents and ApplyLoadedLevel are built apart from the compound file
// (scene_contents.cpp), so that a build without libgsf has them.

// The "Contents" stream as written: 3084 bytes of scene block, then the object count and the
// carried object records (none after a count of 0, so 3088 bytes in all). Every field is
// truncated toward zero; the drag is written as the whole part of the percent it was entered
// as (0.297 as 29).
std::vector<std::uint8_t> WriteContents(const Scene& scene, const EmbeddedObjects& embedded);

// Parses a "Contents" stream of any version. An empty stream gives a level without scene; a
// stream that ends early or whose object records do not begin with the item class gives
// TEXT_UNEXPECTED_FORMAT. Storages are not part of the stream: embedded.storages stays empty.
OpenResult ReadContents(std::span<const std::uint8_t> contents);

// Parses a whole level file held in memory: a compound file (its "Contents" stream, found
// without regard to case, and its other root storages), or any other file taken whole as
// "Contents". A damaged compound file, or one without a "Contents" stream, gives
// TEXT_OPEN_FAILED.
OpenResult ReadLevelBytes(std::span<const std::uint8_t> file);

// Opens and parses the level file at `path`; a missing or unreadable path, or one that is not a
// regular file or is larger than MAX_LEVEL_FILE_SIZE, gives TEXT_OPEN_FAILED.
OpenResult ReadLevelFile(const std::string& path);

// Replaces what the level carries and runs the steps that follow a load: the particle's live
// position and velocity to its start values, trails reset to the start point truncated to whole
// pixels, overlap pixels rebuilt, undo cleared. Region slots the file has no records for are freed
// (strength, radius and colour 0; x and y kept). Nothing else in `world` changes; a level
// without scene changes nothing at all.
void ApplyLoadedLevel(World& world, const LoadedLevel& level);

// The bytes of a whole level file: a compound file with the document class identifier on the
// root, the "Contents" stream and the carried storages. nullopt when it cannot be built.
std::optional<std::vector<std::uint8_t>> BuildLevelFile(const Scene& scene,
                                                        const EmbeddedObjects& embedded);

// Saves the level at `path`: the new file is written beside it, flushed to disk and renamed over
// it, so a failed save leaves the old file as it was.
SaveResult WriteLevelFile(const std::string& path, const Scene& scene,
                          const EmbeddedObjects& embedded);

// Replaces the file at `path` with `bytes` in the same way. False on any failure. Through a
// symbolic link the file it names is replaced and the link stays; the old file's mode is kept
// exactly. GLib's g_file_set_contents_full does neither: it replaces the link itself with a
// regular file, and creates the file with the mode it is given less the umask (0666 becomes 0644).
bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes);

// What ReplaceFile does with a symbolic link at its path: replace the file the link names (as
// ReplaceFileContents does), or replace the link itself with the new file.
enum class LinkHandling { WriteThrough, Replace };

// ReplaceFileContents with why it failed: the error of the first step that did (an errno value),
// empty on success. A symbolic link replaced by LinkHandling::Replace leaves its target as it was;
// the new file gets the mode a new file gets (0666 less the umask).
std::error_code ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                            LinkHandling links);

}  // namespace zeph
