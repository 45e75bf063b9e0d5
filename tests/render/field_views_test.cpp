#include "render/field_views.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "sim/dynamics.h"
#include "sim/field.h"

namespace zeph {
namespace {

Scene WithParticleCharge(double q) {
    Scene scene;
    scene.particle.launch.charge = q;
    return scene;
}

int MostAlphaIn(const QImage& image, int x0, int y0, int x1, int y1) {
    int most = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) most = std::max(most, qAlpha(image.pixel(x, y)));
    }
    return most;
}

// Where the ink of the arrow in the 25 px cell around (cx, cy) lies on average, relative to the
// cell's centre: the head is the heavier end, so this points the arrow's way.
double InkOffsetX(const QImage& image, int cx, int cy) {
    double sum = 0, weight = 0;
    for (int y = cy - 12; y <= cy + 12; ++y) {
        for (int x = cx - 12; x <= cx + 12; ++x) {
            const int a = qAlpha(image.pixel(x, y));
            sum += a * (x + 0.5 - cx);
            weight += a;
        }
    }
    return weight > 0 ? sum / weight : 0;
}

// The arrow at (587.5, 387.5), 75 px right of a positive charge: pushed away (right) for a
// positive particle, pulled for a negative one, and for a neutral particle the unit positive
// charge's field (right).
TEST(FieldArrows, PointTheWayTheParticleIsPushed) {
    const struct {
        double q;
        double sign;
    } cases[] = {{10, 1}, {-10, -1}, {0, 1}};
    for (const auto& c : cases) {
        Scene scene = WithParticleCharge(c.q);
        scene.charges[5] = {512.5, 387.5, 1000, 10};
        const QImage image = FieldArrowsImage(scene);
        const double offset = InkOffsetX(image, 587, 387);
        EXPECT_GT(offset * c.sign, 0.5) << "q = " << c.q << ", offset " << offset;
    }
}

// An arrow shorter than 2 px is left out. Between two charges that differ by `excess` the
// midpoint (512.5, 387.5), a grid point, feels their difference alone: 1 gives an arrow of
// -9.9 px (a far weaker force than the grid's median), 30 one of 1.8 px, 50 one of 3.6 px.
TEST(FieldArrows, NoneShorterThanTwoPixels) {
    const struct {
        double excess;
        bool drawn;
    } cases[] = {{1, false}, {30, false}, {50, true}};
    for (const auto& c : cases) {
        Scene scene = WithParticleCharge(10);
        scene.charges[0] = {412.5, 387.5, 1000, 10};
        scene.charges[1] = {612.5, 387.5, 1000 + c.excess, 10};
        const int most = MostAlphaIn(FieldArrowsImage(scene), 509, 384, 515, 390);
        if (c.drawn) {
            EXPECT_GT(most, 100) << "excess " << c.excess;
        } else {
            EXPECT_EQ(most, 0) << "excess " << c.excess;
        }
    }
}

// The legend in the lower left corner comes with the arrows: a field without force has neither.
TEST(FieldArrows, ALegendOnlyWithArrows) {
    Scene scene = WithParticleCharge(10);
    EXPECT_EQ(MostAlphaIn(FieldArrowsImage(scene), 0, 0, 999, 749), 0);
    scene.charges[0] = {900, 100, 1000, 10};
    EXPECT_GE(qAlpha(FieldArrowsImage(scene).pixel(20, 722)), 220) << "the legend's box";
}

// A grid point within 3 px of a charge's circle gets no arrow; one just outside gets one.
TEST(FieldArrows, NoneNextToACharge) {
    Scene scene = WithParticleCharge(10);
    scene.charges[0] = {512.5 + 22, 387.5, 1000, 20};  // the point (512.5, 387.5) 2 px outside
    scene.charges[1] = {212.5 + 24, 387.5, 1000, 20};  // (212.5, 387.5) 4 px outside
    const QImage image = FieldArrowsImage(scene);
    EXPECT_EQ(MostAlphaIn(image, 509, 384, 515, 390), 0);
    EXPECT_GT(MostAlphaIn(image, 209, 384, 215, 390), 200);
}

// Non-finite sums (on a charge's centre, here the centre of a map cell) are left out of the map.
TEST(PotentialMap, LeavesOutWhereThePotentialIsNotFinite) {
    Scene scene = WithParticleCharge(10);
    scene.charges[0] = {502.5, 377.5, 1000, 5};
    scene.charges[1] = {100, 100, -300, 5};
    const QImage image = PotentialMapImage(scene);
    const int centre = qAlpha(image.pixel(502, 377));
    const int beside = qAlpha(image.pixel(512, 377));
    EXPECT_GT(beside, 150);
    EXPECT_LT(centre, beside / 2);
    // Blue beside the positive charge, red beside the negative one.
    const QRgb blue = image.pixel(512, 377);
    EXPECT_GT(qBlue(blue), qRed(blue));
    const QRgb red = image.pixel(110, 100);
    EXPECT_GT(qRed(red), qBlue(red));
}

// The turn drawn is that of q * B: the same picture for (B, q) and (-B, -q), another for (B, -q).
TEST(TurnsPicture, ShowsTheSenseOfQTimesB) {
    const auto picture = [](double strength, double q) {
        Scene scene = WithParticleCharge(q);
        scene.regions[3] = {500, 375, strength, 120, 0x00C0FFC0};
        return TurnsImage(scene);
    };
    EXPECT_EQ(picture(100, 10), picture(-100, -10));
    EXPECT_NE(picture(100, 10), picture(100, -10));
    // A weak region still gets its outline and mark.
    EXPECT_GT(MostAlphaIn(picture(-40, 10), 495, 250, 505, 260), 100);
    EXPECT_GT(MostAlphaIn(picture(-40, 10), 480, 355, 520, 395), 100);
    EXPECT_EQ(MostAlphaIn(picture(0, 10), 0, 0, 999, 749), 0);  // a free slot draws nothing
}

const char* NameOf(TurnSense sense) {
    switch (sense) {
        case TurnSense::None:
            return "none";
        case TurnSense::Clockwise:
            return "clockwise";
        case TurnSense::CounterClockwise:
            return "counter-clockwise";
    }
    return "?";
}

// The sense of the circular arrow drawn around (cx, cy), from the dark ink between 3 and `reach`
// px from it (the pale halo left out): its head is the heaviest ink, its gap the longest stretch
// without ink, and it points from its head into the gap. Screen angles grow clockwise.
TurnSense DrawnSense(const QImage& picture, double cx, double cy, double reach) {
    constexpr int BINS = 36;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::array<double, BINS> ink{};
    for (int y = static_cast<int>(cy - reach); y <= static_cast<int>(cy + reach); ++y) {
        for (int x = static_cast<int>(cx - reach); x <= static_cast<int>(cx + reach); ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double d = std::hypot(dx, dy);
            if (d < 3 || d > reach) continue;
            const QRgb p = image.pixel(x, y);
            double angle = std::atan2(dy, dx) / (2 * std::numbers::pi);
            if (angle < 0) angle += 1;
            ink[static_cast<std::size_t>(angle * BINS) % BINS] += qAlpha(p) * (255 - qRed(p));
        }
    }
    const auto head = static_cast<int>(std::max_element(ink.begin(), ink.end()) - ink.begin());
    int gap_start = 0;
    int gap_length = 0;
    for (int start = 0; start < BINS; ++start) {
        int length = 0;
        while (length < BINS && ink[static_cast<std::size_t>((start + length) % BINS)] <
                                    0.05 * ink[static_cast<std::size_t>(head)]) {
            ++length;
        }
        if (length > gap_length) {
            gap_start = start;
            gap_length = length;
        }
    }
    if (gap_length == 0 || gap_length == BINS) return TurnSense::None;
    double towards_gap = gap_start + (gap_length - 1) / 2.0 - head;
    if (towards_gap > BINS / 2.0) towards_gap -= BINS;
    if (towards_gap < -BINS / 2.0) towards_gap += BINS;
    return towards_gap > 0 ? TurnSense::Clockwise : TurnSense::CounterClockwise;
}

// The circular arrow of a region turns the way the sub-step bends a particle moving through it:
// its acceleration across the velocity (vx * ay - vy * ax) is positive for a clockwise bend on
// the screen (y downwards).
TEST(TurnsPicture, TurnsTheWayTheParticleIsBent) {
    const struct { double strength, q; } cases[] = {{400, 10}, {400, -10}, {-400, 10}, {-400, -10}};
    for (const auto& c : cases) {
        Scene scene = WithParticleCharge(c.q);
        scene.regions[3] = {500, 375, c.strength, 150, 0x00C0FFC0};
        Scene moving = scene;
        Particle& p = moving.particle;
        p.x = 500;
        p.y = 375;
        p.vx = 30;
        p.vy = 40;
        RunFlags flags;
        ComputeAcceleration(moving, flags);
        const double bend = p.vx * p.ay - p.vy * p.ax;
        ASSERT_NE(bend, 0) << "strength " << c.strength << ", q " << c.q;
        EXPECT_STREQ(NameOf(DrawnSense(TurnsImage(scene), 500, 375, 100)),
                     NameOf(bend > 0 ? TurnSense::Clockwise : TurnSense::CounterClockwise))
            << "strength " << c.strength << ", q " << c.q;
    }
}

}  // namespace
}  // namespace zeph
