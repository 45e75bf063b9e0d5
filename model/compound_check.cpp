#include "model/compound_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/compound_file.h"
#include "model/little_endian.h"

namespace zeph {

namespace {

// Sizes fixed by the compound file format, in bytes.
constexpr std::size_t HEADER_SIZE = 512;
constexpr std::size_t ENTRY_SIZE = 128;             // one directory entry
constexpr std::size_t MINI_SECTOR_SIZE = 64;        // the only mini sector size we accept
constexpr std::uint64_t MINI_STREAM_CUTOFF = 4096;  // smaller streams live in the mini stream
constexpr std::size_t MAX_NAME_BYTES = 64;          // 31 UTF-16 units and the terminating zero
// Allocation table sectors listed in the header itself; more need extension sectors.
constexpr std::size_t HEADER_FAT_SLOTS = 109;

// Special sector and entry numbers of the format.
constexpr std::uint32_t END_OF_CHAIN = 0xFFFFFFFEu;
constexpr std::uint32_t FREE_SECTOR = 0xFFFFFFFFu;
constexpr std::uint32_t NO_ENTRY = 0xFFFFFFFFu;

// Directory entry types.
constexpr std::uint8_t TYPE_STORAGE = 1;
constexpr std::uint8_t TYPE_STREAM = 2;
constexpr std::uint8_t TYPE_ROOT = 5;

// Offsets in the header.
constexpr std::size_t AT_SECTOR_SHIFT = 0x1E;
constexpr std::size_t AT_MINI_SECTOR_SHIFT = 0x20;
constexpr std::size_t AT_FAT_SECTORS = 0x2C;
constexpr std::size_t AT_FIRST_DIRECTORY_SECTOR = 0x30;
constexpr std::size_t AT_MINI_STREAM_CUTOFF = 0x38;
constexpr std::size_t AT_FIRST_MINI_FAT_SECTOR = 0x3C;
constexpr std::size_t AT_MINI_FAT_SECTORS = 0x40;
constexpr std::size_t AT_FIRST_DIFAT_SECTOR = 0x44;
constexpr std::size_t AT_DIFAT_SECTORS = 0x48;
constexpr std::size_t AT_HEADER_DIFAT = 0x4C;

// Offsets in a directory entry.
constexpr std::size_t AT_NAME_LENGTH = 0x40;
constexpr std::size_t AT_TYPE = 0x42;
constexpr std::size_t AT_LEFT = 0x44;
constexpr std::size_t AT_RIGHT = 0x48;
constexpr std::size_t AT_CHILD = 0x4C;
constexpr std::size_t AT_START = 0x74;
constexpr std::size_t AT_SIZE = 0x78;

std::uint64_t CeilDiv(std::uint64_t value, std::uint64_t unit) {
    return value / unit + (value % unit != 0 ? 1 : 0);
}

// The name holds at most 64 bytes, ends in a zero unit at its length and has none before it,
// so that every reader takes the same units as the name; and they are UTF-16, every surrogate in
// a pair (libgsf turns a name that is not into an empty one).
bool NameIsSound(std::span<const std::uint8_t> entry) {
    const std::size_t length = Le16(entry, AT_NAME_LENGTH);
    if (length < 2 || length > MAX_NAME_BYTES || length % 2 != 0) return false;
    const std::size_t units = length / 2;
    bool expect_low = false;
    for (std::size_t u = 0; u + 1 < units; ++u) {
        const std::uint16_t c = Le16(entry, 2 * u);
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (c == 0 || low != expect_low) return false;
        expect_low = c >= 0xD800 && c <= 0xDBFF;
    }
    return !expect_low && Le16(entry, 2 * (units - 1)) == 0;
}

// The name's units with ASCII letters in upper case, as names of one storage are compared.
std::u16string FoldedName(std::span<const std::uint8_t> entry) {
    std::u16string name(Le16(entry, AT_NAME_LENGTH) / 2 - 1, u'\0');
    for (std::size_t u = 0; u < name.size(); ++u) {
        const char16_t c = Le16(entry, 2 * u);
        name[u] = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
    return name;
}

class StructureChecker {
  public:
    StructureChecker(std::span<const std::uint8_t> bytes, std::size_t max_entries)
        : bytes_(bytes), max_entries_(max_entries) {}

    CompoundCheck Run() {
        CompoundCheck result;
        result.fault = CheckAll();
        result.entries_in_tree = entries_in_tree_;
        return result;
    }

  private:
    CompoundFault CheckAll() {
        if (!HeaderIsSound()) return CompoundFault::Header;
        sector_size_ = std::size_t{1} << Le16(bytes_, AT_SECTOR_SHIFT);
        file_sectors_ =
            bytes_.size() > sector_size_ ? (bytes_.size() - sector_size_) / sector_size_ : 0;
        claimed_.assign(file_sectors_, false);
        if (!ReadAllocationTable()) return CompoundFault::AllocationTable;
        if (const CompoundFault f = ReadDirectoryChain(); f != CompoundFault::None) return f;
        for (std::uint32_t id = 0; id < entry_count_; ++id) {
            if (Entry(id)[AT_TYPE] > TYPE_ROOT) return CompoundFault::EntryType;
        }
        const auto root = Entry(0);
        if (root[AT_TYPE] != TYPE_ROOT) return CompoundFault::EntryType;
        if (!NameIsSound(root)) return CompoundFault::EntryName;
        if (Le32(root, AT_LEFT) != NO_ENTRY || Le32(root, AT_RIGHT) != NO_ENTRY) {
            return CompoundFault::EntryLink;
        }
        if (!ReadMiniStream(root)) return CompoundFault::MiniStream;
        return CheckTree();
    }

    bool HeaderIsSound() const {
        if (bytes_.size() < HEADER_SIZE || !HasCompoundSignature(bytes_)) return false;
        const unsigned shift = Le16(bytes_, AT_SECTOR_SHIFT);
        return (shift == 9 || shift == 12) && Le16(bytes_, AT_MINI_SECTOR_SHIFT) == 6 &&
               Le32(bytes_, AT_MINI_STREAM_CUTOFF) == MINI_STREAM_CUTOFF;
    }

    std::span<const std::uint8_t> Sector(std::uint32_t id) const {
        return bytes_.subspan((std::size_t{id} + 1) * sector_size_, sector_size_);
    }

    std::span<const std::uint8_t> Entry(std::uint32_t id) const {
        const std::size_t per_sector = sector_size_ / ENTRY_SIZE;
        return Sector(directory_[id / per_sector])
            .subspan((id % per_sector) * ENTRY_SIZE, ENTRY_SIZE);
    }

    // Takes a sector for one structure: it must lie wholly inside the file and belong to no
    // other.
    bool Claim(std::uint32_t id) {
        if (id >= file_sectors_ || claimed_[id]) return false;
        claimed_[id] = true;
        return true;
    }

    // A sector of a chain also needs its entry in the allocation table, which names the next.
    bool ClaimLinked(std::uint32_t id) { return id < fat_.size() && Claim(id); }

    // The allocation table's sectors are listed in the header's 109 slots and then in a chain of
    // extension sectors, each with one slot less and the next one's number last. The header says
    // how many there are of both; the slots after the last listed sector are free.
    bool ReadAllocationTable() {
        const std::size_t count = Le32(bytes_, AT_FAT_SECTORS);
        if (count == 0 || count > file_sectors_) return false;
        const std::size_t per_sector = sector_size_ / 4;
        const std::size_t extension_slots = per_sector - 1;
        const std::size_t extensions =
            count > HEADER_FAT_SLOTS ? CeilDiv(count - HEADER_FAT_SLOTS, extension_slots) : 0;
        if (Le32(bytes_, AT_DIFAT_SECTORS) != extensions) return false;

        std::vector<std::uint32_t> fat_sectors;
        fat_sectors.reserve(count);
        const auto take = [&](std::span<const std::uint8_t> slots, std::size_t n) {
            for (std::size_t k = 0; k < n; ++k) {
                const std::uint32_t id = Le32(slots, 4 * k);
                if (fat_sectors.size() < count) {
                    if (!Claim(id)) return false;
                    fat_sectors.push_back(id);
                } else if (id != FREE_SECTOR && id != END_OF_CHAIN) {
                    return false;
                }
            }
            return true;
        };
        if (!take(bytes_.subspan(AT_HEADER_DIFAT), HEADER_FAT_SLOTS)) return false;
        std::uint32_t next = Le32(bytes_, AT_FIRST_DIFAT_SECTOR);
        for (std::size_t k = 0; k < extensions; ++k) {
            if (!Claim(next)) return false;
            const auto sector = Sector(next);
            if (!take(sector, extension_slots)) return false;
            next = Le32(sector, 4 * extension_slots);
        }
        if (extensions > 0 && next != END_OF_CHAIN && next != FREE_SECTOR) return false;

        fat_.reserve(count * per_sector);
        for (const std::uint32_t id : fat_sectors) {
            const auto sector = Sector(id);
            for (std::size_t k = 0; k < per_sector; ++k) fat_.push_back(Le32(sector, 4 * k));
        }
        return true;
    }

    CompoundFault ReadDirectoryChain() {
        const std::size_t per_sector = sector_size_ / ENTRY_SIZE;
        const std::size_t max_sectors = CeilDiv(max_entries_, per_sector);
        for (std::uint32_t id = Le32(bytes_, AT_FIRST_DIRECTORY_SECTOR); id != END_OF_CHAIN;
             id = fat_[id]) {
            if (directory_.size() >= max_sectors) return CompoundFault::TooManyEntries;
            if (!ClaimLinked(id)) return CompoundFault::DirectoryChain;
            directory_.push_back(id);
        }
        if (directory_.empty()) return CompoundFault::DirectoryChain;
        if (directory_.size() * per_sector > max_entries_) return CompoundFault::TooManyEntries;
        entry_count_ = static_cast<std::uint32_t>(directory_.size() * per_sector);
        return CompoundFault::None;
    }

    std::uint64_t StreamSize(std::span<const std::uint8_t> entry) const {
        const std::uint64_t low = Le32(entry, AT_SIZE);
        if (sector_size_ == 512) return low;  // old writers leave garbage in the high half
        return low | (std::uint64_t{Le32(entry, AT_SIZE + 4)} << 32);
    }

    // Claims the first `sectors` sectors of the chain from `start`.
    bool ClaimChain(std::uint32_t start, std::uint64_t sectors) {
        if (sectors > file_sectors_) return false;
        std::uint32_t id = start;
        for (std::uint64_t k = 0; k < sectors; ++k) {
            if (!ClaimLinked(id)) return false;
            id = fat_[id];
        }
        return true;
    }

    // The mini stream is the root's chain; the mini allocation table has the header's number of
    // sectors. A small stream may use the mini sectors both cover wholly.
    bool ReadMiniStream(std::span<const std::uint8_t> root) {
        const std::uint64_t size = StreamSize(root);
        if (!ClaimChain(Le32(root, AT_START), CeilDiv(size, sector_size_))) return false;
        const std::size_t table_sectors = Le32(bytes_, AT_MINI_FAT_SECTORS);
        if (table_sectors > file_sectors_) return false;
        std::uint32_t id = Le32(bytes_, AT_FIRST_MINI_FAT_SECTOR);
        for (std::size_t k = 0; k < table_sectors; ++k) {
            if (!ClaimLinked(id)) return false;
            const auto sector = Sector(id);
            for (std::size_t j = 0; j < sector_size_ / 4; ++j) {
                mini_fat_.push_back(Le32(sector, 4 * j));
            }
            id = fat_[id];
        }
        mini_fat_.resize(std::min<std::uint64_t>(mini_fat_.size(), size / MINI_SECTOR_SIZE));
        mini_claimed_.assign(mini_fat_.size(), false);
        return true;
    }

    bool ClaimMiniChain(std::uint32_t start, std::uint64_t sectors) {
        std::uint32_t id = start;
        for (std::uint64_t k = 0; k < sectors; ++k) {
            if (id >= mini_fat_.size() || mini_claimed_[id]) return false;
            mini_claimed_[id] = true;
            id = mini_fat_[id];
        }
        return true;
    }

    CompoundFault CheckStream(std::span<const std::uint8_t> entry) {
        if (Le32(entry, AT_CHILD) != NO_ENTRY) return CompoundFault::EntryLink;
        const std::uint64_t size = StreamSize(entry);
        const std::uint32_t start = Le32(entry, AT_START);
        if (size == 0) return CompoundFault::None;  // no sector: the start is not read
        if (size < MINI_STREAM_CUTOFF) {
            return ClaimMiniChain(start, CeilDiv(size, MINI_SECTOR_SIZE))
                       ? CompoundFault::None
                       : CompoundFault::MiniStream;
        }
        return ClaimChain(start, CeilDiv(size, sector_size_)) ? CompoundFault::None
                                                              : CompoundFault::StreamChain;
    }

    // Walks the tree of every storage, the root's first. Each entry is reached once; siblings
    // are not tested for their order or colour, which no reader relies on.
    CompoundFault CheckTree() {
        std::vector<bool> reached(entry_count_, false);
        reached[0] = true;
        std::vector<std::uint32_t> storages = {0};
        while (!storages.empty()) {
            const std::uint32_t storage = storages.back();
            storages.pop_back();
            std::vector<std::u16string> names;
            std::vector<std::uint32_t> pending;
            const auto link = [&](std::uint32_t id) {
                if (id != NO_ENTRY) pending.push_back(id);
            };
            link(Le32(Entry(storage), AT_CHILD));
            while (!pending.empty()) {
                const std::uint32_t id = pending.back();
                pending.pop_back();
                if (id >= entry_count_) return CompoundFault::EntryLink;
                if (reached[id]) return CompoundFault::EntryReachedTwice;
                reached[id] = true;
                ++entries_in_tree_;
                const auto entry = Entry(id);
                const std::uint8_t type = entry[AT_TYPE];
                if (type != TYPE_STORAGE && type != TYPE_STREAM) return CompoundFault::EntryType;
                if (!NameIsSound(entry)) return CompoundFault::EntryName;
                names.push_back(FoldedName(entry));
                link(Le32(entry, AT_LEFT));
                link(Le32(entry, AT_RIGHT));
                if (type == TYPE_STORAGE) {
                    storages.push_back(id);
                } else if (const CompoundFault f = CheckStream(entry); f != CompoundFault::None) {
                    return f;
                }
            }
            std::sort(names.begin(), names.end());
            if (std::adjacent_find(names.begin(), names.end()) != names.end()) {
                return CompoundFault::DuplicateName;
            }
        }
        return CompoundFault::None;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t max_entries_;
    std::size_t sector_size_ = 0;
    std::size_t file_sectors_ = 0;  // whole sectors after the header
    std::vector<bool> claimed_;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> directory_;
    std::uint32_t entry_count_ = 0;
    std::vector<std::uint32_t> mini_fat_;
    std::vector<bool> mini_claimed_;
    std::size_t entries_in_tree_ = 0;
};

}  // namespace

CompoundCheck CheckCompoundStructure(std::span<const std::uint8_t> bytes, std::size_t max_entries) {
    return StructureChecker(bytes, max_entries).Run();
}

}  // namespace zeph
