// Level files made by independent implementations open, and ours open in them: compound files
// written by the npm package cfb, plain files written by a Python script, and our files read by
// Debian's olefile. The generators live in tests/tools.
#include <gtest/gtest.h>

#include <sstream>

#include "model/scene_file.h"
#include "tests/model/files/file_test_support.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::TempDir;

using test::PYTHON;

// npm's packages for the generators, cfb among them, as the test npm_tools installs them into the
// build folder from tests/tools/package-lock.json.
const fs::path kNodeModules = ZEPH_NODE_MODULES;

// Runs a generator; the test is skipped only when the interpreter itself is not installed.
class Generators : public testing::Test {
  protected:
    void NeedNode() {
        node_ = test::FindProgram("node");
        if (!node_) GTEST_SKIP() << "node is not installed";
        ASSERT_TRUE(fs::exists(kNodeModules / "cfb"))
            << "no cfb in " << kNodeModules << ": the test npm_tools installs it";
    }
    void NeedPython() {
        if (!fs::exists(PYTHON)) GTEST_SKIP() << "no " << PYTHON;
    }
    fs::path Cfb(const std::string& kind) {
        const fs::path out = dir_ / ("cfb_" + kind);
        const auto r = test::Run("NODE_PATH=" + Quote(kNodeModules.string()) + " " + Quote(*node_) +
                                 " " + Quote((test::ToolsDir() / "make_cfb_level.js").string()) +
                                 " " + Quote(out.string()) + " " + kind);
        EXPECT_EQ(r.status, 0) << kind;
        return out;
    }
    fs::path V4() {
        const fs::path out = dir_ / "v4";
        const auto r = test::Run(std::string(PYTHON) + " " +
                                 Quote((test::ToolsDir() / "make_v4_level.py").string()) + " " +
                                 Quote(out.string()));
        EXPECT_EQ(r.status, 0);
        return out;
    }
    fs::path Plain(int version) {
        const fs::path out = dir_ / ("plain_" + std::to_string(version));
        const auto r = test::Run(std::string(PYTHON) + " " +
                                 Quote((test::ToolsDir() / "make_plain_level.py").string()) + " " +
                                 Quote(out.string()) + " " + std::to_string(version));
        EXPECT_EQ(r.status, 0);
        return out;
    }
    // olefile's listing of a compound file, one entry a line.
    std::vector<std::string> Inspect(const fs::path& file) {
        const auto r = test::Run(std::string(PYTHON) + " " +
                                 Quote((test::ToolsDir() / "inspect_olefile.py").string()) + " " +
                                 Quote(file.string()));
        EXPECT_EQ(r.status, 0) << "olefile could not read " << file;
        std::vector<std::string> lines;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    LoadedLevel Open(const fs::path& file) {
        const OpenResult r = ReadLevelFile(file.string());
        EXPECT_TRUE(r.level) << file << ": " << r.error;
        return r.level.value_or(LoadedLevel{});
    }

    TempDir dir_;
    std::optional<std::string> node_;
};

// The level both generators write (see the scripts).
void ExpectGeneratedLevel(const LoadedLevel& l, int region_records) {
    ASSERT_TRUE(l.has_scene);
    const Scene& s = l.scene;
    EXPECT_EQ(s.particle.launch.start_x, 120);
    EXPECT_EQ(s.particle.launch.start_y, 340);
    EXPECT_EQ(s.particle.launch.start_vx, 3);
    EXPECT_EQ(s.particle.launch.start_vy, -4);
    EXPECT_EQ(s.particle.thrust_x, 5);
    EXPECT_EQ(s.particle.thrust_y, -6);
    EXPECT_EQ(s.particle.radius, 10);
    EXPECT_EQ(s.particle.launch.charge, -7);
    EXPECT_EQ(s.particle.launch.drag, 29 * 0.01);
    EXPECT_EQ(s.goal.x, 900);
    EXPECT_EQ(s.goal.y, 700);
    EXPECT_EQ(s.goal.radius, 15);
    EXPECT_EQ(s.charges[0].x, 50);
    EXPECT_EQ(s.charges[0].radius, 5);
    EXPECT_EQ(s.charges[0].charge, 1000);
    EXPECT_EQ(s.charges[7].x, -5);
    EXPECT_EQ(s.charges[7].charge, -300);
    EXPECT_TRUE(IsFree(s.charges[1]));
    EXPECT_EQ(s.charges[1].y, 2);
    EXPECT_EQ(l.region_records, region_records);
    EXPECT_EQ(s.regions[0].x, 400);
    EXPECT_EQ(s.regions[0].radius, 50);
    EXPECT_EQ(s.regions[0].strength, 100);
    EXPECT_EQ(s.regions[0].color, 0x00C0FFC0u);
    EXPECT_EQ(s.regions[5].strength, -200);
    EXPECT_EQ(s.regions[5].color, 0x00FFA0A0u);
}

TEST_F(Generators, CompoundFilesWrittenByCfbOpen) {
    NeedNode();
    if (HasFatalFailure() || IsSkipped()) return;
    const LoadedLevel plain = Open(Cfb("plain"));  // its stream is named "contents"
    ExpectGeneratedLevel(plain, 15);
    EXPECT_EQ(plain.scene.charges[59].charge, 1);
    EXPECT_EQ(plain.scene.regions[14].color, 0x00123456u);
    EXPECT_EQ(plain.embedded, EmbeddedObjects{});
    EXPECT_FALSE(Open(Cfb("empty")).has_scene);
    const LoadedLevel large = Open(Cfb("large"));
    ExpectGeneratedLevel(large, 15);
    ASSERT_EQ(large.embedded.storages.size(), 1u);
    ASSERT_EQ(large.embedded.storages[0].children.size(), 1u);
    EXPECT_EQ(large.embedded.storages[0].children[0].data.size(), std::size_t{9} << 20);
    // A compound file without "Contents" is no document.
    const OpenResult none = ReadLevelFile(Cfb("nocontents").string());
    EXPECT_EQ(none.error, TEXT_OPEN_FAILED);
    EXPECT_FALSE(none.level);
}

TEST_F(Generators, PlainFilesOpen) {
    NeedPython();
    if (IsSkipped()) return;
    const LoadedLevel v14 = Open(Plain(14));
    EXPECT_EQ(v14.version, 14);
    ExpectGeneratedLevel(v14, 6);
    EXPECT_EQ(v14.embedded, EmbeddedObjects{});  // what follows a version 14 block is not read
    const LoadedLevel v12 = Open(Plain(12));
    EXPECT_EQ(v12.region_records, 0);
    EXPECT_EQ(v12.scene.particle.thrust_x, 5 * 1.2);
}

// Files of 4096-byte sectors, which neither libgsf nor cfb writes.
TEST_F(Generators, Version4FilesOpen) {
    NeedPython();
    if (IsSkipped()) return;
    const fs::path file = V4();
    const LoadedLevel l = Open(file);
    EXPECT_EQ(l.version, 16);
    ExpectGeneratedLevel(l, 15);
    ASSERT_EQ(l.embedded.storages.size(), 1u);
    const StorageNode& storage = l.embedded.storages[0];
    EXPECT_EQ(storage.name, "Embedding 1");
    ASSERT_EQ(storage.children.size(), 1u);
    EXPECT_EQ(storage.children[0].data.size(), 5000u);
    const auto lines = Inspect(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].rfind("stream Contents 3088 0f100000", 0), 0u) << lines[1];
}

TEST_F(Generators, OlefileReadsOurFiles) {
    NeedPython();
    if (IsSkipped()) return;
    Scene s;
    s.charges[3] = {12.9, 40, 1000, 8};
    s.particle.launch.drag = 0.29;
    const fs::path file = dir_.path() / "ours";
    ASSERT_TRUE(WriteLevelFile(file.string(), s, {}).ok);
    const auto contents = WriteContents(s, {});
    std::ostringstream hex;
    for (auto b : contents) hex << "0123456789abcdef"[b >> 4] << "0123456789abcdef"[b & 15];
    const std::string id(DOCUMENT_CLASS_ID_TEXT.substr(1, DOCUMENT_CLASS_ID_TEXT.size() - 2));
    EXPECT_EQ(Inspect(file), (std::vector<std::string>{
                                 "root " + id,
                                 "stream Contents 3088 " + hex.str(),
                             }));
}

// A level from a container carries objects: opening and saving it again keeps the count, the
// records after it and every storage byte for byte.
TEST_F(Generators, EmbeddedObjectsSurviveASave) {
    NeedNode();
    if (HasFatalFailure() || IsSkipped()) return;
    NeedPython();
    if (IsSkipped()) return;
    const fs::path original = Cfb("embedded");
    const LoadedLevel l = Open(original);
    EXPECT_EQ(l.embedded.count, 2u);
    ASSERT_EQ(l.embedded.storages.size(), 2u);

    const fs::path saved = dir_.path() / "saved";
    ASSERT_TRUE(WriteLevelFile(saved.string(), l.scene, l.embedded).ok);
    EXPECT_EQ(Open(saved).embedded, l.embedded);

    // olefile's view of both files: the storages agree entirely; "Contents" agrees from the
    // object count on (the scene block is ours); cfb's own marker stream is not carried.
    const auto split = [](const std::vector<std::string>& lines, std::string* contents) {
        std::vector<std::string> rest;
        for (const auto& line : lines) {
            if (line.rfind("stream Contents ", 0) == 0) {
                *contents = line.substr(line.rfind(' ') + 1);
            } else if (line.rfind("stream \\x01Sh33tJ5", 0) != 0 && line.rfind("root ", 0) != 0) {
                rest.push_back(line);
            }
        }
        return rest;
    };
    std::string before_contents;
    std::string after_contents;
    const auto before = split(Inspect(original), &before_contents);
    const auto after = split(Inspect(saved), &after_contents);
    EXPECT_EQ(after, before);
    EXPECT_EQ(before.size(), 8u);
    ASSERT_GT(before_contents.size(), 2 * SCENE_BLOCK_SIZE);
    EXPECT_EQ(after_contents.substr(2 * SCENE_BLOCK_SIZE),
              before_contents.substr(2 * SCENE_BLOCK_SIZE));
}

// The committed copies in tests/data are what the generators make.
TEST_F(Generators, CommittedSeedFilesMatchTheirGenerators) {
    NeedNode();
    if (HasFatalFailure() || IsSkipped()) return;
    NeedPython();
    if (IsSkipped()) return;
    const fs::path data = test::SourceDir() / "tests" / "data";
    EXPECT_EQ(test::ReadBytes(Cfb("embedded")), test::ReadBytes(data / "level_embedded_cfb.bin"));
    EXPECT_EQ(test::ReadBytes(Plain(14)), test::ReadBytes(data / "level_v14_plain.bin"));
    EXPECT_EQ(test::ReadBytes(V4()), test::ReadBytes(data / "level_v4.bin"));
}

}  // namespace
}  // namespace zeph
