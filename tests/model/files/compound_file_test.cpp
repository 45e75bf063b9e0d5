/*
 * Builds small storage trees in memory, turns them into compound-file bytes with WriteCompoundFile
 * and compares what ReadCompoundFile makes of those bytes. The remaining tests probe the edges:
 * the signature, name lengths, child lookup, size and depth limits, damaged headers and oversized
 * directories. CheckCompoundStructure reports why a file is refused, while ReadCompoundFile only
 * yields no tree. Where ReadLevelBytes is called too, it shows that the refusal reaches level
 * loading as TEXT_OPEN_FAILED.
 */
#include "model/compound_file.h"

#include <gtest/gtest.h>

#include "model/compound_check.h"
#include "model/scene_file.h"
#include "tests/model/files/file_test_support.h"

namespace zeph {
namespace {

using test::TempDir;

StorageNode Stream(std::string name, std::vector<std::uint8_t> data) {
    StorageNode n;
    n.name = std::move(name);
    n.data = std::move(data);
    return n;
}

// `id` is repeated over the whole class id, so storages given different ids can be told apart
// after a round trip.
StorageNode Storage(std::string name, std::vector<StorageNode> children, std::uint8_t id = 0) {
    StorageNode n;
    n.name = std::move(name);
    n.is_storage = true;
    n.class_id.fill(id);
    n.children = std::move(children);
    return n;
}

// Values wrap modulo 256: Pattern(5, 7) is 7, 38, 69, 100, 131. The seed shifts the sequence, so
// streams with different seeds here differ from their first byte.
std::vector<std::uint8_t> Pattern(std::size_t n, unsigned seed) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 31 + seed);
    return b;
}

TEST(CompoundSignature, IsTheExactEightBytes) {
    std::vector<std::uint8_t> b(COMPOUND_SIGNATURE.begin(), COMPOUND_SIGNATURE.end());
    EXPECT_TRUE(HasCompoundSignature(b));
    b.push_back(0);
    EXPECT_TRUE(HasCompoundSignature(b));
    // A view of the first seven bytes: a prefix of the signature is not enough, though bytes after
    // it are allowed.
    EXPECT_FALSE(HasCompoundSignature({b.data(), 7}));
    b[7] ^= 1;
    EXPECT_FALSE(HasCompoundSignature(b));
    EXPECT_FALSE(HasCompoundSignature({}));
}

TEST(CompoundFile, WritesAndReadsATreeUnchanged) {
    // Lengths 4095, 4096 and 4097 straddle the 4096-byte cutoff below which streams live in the
    // mini-stream. An empty stream and an empty storage are included because they have no data to
    // point at.
    StorageNode root = Storage(
        "Root Entry",
        {Stream("Contents", Pattern(3088, 1)),
         Storage("Embedding 1",
                 {Stream("\x01Ole", Pattern(20, 2)), Stream("CONTENTS", Pattern(100000, 3)),
                  Stream("aC", Pattern(4095, 4)), Stream("Ab", Pattern(4096, 5)),
                  Stream("AD", Pattern(4097, 6)), Stream("empty", {}), Storage("none", {}, 9)},
                 0x42),
         Storage("Embedding 2", {Storage("Deep", {Stream("ｴﾝﾍﾞｯﾄﾞ", Pattern(5, 7))}, 3)}, 0x43)},
        0x41);
    const auto bytes = WriteCompoundFile(root);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(HasCompoundSignature(*bytes));
    const auto back = ReadCompoundFile(*bytes);
    ASSERT_TRUE(back);
    // The tree comes back in directory order, not in the order written above, so the expected tree
    // must be sorted before children are compared.
    SortEntries(root);
    EXPECT_EQ(back->class_id, root.class_id);
    EXPECT_EQ(back->children, root.children);
    // Directory order: length first, then the upper-case name.
    const StorageNode& e1 = back->children[1];
    ASSERT_EQ(e1.name, "Embedding 1");
    std::vector<std::string> names;
    for (const auto& c : e1.children) names.push_back(c.name);
    // Plain byte order would put "AD" before "Ab" and "aC"; upper-casing gives AB, AC, AD.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Ab", "aC", "AD", "\x01Ole", "none", "empty", "CONTENTS"}));
}

// More than 109 allocation-table sectors: the header lists the first, extension sectors the rest.
TEST(CompoundFile, ReadsAFileWhoseTableNeedsExtensionSectors) {
    // 9 MiB is 18432 sectors of 512 bytes. At 128 four-byte table entries a sector, that takes at
    // least 144 table sectors, more than 109.
    const StorageNode root =
        Storage("Root Entry", {Stream("big", Pattern(std::size_t{9} << 20, 3))});
    const auto bytes = WriteCompoundFile(root);
    ASSERT_TRUE(bytes);
    ASSERT_GT(bytes->size(), std::size_t{109} * 128 * 512);
    EXPECT_EQ(CheckCompoundStructure(*bytes, 4096).fault, CompoundFault::None);
    const auto back = ReadCompoundFile(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->children, root.children);
}

TEST(CompoundFile, RefusesNamesTooLongForADirectoryEntry) {
    // A directory entry holds 32 UTF-16 units including the terminator, so 31 characters fit and
    // 32 do not. The last case puts the long name one storage down, so checking only the root's
    // children would miss it.
    EXPECT_TRUE(WriteCompoundFile(Storage("Root Entry", {Stream(std::string(31, 'a'), {1})})));
    EXPECT_FALSE(WriteCompoundFile(Storage("Root Entry", {Stream(std::string(32, 'a'), {1})})));
    EXPECT_FALSE(WriteCompoundFile(
        Storage("Root Entry", {Storage("s", {Stream(std::string(40, 'b'), {})})})));
}

TEST(CompoundFile, FindsChildrenRegardlessOfCase) {
    const StorageNode root = Storage("R", {Stream("Contents", {1}), Storage("Embedding 1", {})});
    ASSERT_NE(FindChild(root, "CONTENTS"), nullptr);
    EXPECT_EQ(FindChild(root, "contents")->data, std::vector<std::uint8_t>{1});
    EXPECT_TRUE(FindChild(root, "EMBEDDING 1")->is_storage);
    EXPECT_EQ(FindChild(root, "Content"), nullptr);
    EXPECT_EQ(FindChild(root, "Contents "), nullptr);
}

TEST(CompoundFile, RefusesFilesBeyondItsLimits) {
    // Each pass wraps the previous tree, leaving the leaf under 40 storages. Writing that depth
    // succeeds; reading refuses it by default and accepts it with a depth limit of 64. The final 0
    // there does not act as a zero-byte cap, since the leaf holds one byte.
    StorageNode nested = Stream("leaf", {1});
    for (int i = 0; i < 40; ++i)
        nested = Storage(std::string("s").append(std::to_string(i)), {nested});
    const auto deep = WriteCompoundFile(Storage("Root Entry", {nested}));
    ASSERT_TRUE(deep);
    EXPECT_FALSE(ReadCompoundFile(*deep));
    EXPECT_TRUE(ReadCompoundFile(*deep, CompoundLimits{4096, 64, 0}));

    const auto big = WriteCompoundFile(Storage("Root Entry", {Stream("a", Pattern(50000, 1))}));
    ASSERT_TRUE(big);
    // The byte limit is inclusive: a 50000-byte stream passes at 50000 and fails at 49999.
    EXPECT_TRUE(ReadCompoundFile(*big, CompoundLimits{4096, 32, 50000}));
    EXPECT_FALSE(ReadCompoundFile(*big, CompoundLimits{4096, 32, 49999}));
}

TEST(CompoundFile, RefusesDamagedFiles) {
    const auto good =
        WriteCompoundFile(Storage("Root Entry", {Stream("Contents", Pattern(5000, 1))}));
    ASSERT_TRUE(good);
    ASSERT_TRUE(ReadCompoundFile(*good));
    auto cut = *good;
    // Leaves the 512-byte header and a single sector, so the stream's sectors are gone.
    cut.resize(1024);
    auto cutoff = *good;
    // Second byte of a little-endian field: 0x1000 becomes 0x2000.
    cutoff[0x39] = 0x20;  // mini-stream cutoff 8192
    auto sector_shift = *good;
    // Declares 1024-byte sectors (1 << 10); the format uses shifts 9 and 12.
    sector_shift[0x1E] = 10;
    auto zeros = std::vector<std::uint8_t>(4096, 0);
    // Passes the signature test, so the refusal has to come from the header fields behind it.
    std::copy(COMPOUND_SIGNATURE.begin(), COMPOUND_SIGNATURE.end(), zeros.begin());
    for (const auto& bad : {cut, cutoff, sector_shift, zeros}) {
        EXPECT_FALSE(ReadCompoundFile(bad));
        EXPECT_EQ(ReadLevelBytes(bad).error, TEXT_OPEN_FAILED);
    }
}

// libgsf opens the directory recursively, one level per entry of a degenerate tree: a file of
// fifty thousand entries overflows the stack unless it is refused first.
TEST(CompoundFile, RefusesDirectoriesTooLargeToOpenSafely) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    TempDir dir;
    const auto make = [&](int n) {
        const auto path = dir / ("wide" + std::to_string(n));
        const auto r =
            test::Run("/usr/bin/python3 " +
                      test::Quote((test::ToolsDir() / "make_wide_directory.py").string()) + " " +
                      test::Quote(path.string()) + " " + std::to_string(n));
        EXPECT_EQ(r.status, 0);
        return test::ReadBytes(path);
    };
    const auto small = make(100);
    // 26 sectors of four entries.
    EXPECT_EQ(CheckCompoundStructure(small, 104).fault, CompoundFault::None);
    // The limit counts directory slots, used or not: 100 children and the root need 101, which
    // rounds up to 26 * 4 = 104.
    EXPECT_EQ(CheckCompoundStructure(small, 103).fault, CompoundFault::TooManyEntries);
    const auto tree = ReadCompoundFile(small);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->children.size(), 100u);
    EXPECT_FALSE(ReadCompoundFile(small, CompoundLimits{103, 32, 0}));
    // 5000 lies just past the 4096 limit; 100000 is well beyond the size that would overflow the
    // stack, so it must be refused before libgsf opens it.
    for (const int n : {5000, 100000}) {
        const auto wide = make(n);
        EXPECT_EQ(CheckCompoundStructure(wide, 4096).fault, CompoundFault::TooManyEntries) << n;
        EXPECT_FALSE(ReadCompoundFile(wide)) << n;
        EXPECT_EQ(ReadLevelBytes(wide).error, TEXT_OPEN_FAILED) << n;
    }
}

}  // namespace
}  // namespace zeph
