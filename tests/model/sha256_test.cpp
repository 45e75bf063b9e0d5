#include "model/sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "model/runs_store.h"
#include "model/scene_file.h"

namespace zeph {
namespace {

std::string HexOf(const std::string& message) {
    return ToHex(
        Sha256(std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size())));
}

struct DigestCase {
    const char* name;
    std::string message;
    const char* digest;
};

void PrintTo(const DigestCase& c, std::ostream* os) { *os << c.name; }

class Sha256Vectors : public testing::TestWithParam<DigestCase> {};

TEST_P(Sha256Vectors, GivesThePublishedDigest) {
    EXPECT_EQ(HexOf(GetParam().message), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha256Vectors,
    testing::Values(
        DigestCase{"Abc", "abc",
                   "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"Message448Bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"MillionA", std::string(1000000, 'a'),
                   "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelId, IsTheDigestOfTheSceneBlockAsWrittenNow) {
    Scene scene;
    scene.particle.launch.start_x = 120;
    const std::vector<std::uint8_t> contents = WriteContents(scene, {});
    ASSERT_GT(contents.size(), SCENE_BLOCK_SIZE);
    EXPECT_EQ(LevelId(scene), ToHex(Sha256(std::span(contents).first(SCENE_BLOCK_SIZE))));
    EXPECT_EQ(LevelId(scene).size(), 64u);

    Scene moved = scene;
    moved.particle.launch.start_x = 121;
    EXPECT_NE(LevelId(moved), LevelId(scene));
    // The live state is not written: a run in progress keeps the level's id.
    Scene running = scene;
    running.particle.x = 500;
    running.particle.vx = 3;
    EXPECT_EQ(LevelId(running), LevelId(scene));
    // Nor is the thrust of the keys held: the file written with a key down and the run started
    // from it (no key, thrust 0) are one level.
    running.particle.thrust_x = 12;
    running.particle.thrust_y = -12;
    EXPECT_EQ(LevelId(running), LevelId(scene));
}

}  // namespace
}  // namespace zeph
