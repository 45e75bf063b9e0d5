// A short, deterministic stand-in for the fuzzer: seeds mutated at random with a fixed seed, each
// mutant read. Any crash, leak or undefined behaviour is caught by the sanitizers; beyond that a
// mutant either fails with one of the two open texts or opens, and then survives a save; and
// from every compound file that opens, olefile reads the same "Contents" bytes as we do.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "model/scene_file.h"
#include "tests/model/files/file_test_support.h"

// libgsf 1.14.50 leaks a directory entry it drops while opening some damaged files. Its frames
// show up in a leak's stack only with the slow unwinder.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgsf-1.so\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace zeph {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Field {
    std::size_t at;
    std::size_t width;  // bytes
};

// Where a compound file keeps its structure: the fields of the entries in the first directory
// sector and the entries of the first allocation-table sector. None for other files.
std::vector<Field> StructureFields(const Bytes& b) {
    std::vector<Field> fields;
    if (!HasCompoundSignature(b) || b.size() < 512 || (b[0x1E] != 9 && b[0x1E] != 12)) {
        return fields;
    }
    const std::size_t sector_size = std::size_t{1} << b[0x1E];
    const auto sector_at = [&](std::size_t slot) {
        std::uint64_t id = 0;
        for (int i = 0; i < 4; ++i) id |= std::uint64_t{b[slot + i]} << (8 * i);
        return (id + 1) * sector_size;
    };
    static constexpr Field ENTRY_FIELDS[] = {{0x40, 2}, {0x42, 1}, {0x44, 4}, {0x48, 4},
                                             {0x4C, 4}, {0x74, 4}, {0x78, 4}, {0x7C, 4}};
    const std::uint64_t directory = sector_at(0x30);
    for (std::size_t e = 0; e < sector_size / 128; ++e) {
        for (const Field& f : ENTRY_FIELDS) {
            const std::uint64_t at = directory + 128 * e + f.at;
            if (at + f.width <= b.size()) fields.push_back({static_cast<std::size_t>(at), f.width});
        }
    }
    const std::uint64_t table = sector_at(0x4C);
    for (std::size_t k = 0; k < sector_size / 4; ++k) {
        if (table + 4 * k + 4 <= b.size()) {
            fields.push_back({static_cast<std::size_t>(table + 4 * k), 4});
        }
    }
    return fields;
}

Bytes Mutate(Bytes b, std::mt19937& rng) {
    static const std::uint32_t interesting[] = {
        0, 1, 0x7F, 0x80, 0xFF, 0x1000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFA, 0xFFFFFFFE, 0xFFFFFFFF};
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits && !b.empty(); ++e) {
        const std::size_t at = rng() % b.size();
        switch (rng() % 7) {
            case 0:
                b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                break;
            case 1:
                b[at] = static_cast<std::uint8_t>(rng());
                break;
            case 2: {
                const std::uint32_t v = interesting[rng() % std::size(interesting)];
                for (std::size_t i = 0; i < 4 && at + i < b.size(); ++i) {
                    b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
                }
                break;
            }
            case 3:
                b.resize(at);
                break;
            case 4:
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), rng() % 64,
                         static_cast<std::uint8_t>(rng()));
                break;
            case 5: {  // a field of the directory or the allocation table, set to a near value
                const std::vector<Field> fields = StructureFields(b);
                if (fields.empty()) break;
                const Field f = fields[rng() % fields.size()];
                const std::uint32_t v = rng() % 2 ? interesting[rng() % std::size(interesting)]
                                                  : static_cast<std::uint32_t>(rng() % 70);
                for (std::size_t i = 0; i < f.width; ++i) {
                    b[f.at + i] = static_cast<std::uint8_t>(v >> (8 * i));
                }
                break;
            }
            default:  // mostly the header and the directory, where the structure lives
                b[rng() % std::min<std::size_t>(b.size(), 2048)] = static_cast<std::uint8_t>(rng());
                break;
        }
    }
    return b;
}

// From every file in `dir` olefile reads the "Contents" bytes we read.
void ExpectOlefileReadsTheSame(const test::TempDir& dir, const std::map<std::string, Bytes>& ours) {
    if (!std::filesystem::exists(test::PYTHON)) GTEST_SKIP() << "no " << test::PYTHON;
    const auto theirs = test::ReadContentsWithOlefile(dir.path());
    ASSERT_TRUE(theirs) << "olefile_contents.py failed";
    int differ = 0;
    for (const auto& [name, contents] : ours) {
        const test::OlefileContents& other = theirs->at(name);
        if (!other.read) {
            ADD_FAILURE() << name << ": olefile reads no Contents: " << other.error;
        } else if (other.bytes != contents) {
            ADD_FAILURE() << name << ": olefile reads other Contents bytes";
        } else {
            continue;
        }
        if (++differ == 10) return;
    }
}

TEST(LevelReaderMutation, NeverCrashesAndKeepsWhatItOpens) {
    EmbeddedObjects objects;
    objects.count = 1;
    objects.records = {0xFF, 0xFF, 0x00, 0x00, 0x0D, 0x00};
    for (char c : std::string("CZephCntrItem"))
        objects.records.push_back(static_cast<std::uint8_t>(c));
    StorageNode stream;
    stream.name = "CONTENTS";
    stream.data.assign(5000, 0x5A);
    StorageNode storage;
    storage.name = "Embedding 1";
    storage.is_storage = true;
    storage.children = {stream};
    objects.storages = {storage};
    Scene scene;
    scene.regions[0] = {100, 100, 50, 40, 1};

    const auto data = test::SourceDir() / "tests" / "data";
    const std::vector<Bytes> seeds = {
        BuildLevelFile(scene, objects).value(),
        BuildLevelFile(scene, {}).value(),
        WriteContents(scene, objects),
        test::ReadBytes(data / "level_embedded_cfb.bin"),
        test::ReadBytes(data / "level_v14_plain.bin"),
        test::ReadBytes(data / "level_v4.bin"),
    };
    // The compound files that open, by name in `opened_dir`, with the "Contents" bytes we read.
    test::TempDir opened_dir;
    std::map<std::string, Bytes> our_contents;
    int opened = 0;
    int failed = 0;
    for (std::size_t s = 0; s < seeds.size(); ++s) {
        ASSERT_FALSE(seeds[s].empty()) << s;
        ASSERT_TRUE(ReadLevelBytes(seeds[s]).level) << s;
        std::mt19937 rng(static_cast<std::uint32_t>(1000 + s));
        for (int i = 0; i < 800; ++i) {
            const Bytes mutant = Mutate(seeds[s], rng);
            const OpenResult r = ReadLevelBytes(mutant);
            if (!r.level) {
                ++failed;
                ASSERT_TRUE(r.error == TEXT_UNEXPECTED_FORMAT || r.error == TEXT_OPEN_FAILED)
                    << "seed " << s << " mutant " << i << ": " << r.error;
                continue;
            }
            ++opened;
            if (HasCompoundSignature(mutant)) {
                const auto tree = ReadCompoundFile(mutant);
                ASSERT_TRUE(tree) << "seed " << s << " mutant " << i;
                const StorageNode* contents = FindChild(*tree, CONTENTS_STREAM_NAME);
                ASSERT_TRUE(contents != nullptr && !contents->is_storage)
                    << "seed " << s << " mutant " << i;
                const std::string name = "s" + std::to_string(s) + "_m" + std::to_string(i);
                test::WriteBytes(opened_dir / name, mutant);
                our_contents[name] = contents->data;
            }
            if (!r.level->has_scene) continue;
            const auto saved = BuildLevelFile(r.level->scene, r.level->embedded);
            ASSERT_TRUE(saved) << "seed " << s << " mutant " << i;
            const OpenResult again = ReadLevelBytes(*saved);
            ASSERT_TRUE(again.level) << "seed " << s << " mutant " << i;
            ASSERT_EQ(again.level->embedded, r.level->embedded) << "seed " << s << " mutant " << i;
            ASSERT_EQ(WriteContents(again.level->scene, {}), WriteContents(r.level->scene, {}));
        }
    }
    // Both outcomes occur, so the mutants reach past the first checks.
    EXPECT_GT(opened, 100);
    EXPECT_GT(failed, 100);
    EXPECT_GT(our_contents.size(), 200u);
    ExpectOlefileReadsTheSame(opened_dir, our_contents);
}

}  // namespace
}  // namespace zeph
