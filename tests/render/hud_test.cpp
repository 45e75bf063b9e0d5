#include "render/hud.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/world.h"
#include "tests/render/recording_surface.h"

namespace zeph {
namespace {

using test::DrawCall;
using test::Ellipse;
using test::RecordingSurface;
using test::Rectangle;
using test::TextCall;

struct NumberCase {
    double value;
    const char* text;
};

TEST(FormatNumber, ExampleTable) {
    const NumberCase cases[] = {
        {0, "0."},
        {12, "12."},
        {-12, "-12."},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {0.123456789, "0.123457"},
        {7.0 / 3.0, "2.33333"},
        {1234.5678, "1234.57"},
        {123456, "123456"},
        {100000, "100000"},
        {0.9999996, "1."},
        {0.05, "5.e-002"},
        {0.0000001, "1.e-007"},
        {-0.00123456789, "-1.23457e-003"},
        {1000000, "1.e+006"},
        {123456789, "1.23457e+008"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(FormatNumber, RoundingFormsAndLimits) {
    const NumberCase cases[] = {
        {-0.0, "-0."},
        {20, "20."},
        {200, "200."},
        // Half up on the 17-digit form: these doubles lie just below the half, but their
        // 17 digits end in 5000...
        {0.1234565, "0.123457"},
        {12.00005, "12.0001"},
        {0.5000005, "0.5"},  // 17 digits 5.0000049999999996
        // The form is chosen before rounding; carries.
        {999999.5, "1000000"},
        {99999.96, "100000."},
        {0.09999996, "1.e-001"},
        {9.999996e-5, "1.e-004"},
        {-9999999.6, "-1.e+007"},
        {1.5e-5, "1.5e-005"},
        {2e21, "2.e+021"},
        {1e300, "1.e+300"},
        {1e-300, "1.e-300"},
        {5e-324, "4.94066e-324"},
        {std::numeric_limits<double>::max(), "1.79769e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
    EXPECT_EQ(FormatNumber(123.456789, 3), "123");  // E = n - 1: no point
    EXPECT_EQ(FormatNumber(1234.5, 3), "1.23e+003");
    EXPECT_EQ(FormatNumber(0.1234567890123456789, 17), "0.12345678901234568");
}

TEST(FormatRightAligned, WholeSecondsInEightCharacters) {
    EXPECT_EQ(FormatRightAligned(0, 8), "       0");
    EXPECT_EQ(FormatRightAligned(12, 8), "      12");
    EXPECT_EQ(FormatRightAligned(3, 8), "       3");
    EXPECT_EQ(FormatRightAligned(99999, 8), "   99999");
    EXPECT_EQ(FormatRightAligned(-5, 8), "      -5");
    // Beyond five digits: the plain integer, still right-aligned, wider only past eight digits.
    EXPECT_EQ(FormatRightAligned(100000, 8), "  100000");
    EXPECT_EQ(FormatRightAligned(12345678, 8), "12345678");
    EXPECT_EQ(FormatRightAligned(2147483647, 8), "2147483647");
    EXPECT_EQ(FormatRightAligned(7, 4), "   7");
}

class HudTest : public ::testing::Test {
  protected:
    std::unique_ptr<World> world = MakeWorld();
    RecordingSurface surface;
};

TEST_F(HudTest, StatusLineExample) {
    world->run.clock.whole_seconds = 3;
    Particle& p = world->scene.particle;
    p.x = 123.456789;
    p.y = 200;
    p.vx = 0.05;
    p.vy = -12;
    p.ax = 12;
    p.ay = 0;
    const StatusTexts t = MakeStatusTexts(*world);
    EXPECT_EQ(t.seconds, "       3");
    EXPECT_EQ(t.position, "(123.457,200.)");
    EXPECT_EQ(t.velocity, "(5.e-002,-12.)");
    EXPECT_EQ(t.acceleration, "(12.,0.)");

    DrawStatus(*world, surface);
    const std::vector<DrawCall> expected = {
        Rectangle(0, 0, 640, 20, WHITE, WHITE), TextCall(0, 0, "       3"),
        TextCall(60, 0, "(123.457,200.)"), TextCall(240, 0, "(5.e-002,-12.)"),
        TextCall(420, 0, "(12.,0.)")};
    EXPECT_EQ(surface.calls, expected);
}

TEST_F(HudTest, CursorReadout) {
    world->edit_lock = 0;
    world->run.flags.timer_active = true;
    EXPECT_FALSE(DrawCursorReadout(*world, surface, 123, 45));
    EXPECT_TRUE(surface.calls.empty());

    world->run.flags.timer_active = false;
    EXPECT_TRUE(DrawCursorReadout(*world, surface, 123, 45));
    EXPECT_TRUE(DrawCursorReadout(*world, surface, -3, -70));
    world->edit_lock = 1;
    EXPECT_TRUE(DrawCursorReadout(*world, surface, 5, 5));
    const auto band = Rectangle(0, 0, 300, 20, WHITE, WHITE);
    const std::vector<DrawCall> expected = {band, TextCall(0, 0, "(123,45)"), band,
                                            TextCall(0, 0, "(-3,-70)"), band};
    EXPECT_EQ(surface.calls, expected);
}

TEST_F(HudTest, ModeMarker) {
    constexpr Color kLightGreen = Rgb(192, 255, 192);
    struct Case {
        std::int32_t mode, lock, click_mode;
        std::vector<DrawCall> calls;
    };
    const DrawCall clear = Rectangle(955, 0, 1000, 20, WHITE, WHITE);
    const DrawCall transparent{DrawCall::TRANSPARENT, 0, 0, 0, 0, 0, 0, {}};
    const DrawCall disc = Ellipse(960, 0, 980, 20, kLightGreen, kLightGreen);
    const Case cases[] = {
        {MODE_CHARGE, 0, 0, {Ellipse(960, 0, 980, 20, BLACK, Rgb(0, 0, 255))}},
        {MODE_START, 0, 0, {Ellipse(960, 0, 980, 20, BLACK, WHITE)}},
        {MODE_GOAL, 0, 0, {Ellipse(960, 0, 980, 20, BLACK, Rgb(0, 255, 0))}},
        {MODE_REGION, 0, 0, {clear, transparent, disc, TextCall(955, 0, "上書")}},
        {MODE_REGION, 0, 1, {clear, transparent, disc, TextCall(955, 0, "重ね")}},
        {MODE_REGION, 0, 2, {clear, transparent, disc, TextCall(955, 0, "上書")}},
        {0, 0, 0, {}},
        {5, 0, 0, {}},
        {MODE_CHARGE, 1, 0, {}},
        {MODE_REGION, 1, 1, {}},
        {MODE_GOAL, -1, 0, {}},
    };
    for (const Case& c : cases) {
        world->edit_mode = c.mode;
        world->edit_lock = c.lock;
        world->region_click_mode = c.click_mode;
        surface.calls.clear();
        DrawModeMarker(*world, surface);
        EXPECT_EQ(surface.calls, c.calls) << c.mode << " " << c.lock << " " << c.click_mode;
    }
}

}  // namespace
}  // namespace zeph
