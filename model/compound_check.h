#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zeph {

// The first thing the structure check finds wrong in a compound file.
enum class CompoundFault {
    None,
    // Not a compound file, or the fixed header values (512- or 4096-byte sectors, 64-byte mini
    // sectors, 4096-byte mini-stream cutoff) differ.
    Header,
    // The allocation table's sectors and their list in the header and the extension sectors.
    AllocationTable,
    // The chain of directory sectors.
    DirectoryChain,
    // More directory entries than the reader accepts.
    TooManyEntries,
    // An entry of a type the format does not define, or one in the tree that is neither a
    // storage nor a stream (the root alone is the root).
    EntryType,
    // A name longer than an entry holds, or one that does not end in its terminating zero.
    EntryName,
    // A child or sibling id past the last entry, siblings on the root, or children on a stream.
    EntryLink,
    // An entry reached twice in the tree (a loop, or one entry in two places).
    EntryReachedTwice,
    // Two children of one storage whose names differ only in the case of ASCII letters.
    DuplicateName,
    // A stream whose size needs more sectors than its chain holds inside the file.
    StreamChain,
    // The mini stream or the mini allocation table, or a small stream's chain in them.
    MiniStream,
};

struct CompoundCheck {
    CompoundFault fault = CompoundFault::None;
    // Streams and storages in the tree below the root.
    std::size_t entries_in_tree = 0;
};

// Checks the structure of a compound file held in memory, without the library, against what
// the format requires of everything a reader uses: the header, the allocation tables, the
// directory and its tree, and the sector chain of every stream in the tree. Every chain's
// sectors lie wholly inside the file and belong to nothing else. A stream's chain must hold the
// sectors its size needs; what the chain holds beyond them is read by no reader and not checked.
// Entries outside the tree are read by no reader either: of them only the type is checked, and
// free entries (type 0) may hold anything. In files of 512-byte sectors the high 32 bits of a
// stream size are ignored, as the format allows for old writers.
CompoundCheck CheckCompoundStructure(std::span<const std::uint8_t> bytes, std::size_t max_entries);

}  // namespace zeph
