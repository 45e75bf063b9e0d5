#include "render/field_views.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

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

}  // namespace
}  // namespace zeph
