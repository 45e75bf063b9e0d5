#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/trail_buffers.h"
#include "render/trails_draw.h"
#include "tests/render/recording_surface.h"

namespace zeph {
namespace {

using test::DrawCall;
using test::LineCall;
using test::RecordingSurface;

constexpr Color kYellow = Rgb(255, 255, 0);
constexpr Color kBlue = Rgb(0, 0, 255);

class TrailsTest : public ::testing::Test {
  protected:
    std::unique_ptr<TrailBuffers> trails = std::make_unique<TrailBuffers>();
    RecordingSurface surface;

    void Push(TrailPoint p) {
        trails->PushRing(p);
        trails->PushPath(p);
    }
    std::vector<DrawCall> Visible() const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : surface.calls)
            if (c.kind == DrawCall::LINE && (c.a != c.c || c.b != c.d)) out.push_back(c);
        return out;
    }
};

TEST_F(TrailsTest, ResetFillsEverySlotAndDrawsNothing) {
    Push({1, 2});
    Push({3, 4});
    trails->Reset({20, 200});
    EXPECT_EQ(trails->ring_head, 0);
    EXPECT_EQ(trails->path_count, 0);
    for (const TrailPoint& p : trails->ring) ASSERT_EQ(p, (TrailPoint{20, 200}));
    for (const TrailPoint& p : trails->path) ASSERT_EQ(p, (TrailPoint{20, 200}));
    DrawRing(*trails, surface);
    DrawPath(*trails, surface);
    EXPECT_TRUE(surface.calls.empty());
}

TEST_F(TrailsTest, OnePushDrawsOneBlueAndOneYellowSegment) {
    trails->Reset({20, 200});
    Push({25, 203});
    DrawRing(*trails, surface);
    EXPECT_EQ(surface.calls.size(), 256u);
    EXPECT_EQ(Visible(), (std::vector<DrawCall>{LineCall(20, 200, 25, 203, kBlue)}));
    surface.calls.clear();
    DrawPath(*trails, surface);
    EXPECT_EQ(surface.calls, (std::vector<DrawCall>{LineCall(20, 200, 25, 203, kYellow)}));
}

TEST_F(TrailsTest, RingWrapsAfter257Pushes) {
    trails->Reset({0, 0});
    for (int k = 1; k <= 257; ++k) Push({k, 2 * k});
    EXPECT_EQ(trails->ring_head, 0);
    DrawRing(*trails, surface);
    EXPECT_TRUE(surface.calls.empty());

    Push({258, 516});
    EXPECT_EQ(trails->ring_head, 1);
    DrawRing(*trails, surface);
    // Oldest to newest, pushes 2 .. 258, yellow to blue.
    ASSERT_EQ(surface.calls.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        const Color color = static_cast<Color>(i) * 65536u + static_cast<Color>(255 - i) * 257u;
        EXPECT_EQ(surface.calls[static_cast<std::size_t>(i)],
                  LineCall(i + 2, 2 * (i + 2), i + 3, 2 * (i + 3), color))
            << i;
    }
    EXPECT_EQ(surface.calls.front().outline, kYellow);
    EXPECT_EQ(surface.calls.back().outline, kBlue);
}

TEST_F(TrailsTest, PathStopsGrowingAt71990) {
    trails->Reset({-1, -1});
    for (int k = 1; k <= 71989; ++k) Push({k % 1000, k / 1000});
    Push({7, 71990});
    EXPECT_EQ(trails->path_count, 71990);
    EXPECT_EQ(trails->path[71990], (TrailPoint{7, 71990}));
    Push({8, 71991});
    Push({9, 71992});
    EXPECT_EQ(trails->path_count, 71990);
    EXPECT_EQ(trails->path[71991], (TrailPoint{-1, -1}));
    EXPECT_EQ(trails->ring[static_cast<std::size_t>(trails->ring_head)], (TrailPoint{9, 71992}));

    DrawPath(*trails, surface);
    ASSERT_EQ(surface.calls.size(), 71990u);
    EXPECT_EQ(surface.calls.front(), LineCall(-1, -1, 1, 0, kYellow));
    EXPECT_EQ(surface.calls.back(), LineCall(989, 71, 7, 71990, kYellow));
}

}  // namespace
}  // namespace zeph
