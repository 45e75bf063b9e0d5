// The structure check of compound files, on one of our own level files damaged by hand: every
// variant the format forbids fails to open with the open-failure text, while what the format
// allows (and other writers do) keeps opening with the same "Contents" olefile reads.
#include "model/compound_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "model/compound_file.h"
#include "model/scene_file.h"
#include "tests/model/files/file_test_support.h"

namespace zeph {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets in the header and in a directory entry.
constexpr std::size_t FAT_SECTORS = 0x2C;
constexpr std::size_t FIRST_DIRECTORY_SECTOR = 0x30;
constexpr std::size_t FIRST_MINI_FAT_SECTOR = 0x3C;
constexpr std::size_t DIFAT_SECTORS = 0x48;
constexpr std::size_t HEADER_DIFAT = 0x4C;
constexpr std::size_t NAME_LENGTH = 0x40;
constexpr std::size_t TYPE = 0x42;
constexpr std::size_t LEFT = 0x44;
constexpr std::size_t RIGHT = 0x48;
constexpr std::size_t CHILD = 0x4C;
constexpr std::size_t START = 0x74;
constexpr std::size_t SIZE = 0x78;
constexpr std::size_t SIZE_HIGH = 0x7C;

constexpr std::uint32_t END = 0xFFFFFFFE;
constexpr std::uint32_t FREE = 0xFFFFFFFF;

// A compound file with one allocation-table sector, as our writer makes them, opened for
// changes by hand. Sectors are 512 bytes unless the header says 4096.
class Image {
  public:
    explicit Image(Bytes b) : bytes(std::move(b)) {}

    std::uint32_t U32(std::size_t at) const {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes.at(at + i)} << (8 * i);
        return v;
    }
    void Set32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void Set16(std::size_t at, std::uint16_t v) {
        bytes.at(at) = static_cast<std::uint8_t>(v);
        bytes.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
    }

    std::size_t SectorSize() const { return std::size_t{1} << bytes.at(0x1E); }
    std::size_t SectorAt(std::uint32_t id) const { return (std::size_t{id} + 1) * SectorSize(); }
    std::uint32_t FileSectors() const {
        return static_cast<std::uint32_t>(bytes.size() / SectorSize() - 1);
    }
    std::size_t FatAt(std::uint32_t sector) const {
        return SectorAt(U32(HEADER_DIFAT)) + 4 * sector;
    }
    std::size_t MiniFatAt(std::uint32_t mini) const {
        return SectorAt(U32(FIRST_MINI_FAT_SECTOR)) + 4 * mini;
    }
    std::vector<std::uint32_t> Chain(std::uint32_t start) const {
        std::vector<std::uint32_t> chain;
        for (std::uint32_t id = start; id != END; id = U32(FatAt(id))) chain.push_back(id);
        return chain;
    }
    std::uint32_t EntryCount() const {
        return static_cast<std::uint32_t>(Chain(U32(FIRST_DIRECTORY_SECTOR)).size() *
                                          (SectorSize() / 128));
    }
    std::size_t EntryAt(std::uint32_t id) const {
        const std::size_t per_sector = SectorSize() / 128;
        return SectorAt(Chain(U32(FIRST_DIRECTORY_SECTOR)).at(id / per_sector)) +
               128 * (id % per_sector);
    }
    // The entry of an ASCII name (the root is "Root Entry").
    std::uint32_t Find(std::string_view name) const {
        for (std::uint32_t id = 0; id < EntryCount(); ++id) {
            if (bytes[EntryAt(id) + TYPE] != 0 && NameOf(id) == name) return id;
        }
        ADD_FAILURE() << "no entry " << name;
        return 0;
    }
    std::uint32_t FirstFreeEntry() const {
        for (std::uint32_t id = 0; id < EntryCount(); ++id) {
            if (bytes[EntryAt(id) + TYPE] == 0) return id;
        }
        ADD_FAILURE() << "no free entry";
        return 0;
    }
    std::size_t Field(std::string_view name, std::size_t offset) const {
        return EntryAt(Find(name)) + offset;
    }
    void Rename(std::string_view from, std::string_view to) {
        const std::size_t at = EntryAt(Find(from));
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + 64), 0);
        for (std::size_t i = 0; i < to.size(); ++i) bytes[at + 2 * i] = to[i];
        Set16(at + NAME_LENGTH, static_cast<std::uint16_t>(2 * to.size() + 2));
    }

    Bytes bytes;

  private:
    std::string NameOf(std::uint32_t id) const {
        const std::size_t at = EntryAt(id);
        std::string name;
        for (std::size_t i = 0; i + 2 < std::min<std::size_t>(bytes[at + NAME_LENGTH], 64);
             i += 2) {
            name += static_cast<char>(bytes[at + i]);
        }
        return name;
    }
};

// A level with one embedded object: "Contents" and "\x01Ole" in the mini stream, the storage's
// "CONTENTS" of 5000 bytes in sectors of its own.
Bytes OurLevelFile() {
    EmbeddedObjects objects;
    objects.count = 1;
    objects.records = {0xFF, 0xFF, 0x00, 0x00, 0x0D, 0x00};
    for (char c : std::string("CZephCntrItem")) {
        objects.records.push_back(static_cast<std::uint8_t>(c));
    }
    StorageNode ole;
    ole.name = "\x01Ole";
    ole.data.assign(20, 0x17);
    StorageNode data;
    data.name = "CONTENTS";
    for (int i = 0; i < 5000; ++i) data.data.push_back(static_cast<std::uint8_t>(i * 7));
    StorageNode storage;
    storage.name = "Embedding 1";
    storage.is_storage = true;
    storage.children = {ole, data};
    objects.storages = {storage};
    Scene scene;
    scene.goal.x = 900;
    return BuildLevelFile(scene, objects).value();
}

struct Variant {
    const char* name;
    CompoundFault fault;
    std::function<void(Image&)> change;
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class DamagedFile : public testing::TestWithParam<Variant> {};

TEST_P(DamagedFile, FailsToOpenWithTheOpenFailureText) {
    Image file(OurLevelFile());
    ASSERT_EQ(CheckCompoundStructure(file.bytes, 4096).fault, CompoundFault::None);
    GetParam().change(file);
    EXPECT_EQ(CheckCompoundStructure(file.bytes, 4096).fault, GetParam().fault);
    if (GetParam().fault != CompoundFault::None) {
        EXPECT_FALSE(ReadCompoundFile(file.bytes));
    }
    const OpenResult r = ReadLevelBytes(file.bytes);
    EXPECT_EQ(r.error, TEXT_OPEN_FAILED);
    EXPECT_FALSE(r.level);
}

// The second sector of the storage's stream "CONTENTS".
std::uint32_t SecondDataSector(const Image& f) {
    return f.U32(f.FatAt(f.U32(f.Field("CONTENTS", START))));
}

const Variant DAMAGED[] = {
    {"contents_of_type_7", CompoundFault::EntryType,
     [](Image& f) { f.bytes[f.Field("Contents", TYPE)] = 7; }},
    {"free_entry_in_the_tree", CompoundFault::EntryType,
     [](Image& f) { f.bytes[f.Field("Embedding 1", TYPE)] = 0; }},
    {"stream_of_type_3", CompoundFault::EntryType,
     [](Image& f) { f.bytes[f.Field("CONTENTS", TYPE)] = 3; }},
    {"second_root_in_the_tree", CompoundFault::EntryType,
     [](Image& f) { f.bytes[f.Field("\x01Ole", TYPE)] = 5; }},
    {"root_of_type_1", CompoundFault::EntryType,
     [](Image& f) { f.bytes[f.EntryAt(0) + TYPE] = 1; }},
    {"entry_outside_the_tree_of_type_6", CompoundFault::EntryType,
     [](Image& f) { f.bytes[f.EntryAt(f.FirstFreeEntry()) + TYPE] = 6; }},
    {"name_length_66", CompoundFault::EntryName,
     [](Image& f) { f.Set16(f.Field("Contents", NAME_LENGTH), 66); }},
    {"name_length_66_in_a_storage", CompoundFault::EntryName,
     [](Image& f) { f.Set16(f.Field("CONTENTS", NAME_LENGTH), 66); }},
    {"name_length_odd", CompoundFault::EntryName,
     [](Image& f) { f.Set16(f.Field("Contents", NAME_LENGTH), 17); }},
    {"name_length_0", CompoundFault::EntryName,
     [](Image& f) { f.Set16(f.Field("Embedding 1", NAME_LENGTH), 0); }},
    {"name_without_its_zero", CompoundFault::EntryName,
     [](Image& f) { f.bytes[f.Field("Contents", 16)] = 'x'; }},
    {"name_with_a_zero_inside", CompoundFault::EntryName,
     [](Image& f) { f.bytes[f.Field("Contents", 6)] = 0; }},
    {"name_with_a_lone_surrogate", CompoundFault::EntryName,
     [](Image& f) { f.Set16(f.Field("\x01Ole", 2), 0xD800); }},
    {"name_with_a_surrogate_pair_cut", CompoundFault::EntryName,
     [](Image& f) { f.Set16(f.Field("\x01Ole", 6), 0xDBFF); }},
    {"root_name_length_66", CompoundFault::EntryName,
     [](Image& f) { f.Set16(f.EntryAt(0) + NAME_LENGTH, 66); }},
    {"child_id_past_the_last_entry", CompoundFault::EntryLink,
     [](Image& f) { f.Set32(f.EntryAt(0) + CHILD, f.EntryCount()); }},
    {"sibling_id_past_the_last_entry", CompoundFault::EntryLink,
     [](Image& f) { f.Set32(f.Field("Contents", RIGHT), 0x7FFFFFFF); }},
    {"child_id_in_a_storage_past_the_last_entry", CompoundFault::EntryLink,
     [](Image& f) { f.Set32(f.Field("Embedding 1", CHILD), f.EntryCount() + 3); }},
    {"root_with_a_sibling", CompoundFault::EntryLink,
     [](Image& f) { f.Set32(f.EntryAt(0) + LEFT, f.Find("Contents")); }},
    {"stream_with_a_child", CompoundFault::EntryLink,
     [](Image& f) { f.Set32(f.Field("Contents", CHILD), f.Find("\x01Ole")); }},
    {"sibling_loop", CompoundFault::EntryReachedTwice,
     [](Image& f) { f.Set32(f.Field("Contents", LEFT), f.Find("Contents")); }},
    {"sibling_loop_through_the_parent", CompoundFault::EntryReachedTwice,
     [](Image& f) { f.Set32(f.Field("\x01Ole", LEFT), f.Find("Embedding 1")); }},
    {"entry_in_two_storages", CompoundFault::EntryReachedTwice,
     [](Image& f) { f.Set32(f.Field("CONTENTS", RIGHT), f.Find("Contents")); }},
    {"root_as_a_sibling", CompoundFault::EntryReachedTwice,
     [](Image& f) { f.Set32(f.Field("CONTENTS", LEFT), 0); }},
    {"names_equal_but_for_case", CompoundFault::DuplicateName,
     [](Image& f) { f.Rename("\x01Ole", "contents"); }},
    {"stream_size_beyond_the_file", CompoundFault::StreamChain,
     [](Image& f) {
         f.Set32(f.Field("CONTENTS", SIZE), static_cast<std::uint32_t>(f.bytes.size() + 1));
     }},
    {"stream_size_far_beyond_the_file", CompoundFault::StreamChain,
     [](Image& f) { f.Set32(f.Field("CONTENTS", SIZE), 0x7FFFFFF0); }},
    {"small_stream_grown_into_a_big_one", CompoundFault::StreamChain,
     [](Image& f) { f.Set32(f.Field("Contents", SIZE), 9000); }},
    {"stream_longer_than_its_chain", CompoundFault::StreamChain,
     [](Image& f) { f.Set32(f.Field("CONTENTS", SIZE), 5000 + 512); }},
    {"chain_broken_off", CompoundFault::StreamChain,
     [](Image& f) { f.Set32(f.FatAt(f.U32(f.Field("CONTENTS", START))), FREE); }},
    {"chain_leaving_the_file", CompoundFault::StreamChain,
     [](Image& f) { f.Set32(f.FatAt(f.U32(f.Field("CONTENTS", START))), f.FileSectors()); }},
    {"chain_loop", CompoundFault::StreamChain,
     [](Image& f) { f.Set32(f.FatAt(SecondDataSector(f)), f.U32(f.Field("CONTENTS", START))); }},
    {"stream_in_the_directory_sectors", CompoundFault::StreamChain,
     [](Image& f) { f.Set32(f.Field("CONTENTS", START), f.U32(FIRST_DIRECTORY_SECTOR)); }},
    {"stream_in_the_mini_stream_sectors", CompoundFault::StreamChain,
     [](Image& f) { f.Set32(f.Field("CONTENTS", START), f.U32(f.EntryAt(0) + START)); }},
    {"small_stream_longer_than_its_chain", CompoundFault::MiniStream,
     [](Image& f) { f.Set32(f.Field("\x01Ole", SIZE), 200); }},
    {"mini_chain_broken_off", CompoundFault::MiniStream,
     [](Image& f) { f.Set32(f.MiniFatAt(f.U32(f.Field("Contents", START))), END); }},
    {"mini_chain_loop", CompoundFault::MiniStream,
     [](Image& f) {
         const std::uint32_t first = f.U32(f.Field("Contents", START));
         f.Set32(f.MiniFatAt(f.U32(f.MiniFatAt(first))), first);
     }},
    {"small_streams_sharing_a_mini_sector", CompoundFault::MiniStream,
     [](Image& f) { f.Set32(f.Field("\x01Ole", START), f.U32(f.Field("Contents", START))); }},
    {"mini_stream_shorter_than_its_streams", CompoundFault::MiniStream,
     [](Image& f) { f.Set32(f.EntryAt(0) + SIZE, 64); }},
    {"mini_stream_beyond_the_file", CompoundFault::MiniStream,
     [](Image& f) { f.Set32(f.EntryAt(0) + SIZE, 0x7FFFFFF0); }},
    {"mini_table_outside_the_file", CompoundFault::MiniStream,
     [](Image& f) { f.Set32(FIRST_MINI_FAT_SECTOR, 100000); }},
    {"directory_chain_loop", CompoundFault::DirectoryChain,
     [](Image& f) {
         const auto chain = f.Chain(f.U32(FIRST_DIRECTORY_SECTOR));
         f.Set32(f.FatAt(chain.back()), chain.front());
     }},
    {"directory_outside_the_file", CompoundFault::DirectoryChain,
     [](Image& f) { f.Set32(FIRST_DIRECTORY_SECTOR, f.FileSectors() + 1); }},
    {"table_sector_outside_the_file", CompoundFault::AllocationTable,
     [](Image& f) { f.Set32(HEADER_DIFAT, f.FileSectors()); }},
    {"table_sector_count_too_high", CompoundFault::AllocationTable,
     [](Image& f) { f.Set32(FAT_SECTORS, 2); }},
    {"table_sector_count_0", CompoundFault::AllocationTable,
     [](Image& f) { f.Set32(FAT_SECTORS, 0); }},
    {"extension_sector_count_wrong", CompoundFault::AllocationTable,
     [](Image& f) { f.Set32(DIFAT_SECTORS, 1); }},
    {"table_sector_listed_after_the_last", CompoundFault::AllocationTable,
     [](Image& f) { f.Set32(HEADER_DIFAT + 4, 0); }},
    {"table_sector_in_the_directory_chain", CompoundFault::DirectoryChain,
     [](Image& f) { f.Set32(HEADER_DIFAT, f.U32(FIRST_DIRECTORY_SECTOR)); }},
    {"mini_sector_shift_7", CompoundFault::Header, [](Image& f) { f.bytes[0x20] = 7; }},
    {"no_contents", CompoundFault::None, [](Image& f) { f.Rename("Contents", "Contentz"); }},
    {"contents_a_storage", CompoundFault::None,
     [](Image& f) { f.bytes[f.Field("Contents", TYPE)] = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Variants, DamagedFile, testing::ValuesIn(DAMAGED),
                         [](const auto& info) { return std::string(info.param.name); });

// Four small streams in the root, linked in a tree of the writer's choosing. However the tree
// orders them, some two of them are not next to each other in a walk of it.
constexpr const char* FOUR_STREAMS[] = {"A", "B", "C", "D"};

Bytes FourStreamFile() {
    StorageNode root;
    root.name = "Root Entry";
    root.is_storage = true;
    for (const char* name : FOUR_STREAMS) {
        StorageNode stream;
        stream.name = name;
        stream.data.assign(10, static_cast<std::uint8_t>(name[0]));
        root.children.push_back(stream);
    }
    return WriteCompoundFile(root).value();
}

// Every two children of one storage, wherever the tree puts them, are compared: names that
// differ only in the case of letters are one name to the reader on Windows, and which of the two
// streams "Contents" would be read depends on the reader.
TEST(DuplicateNames, AnyTwoChildrenOfAStorageAreCompared) {
    for (const char* first : FOUR_STREAMS) {
        for (const char* second : FOUR_STREAMS) {
            if (std::string_view(first) >= second) continue;
            SCOPED_TRACE(std::string(first) + " and " + second);
            Image file(FourStreamFile());
            ASSERT_EQ(CheckCompoundStructure(file.bytes, 4096).fault, CompoundFault::None);
            file.Rename(first, "Contents");
            file.Rename(second, "Contentz");
            EXPECT_EQ(CheckCompoundStructure(file.bytes, 4096).fault, CompoundFault::None);
            file.Rename("Contentz", "CONTENTS");
            EXPECT_EQ(CheckCompoundStructure(file.bytes, 4096).fault, CompoundFault::DuplicateName);
            EXPECT_FALSE(ReadCompoundFile(file.bytes));
            EXPECT_EQ(ReadLevelBytes(file.bytes).error, TEXT_OPEN_FAILED);
        }
    }
}

// Variants of the same file that the format allows: they open with the tree of the original.
const Variant ALLOWED[] = {
    {"size_high_bits_in_512_byte_sectors", CompoundFault::None,
     [](Image& f) {
         f.Set32(f.Field("Contents", SIZE_HIGH), 0xDEADBEEF);
         f.Set32(f.Field("CONTENTS", SIZE_HIGH), 1);
         f.Set32(f.EntryAt(0) + SIZE_HIGH, 0xFFFFFFFF);
     }},
    {"free_entries_holding_anything", CompoundFault::None,
     [](Image& f) {
         for (std::uint32_t id = 0; id < f.EntryCount(); ++id) {
             const std::size_t at = f.EntryAt(id);
             if (f.bytes[at + TYPE] != 0) continue;
             for (std::size_t i = 0; i < 128; ++i)
                 f.bytes[at + i] = static_cast<std::uint8_t>(0xA5 + i);
             f.bytes[at + TYPE] = 0;
         }
     }},
    {"entry_outside_the_tree", CompoundFault::None,
     [](Image& f) {
         const std::size_t at = f.EntryAt(f.FirstFreeEntry());
         f.bytes[at + TYPE] = 2;
         f.Set16(at + NAME_LENGTH, 200);
         f.Set32(at + CHILD, 0x12345678);
         f.Set32(at + SIZE, 0x7FFFFFFF);
     }},
    {"storage_start_and_size", CompoundFault::None,
     [](Image& f) {
         f.Set32(f.Field("Embedding 1", START), 12345);
         f.Set32(f.Field("Embedding 1", SIZE), 0xFFFFFFFF);
     }},
    {"chain_longer_than_its_stream", CompoundFault::None,
     [](Image& f) {
         const std::uint32_t added = f.FileSectors();
         f.bytes.resize(f.bytes.size() + f.SectorSize(), 0x33);
         f.Set32(f.FatAt(f.Chain(f.U32(f.Field("CONTENTS", START))).back()), added);
         f.Set32(f.FatAt(added), END);
     }},
    {"header_slots_after_the_table_ending_the_chain", CompoundFault::None,
     [](Image& f) {
         for (std::size_t k = 1; k < 109; ++k) f.Set32(HEADER_DIFAT + 4 * k, END);
     }},
};

class AllowedVariant : public testing::TestWithParam<Variant> {};

TEST_P(AllowedVariant, OpensWithTheSameTree) {
    const Bytes original = OurLevelFile();
    Image file(original);
    GetParam().change(file);
    EXPECT_EQ(CheckCompoundStructure(file.bytes, 4096).fault, CompoundFault::None);
    const auto tree = ReadCompoundFile(file.bytes);
    ASSERT_TRUE(tree);
    EXPECT_EQ(*tree, ReadCompoundFile(original).value());
    const OpenResult r = ReadLevelBytes(file.bytes);
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_EQ(r.level->scene.goal.x, 900);
    EXPECT_EQ(r.level->embedded.storages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Variants, AllowedVariant, testing::ValuesIn(ALLOWED),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AllowedVariants, OlefileReadsTheSameContents) {
    if (!std::filesystem::exists(test::PYTHON)) GTEST_SKIP() << "no " << test::PYTHON;
    const test::TempDir dir;
    const Bytes original = OurLevelFile();
    for (const Variant& v : ALLOWED) {
        Image file(original);
        v.change(file);
        test::WriteBytes(dir / v.name, file.bytes);
    }
    const auto theirs = test::ReadContentsWithOlefile(dir.path());
    ASSERT_TRUE(theirs);
    const Bytes ours = FindChild(ReadCompoundFile(original).value(), "Contents")->data;
    for (const Variant& v : ALLOWED) {
        const test::OlefileContents& c = theirs->at(v.name);
        EXPECT_TRUE(c.read) << v.name << ": " << c.error;
        EXPECT_EQ(c.bytes, ours) << v.name;
    }
}

TEST(DamagedFile, AnEmptyContentsStillOpens) {
    Image file(OurLevelFile());
    file.Set32(file.Field("Contents", SIZE), 0);
    EXPECT_EQ(CheckCompoundStructure(file.bytes, 4096).fault, CompoundFault::None);
    const OpenResult r = ReadLevelBytes(file.bytes);
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_FALSE(r.level->has_scene);
}

TEST(AllowedVariants, ANameWithASurrogatePairOpens) {
    Image file(OurLevelFile());
    const std::size_t name = file.Field("Embedding 1", 0);
    file.Set16(name, 0xD83D);  // U+1F600 in place of "Em"
    file.Set16(name + 2, 0xDE00);
    EXPECT_EQ(CheckCompoundStructure(file.bytes, 4096).fault, CompoundFault::None);
    const OpenResult r = ReadLevelBytes(file.bytes);
    ASSERT_TRUE(r.level) << r.error;
    ASSERT_EQ(r.level->embedded.storages.size(), 1u);
    EXPECT_EQ(r.level->embedded.storages[0].name,
              "\xF0\x9F\x98\x80"
              "bedding 1");
}

// In files of 4096-byte sectors all 64 bits of a size count.
TEST(Version4File, OpensAndCountsTheHighBitsOfASize) {
    const Bytes original = test::ReadBytes(test::SourceDir() / "tests" / "data" / "level_v4.bin");
    ASSERT_EQ(CheckCompoundStructure(original, 4096).fault, CompoundFault::None);
    const OpenResult r = ReadLevelBytes(original);
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_EQ(r.level->scene.goal.x, 900);
    for (const char* name : {"Contents", "CONTENTS", "Root Entry"}) {
        Image file(original);
        file.Set32(file.Field(name, SIZE_HIGH), 1);
        EXPECT_NE(CheckCompoundStructure(file.bytes, 4096).fault, CompoundFault::None) << name;
        EXPECT_EQ(ReadLevelBytes(file.bytes).error, TEXT_OPEN_FAILED) << name;
    }
}

}  // namespace
}  // namespace zeph
