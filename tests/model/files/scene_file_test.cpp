#include "model/scene_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "model/convert.h"
#include "tests/model/files/file_test_support.h"
#include "tests/support/case_names.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

constexpr std::size_t PARTICLE_AT = 4;
constexpr std::size_t GOAL_AT = 44;
constexpr std::size_t CHARGES_AT = 84;
constexpr std::size_t REGIONS_AT = 2484;
constexpr std::size_t RECORD = 40;

std::int32_t IntAt(const std::vector<std::uint8_t>& b, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{b[offset + i]} << (8 * i);
    return static_cast<std::int32_t>(v);
}

std::vector<std::int32_t> RecordAt(const std::vector<std::uint8_t>& b, std::size_t offset) {
    std::vector<std::int32_t> slots;
    for (std::size_t i = 0; i < 10; ++i) slots.push_back(IntAt(b, offset + 4 * i));
    return slots;
}

// Every stored field distinct, fractions in the values, and fields the file must not carry set.
Scene DistinctScene() {
    Scene s;
    Particle& p = s.particle;
    p.x = 901;
    p.y = 902;
    p.vx = 903;
    p.ax = 904;
    p.launch.start_x = 101.7;
    p.launch.start_y = -102.2;
    p.launch.start_vx = 103;
    p.launch.start_vy = 104;
    p.thrust_x = 105;
    p.thrust_y = 106;
    p.launch.thrust_ax = 55;
    p.launch.thrust_ay = 56;
    p.radius = 107;
    p.launch.charge = 108;
    p.launch.drag = 0.29;
    s.goal = {201, 202, 203, 204.9};
    for (int i = 0; i < MAX_CHARGES; ++i) {
        s.charges[i] = {1000.0 + i, 2000.0 + i, (i % 2 ? -1 : 1) * (3000.0 + i), 4000.0 + i};
    }
    s.charges[5].charge = 0;  // free, with a stale position and radius
    for (int j = 0; j < MAX_REGIONS; ++j) {
        s.regions[j] = {5000.0 + j, 6000.0 + j, 7000.0 + j, 8000.0 + j, 0x00ABCD00u + j};
    }
    return s;
}

TEST(WriteContents, LaysOutEveryRecordSlotIn3088Bytes) {
    const Scene s = DistinctScene();
    const auto b = WriteContents(s, {});
    ASSERT_EQ(b.size(), CONTENTS_SIZE_WITHOUT_OBJECTS);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 4),
              (std::vector<std::uint8_t>{0x0F, 0x10, 0x00, 0x00}));
    // Current thrust, not the thrust strengths; drag x 100.
    EXPECT_EQ(RecordAt(b, PARTICLE_AT),
              (std::vector<std::int32_t>{101, -102, 103, 104, 105, 106, 107, 108, 29, 0}));
    EXPECT_EQ(RecordAt(b, GOAL_AT),
              (std::vector<std::int32_t>{201, 202, 0, 0, 0, 0, 204, 0, 0, 0}));
    for (int i = 0; i < MAX_CHARGES; ++i) {
        const PointCharge& c = s.charges[i];
        EXPECT_EQ(RecordAt(b, CHARGES_AT + RECORD * i),
                  (std::vector<std::int32_t>{TruncToInt32(c.x), TruncToInt32(c.y), 0, 0, 0, 0,
                                             TruncToInt32(c.radius), TruncToInt32(c.charge), 0, 0}))
            << "charge " << i;
    }
    for (int j = 0; j < MAX_REGIONS; ++j) {
        EXPECT_EQ(RecordAt(b, REGIONS_AT + RECORD * j),
                  (std::vector<std::int32_t>{5000 + j, 6000 + j, 0, 0, 0, 0, 8000 + j, 7000 + j,
                                             static_cast<std::int32_t>(0x00ABCD00 + j), 0}))
            << "region " << j;
    }
    EXPECT_EQ(IntAt(b, SCENE_BLOCK_SIZE), 0);
}

TEST(WriteContents, AppendsTheCarriedObjectRecordsAfterTheirCount) {
    EmbeddedObjects e;
    e.count = 2;
    e.records = {0xFF, 0xFF, 0x00, 0x00, 0x42};
    const auto b = WriteContents(Scene{}, e);
    ASSERT_EQ(b.size(), CONTENTS_SIZE_WITHOUT_OBJECTS + 5);
    EXPECT_EQ(IntAt(b, SCENE_BLOCK_SIZE), 2);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + CONTENTS_SIZE_WITHOUT_OBJECTS, b.end()),
              e.records);
}

LoadedLevel Reopen(const Scene& s) {
    const OpenResult r = ReadContents(WriteContents(s, {}));
    EXPECT_TRUE(r.level.has_value()) << r.error;
    return r.level.value_or(LoadedLevel{});
}

TEST(SceneFile, EveryValueComesBackAsAWholeNumber) {
    Scene s;
    s.charges[0] = {12.9, -0.5, 1000, 7.83};  // radius derived from a charge as a fraction
    s.charges[1] = {30, 40, 0.7, 3};          // |charge| < 1: written 0, a free slot
    s.charges[2] = {30, 40, -0.99, 3};
    s.charges[3] = {30, 40, -1.5, 3};
    const LoadedLevel l = Reopen(s);
    EXPECT_EQ(l.scene.charges[0].x, 12);
    EXPECT_EQ(l.scene.charges[0].y, 0);
    EXPECT_EQ(l.scene.charges[0].radius, 7);
    EXPECT_TRUE(IsFree(l.scene.charges[1]));
    EXPECT_TRUE(IsFree(l.scene.charges[2]));
    EXPECT_EQ(l.scene.charges[3].charge, -1);
}

// The start dialog stores its drag entry x 0.01; every whole entry is written as entered and
// comes back as entered, and again after a second save.
TEST(SceneFile, DragEntriesRoundTripExactly) {
    for (int entry = 0; entry <= 1000; ++entry) {
        for (const double drag : {entry / 100.0, entry * 0.01}) {
            Scene s;
            s.particle.launch.drag = drag;
            const auto first = WriteContents(s, {});
            ASSERT_EQ(IntAt(first, PARTICLE_AT + 32), entry) << drag;
            const LoadedLevel l = Reopen(s);
            EXPECT_EQ(l.scene.particle.launch.drag, entry * 0.01);
            EXPECT_EQ(IntAt(WriteContents(l.scene, {}), PARTICLE_AT + 32), entry);
        }
    }
}

struct DragCase {
    const char* name;
    double drag;  // as the start dialog stores it: the entry x 0.01
    std::int32_t written;
};
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name << ": drag " << test::Shortest(c.drag) << " written as " << c.written;
}

class DragWritten : public testing::TestWithParam<DragCase> {};

// The whole part of the percent as entered, as every other field keeps its whole part.
TEST_P(DragWritten, AsTheWholePartOfThePercentEntered) {
    Scene s;
    s.particle.launch.drag = GetParam().drag;
    EXPECT_EQ(IntAt(WriteContents(s, {}), PARTICLE_AT + 32), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DragWritten,
    testing::Values(
        DragCase{"entry_29", 29 * 0.01, 29}, DragCase{"entry_29_by_100", 29 / 100.0, 29},
        DragCase{"entry_29_7", 29.7 * 0.01, 29}, DragCase{"entry_29_7_by_100", 29.7 / 100.0, 29},
        DragCase{"entry_0_5", 0.5 * 0.01, 0}, DragCase{"entry_99_9", 99.9 * 0.01, 99},
        DragCase{"entry_99_99", 99.99 * 0.01, 99}, DragCase{"entry_100", 100 * 0.01, 100},
        DragCase{"entry_57", 57 * 0.01, 57}, DragCase{"entry_0_01", 0.01 * 0.01, 0},
        DragCase{"entry_1000", 1000 * 0.01, 1000}, DragCase{"entry_minus_29", -29 * 0.01, -29},
        DragCase{"entry_minus_29_7", -29.7 * 0.01, -29},
        DragCase{"entry_minus_0_5", -0.5 * 0.01, 0},
        DragCase{"huge_keeps_the_low_32_bits", 3e9,
                 static_cast<std::int32_t>(300000000000 & 0xFFFFFFFF)},
        DragCase{"beyond_64_bits", 1e300, 0}, DragCase{"infinite", HUGE_VAL, 0},
        DragCase{"not_a_number", std::nan(""), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A stream of the given version: header, particle, goal and charges of DistinctScene, then
// `regions` region records, then `tail`.
std::vector<std::uint8_t> ContentsOfVersion(std::uint8_t version, int regions,
                                            const std::vector<std::uint8_t>& tail) {
    const auto full = WriteContents(DistinctScene(), {});
    std::vector<std::uint8_t> b(full.begin(), full.begin() + REGIONS_AT + RECORD * regions);
    b[1] = version;
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

std::vector<std::uint8_t> ItemRecords() {
    std::vector<std::uint8_t> r = {0xFF, 0xFF, 0x00, 0x00, 0x0D, 0x00};
    for (char c : std::string("CZephCntrItem")) r.push_back(static_cast<std::uint8_t>(c));
    r.insert(r.end(), {1, 2, 3, 4});
    return r;
}

std::vector<std::uint8_t> CountThen(std::uint32_t count, const std::vector<std::uint8_t>& rest) {
    std::vector<std::uint8_t> b(4 + rest.size());
    for (std::size_t i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(count >> (8 * i));
    std::copy(rest.begin(), rest.end(), b.begin() + 4);
    return b;
}

struct VersionCase {
    const char* name;
    std::uint8_t version_byte;
    int regions_in_file;
    std::vector<std::uint8_t> tail;
    std::int32_t version;
    int region_records;
    bool thrust_scaled;
    std::uint32_t objects;
};
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name << ": version byte " << static_cast<int>(c.version_byte) << ", "
        << c.regions_in_file << " regions, " << c.tail.size() << " bytes after them: version "
        << c.version << ", " << c.region_records << " region records, "
        << (c.thrust_scaled ? "thrust scaled" : "thrust as stored") << ", " << c.objects
        << " objects";
}

class SceneFileVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(SceneFileVersion, ReadsTheLayoutOfItsVersion) {
    const VersionCase& c = GetParam();
    const OpenResult r = ReadContents(ContentsOfVersion(c.version_byte, c.regions_in_file, c.tail));
    ASSERT_TRUE(r.level) << r.error;
    const LoadedLevel& l = *r.level;
    EXPECT_EQ(l.version, c.version);
    EXPECT_EQ(l.region_records, c.region_records);
    EXPECT_EQ(l.scene.particle.thrust_x, c.thrust_scaled ? 105 * 1.2 : 105);
    EXPECT_EQ(l.scene.particle.thrust_y, c.thrust_scaled ? 106 * 1.2 : 106);
    EXPECT_EQ(l.scene.charges[59].x, 1059);
    EXPECT_EQ(l.embedded.count, c.objects);

    auto world = MakeWorld();
    for (int j = 0; j < MAX_REGIONS; ++j) world->scene.regions[j] = {-1.0 - j, -2.0 - j, 9, 9, 9};
    ApplyLoadedLevel(*world, l);
    for (int j = 0; j < MAX_REGIONS; ++j) {
        const MagneticRegion& reg = world->scene.regions[j];
        if (j < c.region_records) {
            EXPECT_EQ(reg.x, 5000 + j);
            EXPECT_EQ(reg.strength, 7000 + j);
            EXPECT_EQ(reg.color, 0x00ABCD00u + j);
        } else {
            EXPECT_TRUE(IsFree(reg)) << j;
            EXPECT_EQ(reg.radius, 0);
            EXPECT_EQ(reg.color, 0u);
            EXPECT_EQ(reg.x, -1.0 - j);  // position kept
            EXPECT_EQ(reg.y, -2.0 - j);
        }
    }
}

const std::vector<std::uint8_t> kJunk = {5, 0, 0, 0, 'j', 'u', 'n', 'k'};

INSTANTIATE_TEST_SUITE_P(
    Versions, SceneFileVersion,
    testing::Values(VersionCase{"v12", 12, 0, kJunk, 12, 0, true, 0},
                    VersionCase{"v0", 0, 0, {}, 0, 0, true, 0},
                    VersionCase{"negative_0x90", 0x90, 0, kJunk, -112, 0, true, 0},
                    VersionCase{"negative_0xFF", 0xFF, 0, {}, -1, 0, true, 0},
                    VersionCase{"v13", 13, 6, {}, 13, 6, false, 0},
                    VersionCase{"v14_ignores_what_follows", 14, 6, kJunk, 14, 6, false, 0},
                    VersionCase{"v15_reads_the_objects", 15, 6, CountThen(1, ItemRecords()), 15, 6,
                                false, 1},
                    VersionCase{"v16", 16, 15, CountThen(0, {}), 16, 15, false, 0},
                    VersionCase{"v127", 127, 15, CountThen(0, {}), 127, 15, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneFile, EveryStreamShortOfItsLayoutIsAFormatError) {
    const auto full = WriteContents(DistinctScene(), {});
    for (std::size_t n = 1; n < full.size(); ++n) {
        const OpenResult r = ReadContents({full.data(), n});
        ASSERT_FALSE(r.level) << n;
        ASSERT_EQ(r.error, TEXT_UNEXPECTED_FORMAT) << n;
    }
    // Older layouts are complete sooner.
    EXPECT_TRUE(ReadContents(ContentsOfVersion(12, 0, {})).level);
    EXPECT_TRUE(ReadContents(ContentsOfVersion(14, 6, {})).level);
    EXPECT_EQ(ReadContents(ContentsOfVersion(14, 5, {})).error, TEXT_UNEXPECTED_FORMAT);
    EXPECT_EQ(ReadContents(ContentsOfVersion(15, 6, {})).error, TEXT_UNEXPECTED_FORMAT);
}

TEST(SceneFile, ObjectRecordsMustBeginWithTheItemClass) {
    auto wrong_tag = ItemRecords();
    wrong_tag[1] = 0x7F;
    auto wrong_class = ItemRecords();
    wrong_class[10] = 'S';
    auto wrong_schema = ItemRecords();
    wrong_schema[2] = 1;
    auto wrong_length = ItemRecords();
    wrong_length[4] = 0x0C;
    const auto item = ItemRecords();
    const std::size_t class_end = 6 + std::string("CZephCntrItem").size();
    const std::vector<std::uint8_t> cut_in_name(item.begin(), item.begin() + class_end - 1);
    for (const auto& records : {wrong_tag, wrong_class, wrong_schema, wrong_length, cut_in_name,
                                std::vector<std::uint8_t>{}}) {
        const OpenResult r = ReadContents(ContentsOfVersion(16, 15, CountThen(2, records)));
        EXPECT_EQ(r.error, TEXT_UNEXPECTED_FORMAT);
        EXPECT_FALSE(r.level);
    }
    const std::vector<std::uint8_t> class_only(item.begin(), item.begin() + class_end);
    for (const auto& records : {item, class_only}) {
        const OpenResult ok = ReadContents(ContentsOfVersion(16, 15, CountThen(2, records)));
        ASSERT_TRUE(ok.level) << ok.error;
        EXPECT_EQ(ok.level->embedded.count, 2u);
        EXPECT_EQ(ok.level->embedded.records, records);
    }
}

StorageNode Stream(std::string name, std::vector<std::uint8_t> data) {
    StorageNode n;
    n.name = std::move(name);
    n.data = std::move(data);
    return n;
}

StorageNode Storage(std::string name, std::vector<StorageNode> children) {
    StorageNode n;
    n.name = std::move(name);
    n.is_storage = true;
    n.children = std::move(children);
    return n;
}

std::vector<std::uint8_t> CompoundWith(std::vector<StorageNode> children) {
    StorageNode root = Storage("Root Entry", std::move(children));
    root.class_id = DOCUMENT_CLASS_ID;
    auto bytes = WriteCompoundFile(root);
    EXPECT_TRUE(bytes);
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// The fields a level file can change, and the live particle.
std::vector<std::uint8_t> Fingerprint(const World& w) {
    auto b = WriteContents(w.scene, {});
    for (double v : {w.scene.particle.x, w.scene.particle.y, w.scene.particle.vx,
                     w.scene.particle.vy, w.scene.particle.launch.drag}) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        b.insert(b.end(), p, p + sizeof v);
    }
    b.push_back(static_cast<std::uint8_t>(w.undo.kind));
    return b;
}

TEST(SceneFile, AnEmptyContentsStreamLeavesTheSceneAsItWas) {
    const std::vector<std::vector<std::uint8_t>> files = {
        CompoundWith({Stream("Contents", {})}),
        CompoundWith({Stream("Contents", {}), Stream("Other", {1, 2})}),
        {},  // an empty plain file is an empty stream
    };
    for (const auto& file : files) {
        auto world = MakeWorld();
        world->scene = DistinctScene();
        world->undo.kind = UNDO_CHARGE;
        const auto before = Fingerprint(*world);
        const OpenResult r = ReadLevelBytes(file);
        ASSERT_TRUE(r.level) << r.error;
        EXPECT_FALSE(r.level->has_scene);
        ApplyLoadedLevel(*world, *r.level);
        EXPECT_EQ(Fingerprint(*world), before);
    }
}

TEST(SceneFile, ACompoundFileWithoutContentsIsNoDocument) {
    const auto contents = WriteContents(DistinctScene(), {});
    for (const auto& file : {CompoundWith({}), CompoundWith({Stream("Other", contents)}),
                             CompoundWith({Storage("Embedding 1", {Stream("Contents", contents)})}),
                             CompoundWith({Stream("Content", contents)})}) {
        const OpenResult r = ReadLevelBytes(file);
        EXPECT_EQ(r.error, TEXT_OPEN_FAILED);
        EXPECT_FALSE(r.level);
    }
}

// With no objects nothing follows the count: what a file has there is neither kept nor saved.
TEST(SceneFile, BytesAfterAZeroObjectCountAreDropped) {
    const auto junk = ContentsOfVersion(16, 15, CountThen(0, {'j', 'u', 'n', 'k', 0xFF, 0xFF}));
    const OpenResult r = ReadContents(junk);
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_EQ(r.level->embedded, EmbeddedObjects{});
    const auto saved = WriteContents(r.level->scene, r.level->embedded);
    EXPECT_EQ(saved.size(), CONTENTS_SIZE_WITHOUT_OBJECTS);
    EXPECT_EQ(std::vector<std::uint8_t>(saved.begin(), saved.begin() + SCENE_BLOCK_SIZE),
              std::vector<std::uint8_t>(junk.begin(), junk.begin() + SCENE_BLOCK_SIZE));

    // Through a whole file and a save, and when the records reach the writer anyway.
    const OpenResult opened = ReadLevelBytes(CompoundWith({Stream("Contents", junk)}));
    ASSERT_TRUE(opened.level) << opened.error;
    const auto file = BuildLevelFile(opened.level->scene, opened.level->embedded);
    ASSERT_TRUE(file);
    const auto tree = ReadCompoundFile(*file);
    ASSERT_TRUE(tree);
    ASSERT_NE(FindChild(*tree, "Contents"), nullptr);
    EXPECT_EQ(FindChild(*tree, "Contents")->data.size(), CONTENTS_SIZE_WITHOUT_OBJECTS);
    EXPECT_EQ(WriteContents(Scene{}, EmbeddedObjects{0, {1, 2, 3}, {}}).size(),
              CONTENTS_SIZE_WITHOUT_OBJECTS);
}

TEST(SceneFile, FindsContentsRegardlessOfCaseAndRefusesAStorageOfThatName) {
    const auto contents = WriteContents(DistinctScene(), {});
    const OpenResult upper = ReadLevelBytes(CompoundWith({Stream("CONTENTS", contents)}));
    ASSERT_TRUE(upper.level) << upper.error;
    EXPECT_TRUE(upper.level->has_scene);
    EXPECT_EQ(upper.level->scene.goal.x, 201);

    const OpenResult storage = ReadLevelBytes(CompoundWith({Storage("contents", {})}));
    EXPECT_EQ(storage.error, TEXT_OPEN_FAILED);
}

TEST(SceneFile, CarriesEveryRootStorageButNotOtherStreams) {
    StorageNode e1 = Storage("Embedding 1", {Stream("\x01Ole", {1}), Stream("CONTENTS", {2, 3})});
    e1.class_id[0] = 0x11;
    const StorageNode e2 = Storage("Embedding 2", {Storage("Sub", {Stream("Data", {4})})});
    const auto contents = WriteContents(DistinctScene(), EmbeddedObjects{2, ItemRecords(), {}});
    const OpenResult r = ReadLevelBytes(CompoundWith(
        {Stream("\x05SummaryInformation", {9}), e2, Stream("Contents", contents), e1}));
    ASSERT_TRUE(r.level) << r.error;
    StorageNode expected = Storage("", {e1, e2});
    SortEntries(expected);
    EXPECT_EQ(r.level->embedded.storages, expected.children);
    EXPECT_EQ(r.level->embedded.records, ItemRecords());
}

TEST(SceneFile, AFileEndingInsideTheChargeRecordsFailsAndCarriesNoLevel) {
    TempDir dir;
    const auto full = WriteContents(DistinctScene(), {});
    const std::vector<std::uint8_t> cut(full.begin(), full.begin() + CHARGES_AT + 1000);
    WriteBytes(dir / "compound", CompoundWith({Stream("Contents", cut)}));
    WriteBytes(dir / "plain", cut);
    for (const char* name : {"compound", "plain"}) {
        const OpenResult r = ReadLevelFile((dir / name).string());
        EXPECT_EQ(r.error, TEXT_UNEXPECTED_FORMAT) << name;
        EXPECT_FALSE(r.level) << name;  // so nothing of the current level is replaced
    }
}

TEST(SceneFile, APlainVersion14FileOpens) {
    TempDir dir;
    WriteBytes(dir / "level", ContentsOfVersion(14, 6, kJunk));
    const OpenResult r = ReadLevelFile((dir / "level").string());
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_EQ(r.level->version, 14);
    EXPECT_EQ(r.level->scene.regions[5].x, 5005);
    EXPECT_TRUE(r.level->embedded.storages.empty());
}

TEST(SceneFile, UnopenablePathsGiveTheOpenFailureText) {
    TempDir dir;
    WriteBytes(dir / "damaged",
               std::vector<std::uint8_t>(COMPOUND_SIGNATURE.begin(), COMPOUND_SIGNATURE.end()));
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const auto& path : {dir / "missing", dir.path(), dir / "damaged", dir / "fifo"}) {
        const OpenResult r = ReadLevelFile(path.string());
        EXPECT_EQ(r.error, TEXT_OPEN_FAILED) << path;
        EXPECT_FALSE(r.level);
    }
}

TEST(ApplyLoadedLevel, PutsTheParticleOnItsStartAndResetsTheDerivedState) {
    Scene file = DistinctScene();
    file.particle.launch.start_x = 333;
    file.particle.launch.start_y = 444;
    file.regions[0] = {100, 100, 50, 40, 1};
    file.regions[1] = {120, 100, -20, 40, 2};  // overlaps region 0
    const OpenResult r = ReadContents(WriteContents(file, {}));
    ASSERT_TRUE(r.level) << r.error;

    auto world = MakeWorld();
    Particle& p = world->scene.particle;
    p.x = p.y = p.vx = p.vy = 1;
    p.ax = 5;
    p.launch.thrust_ax = 33;
    world->scene.goal.unused = 7;
    world->trails.PushPath({1, 1});
    world->trails.PushRing({1, 1});
    world->undo.kind = UNDO_REGION;
    world->edit_mode = MODE_GOAL;
    world->edit_lock = 0;
    world->region_click_mode = REGION_CLICK_ADDS;
    world->run.flags.running = true;
    world->run.clock.elapsed = 5;

    ApplyLoadedLevel(*world, *r.level);
    // Every particle field the file carries, each different from the default.
    EXPECT_EQ(p.launch.start_x, 333);
    EXPECT_EQ(p.launch.start_y, 444);
    EXPECT_EQ(p.launch.start_vx, 103);
    EXPECT_EQ(p.launch.start_vy, 104);
    EXPECT_EQ(p.thrust_x, 105);
    EXPECT_EQ(p.thrust_y, 106);
    EXPECT_EQ(p.radius, 107);
    EXPECT_EQ(p.launch.charge, 108);
    EXPECT_EQ(p.launch.drag, 29 * 0.01);
    EXPECT_EQ(p.x, 333);
    EXPECT_EQ(p.y, 444);
    EXPECT_EQ(p.vx, 103);
    EXPECT_EQ(p.vy, 104);
    EXPECT_EQ(world->trails.path_count, 0);
    EXPECT_EQ(world->trails.ring_head, 0);
    EXPECT_EQ(world->trails.path[0], (TrailPoint{333, 444}));
    EXPECT_EQ(world->trails.ring[100], (TrailPoint{333, 444}));
    OverlapPixels fresh;
    fresh.Rebuild(world->scene);
    EXPECT_GT(fresh.pixel_count, 0);
    EXPECT_EQ(world->overlap_pixels.pixels, fresh.pixels);
    EXPECT_EQ(world->undo.kind, UNDO_NOTHING);
    // What a level does not carry stays.
    EXPECT_EQ(p.ax, 5);
    EXPECT_EQ(p.launch.thrust_ax, 33);
    EXPECT_EQ(p.launch.thrust_ay, 12);
    EXPECT_EQ(world->scene.goal.unused, 7);
    EXPECT_EQ(world->edit_mode, MODE_GOAL);
    EXPECT_EQ(world->edit_lock, 0);
    EXPECT_EQ(world->region_click_mode, REGION_CLICK_ADDS);
    EXPECT_TRUE(world->run.flags.running);
    EXPECT_EQ(world->run.clock.elapsed, 5);
}

TEST(WriteLevelFile, SavesALevelThatReadsBack) {
    TempDir dir;
    const Scene s = DistinctScene();
    const auto path = (dir / "level").string();
    ASSERT_TRUE(WriteLevelFile(path, s, {}).ok);
    const OpenResult r = ReadLevelFile(path);
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_EQ(r.level->version, 16);
    EXPECT_EQ(WriteContents(r.level->scene, {}), WriteContents(s, {}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"level"});
}

TEST(WriteLevelFile, ReplacesAnExistingFileKeepingItsModeAndLinks) {
    // Under the usual umask, so that a mode passed through it (0666 -> 0644) would show.
    struct UmaskGuard {
        mode_t old;
        ~UmaskGuard() { ::umask(old); }
    } const guard{::umask(022)};
    for (const mode_t mode : {mode_t{0640}, mode_t{0666}}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        WriteBytes(dir / "real", {1, 2, 3});
        ASSERT_EQ(::chmod((dir / "real").c_str(), mode), 0);
        fs::create_symlink("real", dir / "link");
        ASSERT_TRUE(WriteLevelFile((dir / "link").string(), DistinctScene(), {}).ok);
        EXPECT_TRUE(fs::is_symlink(dir / "link"));
        EXPECT_EQ(ReadBytes(dir / "real"), *BuildLevelFile(DistinctScene(), {}));
        struct stat st {};
        ASSERT_EQ(::stat((dir / "real").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link", "real"}));
    }
}

// Writes fail past this many bytes while it lives; the signal that would end the process is
// ignored so that the write reports the error instead.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit old_{};
    sighandler_t old_handler_{};
};

TEST(WriteLevelFile, AFailedSaveLeavesEverythingAsItWas) {
    TempDir dir;
    const std::vector<std::uint8_t> old = {7, 7, 7, 7};
    WriteBytes(dir / "old", old);
    WriteBytes(dir / "plainfile", old);
    fs::create_directory(dir / "folder");
    WriteBytes(dir / "folder" / "inside", old);
    struct Case {
        std::string path;
        rlim_t size_limit;  // 0: none
    };
    const std::vector<Case> cases = {
        {(dir / "plainfile" / "level").string(), 0},  // parent is a regular file
        {(dir / "missing" / "level").string(), 0},
        {(dir / "folder").string(), 0},  // target is a directory
        {(dir / "old").string(), 1024},  // the disk fills up while writing
        {"", 0},
    };
    for (const Case& c : cases) {
        SaveResult result;
        if (c.size_limit != 0) {
            const FileSizeLimit limit(c.size_limit);
            result = WriteLevelFile(c.path, DistinctScene(), {});
        } else {
            result = WriteLevelFile(c.path, DistinctScene(), {});
        }
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_EQ(result.error, TEXT_SAVE_FAILED) << c.path;
    }
    EXPECT_EQ(ReadBytes(dir / "old"), old);
    EXPECT_EQ(ReadBytes(dir / "plainfile"), old);
    EXPECT_EQ(ReadBytes(dir / "folder" / "inside"), old);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "old", "plainfile"}));
}

}  // namespace
}  // namespace zeph
