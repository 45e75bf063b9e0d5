#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zeph {

// The 16 bytes of a class identifier exactly as a directory entry stores them (the GUID's first
// three groups little-endian).
using ClassId = std::array<std::uint8_t, 16>;

inline constexpr std::array<std::uint8_t, 8> COMPOUND_SIGNATURE = {0xD0, 0xCF, 0x11, 0xE0,
                                                                   0xA1, 0xB1, 0x1A, 0xE1};

// True when the bytes begin with the compound-file signature.
bool HasCompoundSignature(std::span<const std::uint8_t> bytes);

// A stream or a storage with everything below it, held in memory so that it can be written into
// another compound file unchanged.
struct StorageNode {
    std::string name;  // UTF-8
    bool is_storage = false;
    ClassId class_id{};                 // storages only
    std::vector<std::uint8_t> data;     // streams only
    std::vector<StorageNode> children;  // storages only, in directory order (SortEntries)

    bool operator==(const StorageNode&) const = default;
};

// Names compare as the compound-file reader on Windows compares them: letters without regard to
// case. Only ASCII letters are folded.
bool SameEntryName(std::string_view a, std::string_view b);

// The first child of `storage` whose name equals `name` without regard to case, or nullptr.
const StorageNode* FindChild(const StorageNode& storage, std::string_view name);

// Puts the children of `storage` and of every storage below it in directory order: shorter
// names first, names of one length by their upper-case form. The reader returns trees in this
// order; the order has no meaning in the file.
void SortEntries(StorageNode& storage);

// What a reader accepts at most. A file beyond any of these counts as damaged: the limits keep a
// hostile file from exhausting memory or the stack.
struct CompoundLimits {
    // Directory entries the file may declare (the parser recurses once per entry).
    std::size_t max_entries = 4096;
    // Nesting of storages below the root.
    std::size_t max_depth = 32;
    // Bytes of all streams together; 0 means the size of the file itself (a sound file cannot
    // hold more, since no sector belongs to two streams).
    std::size_t max_stream_bytes = 0;
};

// Reads the whole tree of a compound file held in memory. The result is the root storage (its
// name as the file gives it, usually "Root Entry") with its children in directory order.
// nullopt when the bytes are not a compound file, its header departs from the fixed values
// (512- or 4096-byte sectors, 64-byte mini sectors, 4096-byte mini-stream cutoff), its
// structure is damaged (CheckCompoundStructure), the library cannot read every entry of the
// tree, or the file exceeds the limits.
std::optional<StorageNode> ReadCompoundFile(std::span<const std::uint8_t> bytes,
                                            const CompoundLimits& limits = {});

// Builds a compound file (version 3, 512-byte sectors) holding the tree below `root`, with the
// root's class identifier. nullopt when a name is longer than 31 UTF-16 units or the library
// fails.
std::optional<std::vector<std::uint8_t>> WriteCompoundFile(const StorageNode& root);

}  // namespace zeph
