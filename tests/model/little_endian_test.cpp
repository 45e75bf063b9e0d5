#include "model/little_endian.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace zeph {
namespace {

// Every byte distinct and the top bit set in some, so that a byte in the wrong place, a missing
// one or a sign extension shows.
constexpr std::array<std::uint8_t, 6> kBytes = {0x01, 0xF2, 0x83, 0x74, 0xA5, 0x06};

TEST(LittleEndianTest, ReadsTheLowByteFirstAtTheOffset) {
    struct Case {
        std::size_t offset;
        std::uint16_t le16;
        std::uint32_t le32;
    };
    const Case cases[] = {
        {0, 0xF201, 0x7483F201},
        {1, 0x83F2, 0xA57483F2},
        {2, 0x7483, 0x06A57483},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Le16(kBytes, c.offset), c.le16) << "offset " << c.offset;
        EXPECT_EQ(Le32(kBytes, c.offset), c.le32) << "offset " << c.offset;
    }
}

TEST(LittleEndianTest, AppendsTheLowByteFirstAfterWhatIsThere) {
    std::vector<std::uint8_t> out = {0x55};
    AppendLe16(out, 0xF201);
    AppendLe32(out, 0x06A57483);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x55, 0x01, 0xF2, 0x83, 0x74, 0xA5, 0x06}));
    EXPECT_EQ(Le16(out, 1), 0xF201);
    EXPECT_EQ(Le32(out, 3), 0x06A57483u);
}

}  // namespace
}  // namespace zeph
