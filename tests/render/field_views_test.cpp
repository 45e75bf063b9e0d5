#include "render/field_views.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "model/scene_file.h"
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

// How much of the potential map's opaque grey line covers the pixel (x, y), from its colour over
// white: the pixel's darkness is a mix of the blue tint's, the red tint's and the grey's, solved
// for the grey's share.
double LineCoverage(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);  // premultiplied over white: white * (1 - a) + colour
    const double a = qAlpha(p) / 255.0;
    const std::array<double, 3> dark = {255 * a - qRed(p), 255 * a - qGreen(p), 255 * a - qBlue(p)};
    // Darkness per unit of each: blue (33, 102, 172), red (178, 24, 43), grey (110, 110, 110).
    const double m[3][3] = {{222, 77, 145}, {153, 231, 145}, {83, 212, 145}};
    const auto det3 = [](const double k[3][3]) {
        return k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1]) -
               k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0]) +
               k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
    };
    double g[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) g[r][c] = c == 2 ? dark[static_cast<std::size_t>(r)] : m[r][c];
    }
    return det3(g) / det3(m);  // Cramer's rule for the grey's share
}

// The x of each line the map draws across row y from x0 to x1: the centres of the runs of pixels
// the grey covers.
std::vector<double> LinesAcross(const QImage& image, int y, int x0, int x1) {
    std::vector<double> lines;
    double sum = 0, weight = 0;
    for (int x = x0; x <= x1; ++x) {
        const double c = LineCoverage(image, x, y);
        if (c > 0.12) {
            sum += c * (x + 0.5);
            weight += c;
        } else if (weight > 0) {
            lines.push_back(sum / weight);
            sum = weight = 0;
        }
    }
    if (weight > 0) lines.push_back(sum / weight);
    return lines;
}

struct ContourCase {
    const char* name;
    PointCharge positive, negative;
};

// A scan from right of the positive charge to left of the negative one along the line through
// both, where the potential falls all the way.
TEST(PotentialMap, LinesAtEqualStepsOfPotential) {
    const ContourCase cases[] = {
        {"dipole", {300, 377, 5000, 10}, {700, 377, -5000, 10}},
        {"strong plus, weak minus", {250, 377, 12000, 10}, {750, 377, -5000, 8}},
    };
    for (const ContourCase& c : cases) {
        Scene scene = WithParticleCharge(10);
        scene.charges[0] = c.positive;
        scene.charges[1] = c.negative;
        const PotentialContours contours = PotentialContoursOf(scene);
        ASSERT_GT(contours.step, 0) << c.name;
        ASSERT_GE(contours.levels.size(), 4u) << c.name;
        EXPECT_LE(contours.levels.size(), std::size_t{POTENTIAL_MAX_LINES}) << c.name;
        EXPECT_LT(contours.low, 0) << c.name;
        EXPECT_GT(contours.high, 0) << c.name;
        for (const double level : contours.levels) {
            EXPECT_EQ(level, std::round(level / contours.step) * contours.step) << c.name;
        }
        const QImage image = PotentialMapImage(scene);
        const int y = 377;
        const int x0 = static_cast<int>(c.positive.x + c.positive.radius) + 4;
        const int x1 = static_cast<int>(c.negative.x - c.negative.radius) - 4;
        const std::vector<double> lines = LinesAcross(image, y, x0, x1);
        const auto v = [&](double x) { return PotentialAt(scene, x, y + 0.5); };
        // Every level whose potential the scan passes is drawn once, in order.
        std::vector<double> passed;
        for (auto it = contours.levels.rbegin(); it != contours.levels.rend(); ++it) {
            if (*it < v(x0) && *it > v(x1 + 1)) passed.push_back(*it);
        }
        ASSERT_EQ(lines.size(), passed.size()) << c.name;
        ASSERT_GE(lines.size(), 3u) << c.name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The marching squares place a line within 2 px of where the potential crosses it.
            EXPECT_GE(v(lines[i] - 2), passed[i]) << c.name << ", line " << i;
            EXPECT_LE(v(lines[i] + 2), passed[i]) << c.name << ", line " << i;
            if (i == 0) continue;
            // Between two lines the potential falls steadily, by one step from line to line.
            for (double x = lines[i - 1]; x + 1 <= lines[i]; x += 1) {
                EXPECT_LT(v(x + 1), v(x)) << c.name << " at " << x;
            }
            EXPECT_DOUBLE_EQ(passed[i - 1] - passed[i], contours.step) << c.name << ", line " << i;
        }
    }
}

// The tint is paler over the goal and over a region, so that their colours still read.
TEST(PotentialMap, PalerOverTheGoalAndTheRegions) {
    Scene scene = WithParticleCharge(10);
    scene.charges[0] = {500, 375, 5000, 10};
    scene.goal = {900, 600, 0, 40};
    const QImage open = PotentialMapImage(scene);
    const int tint = qAlpha(open.pixel(560, 375));
    ASSERT_GT(tint, 100);
    const struct {
        const char* name;
        GoalZone goal;
        MagneticRegion region;
    } cases[] = {{"goal", {560, 375, 0, 20}, {}},
                 {"region", {900, 600, 0, 40}, {560, 375, 50, 20, 0}}};
    for (const auto& c : cases) {
        Scene covered = scene;
        covered.goal = c.goal;
        covered.regions[2] = c.region;
        const QImage image = PotentialMapImage(covered);
        EXPECT_LE(qAlpha(image.pixel(560, 375)), tint / 2) << c.name;
        EXPECT_EQ(image.pixel(530, 375), open.pixel(530, 375)) << c.name << ": outside it";
    }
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

Scene CourseLevel(const std::string& stem) {
    const OpenResult opened = ReadLevelFile(std::string(ZEPH_LEVELS_DIR) + "/" + stem);
    EXPECT_TRUE(opened.level.has_value()) << stem << ": " << opened.error;
    return opened.level ? opened.level->scene : Scene{};
}

struct TurnsCase {
    const char* name;
    Scene scene;
    std::size_t marks;
};

std::vector<TurnsCase> TurnsCases() {
    std::vector<TurnsCase> cases;
    // Two regions, the smaller one's centre inside the larger one: each region's part outside
    // the other and their overlap.
    cases.push_back({"level 20", CourseLevel("20-finale"), 3});
    Scene top = WithParticleCharge(10);
    top.regions[0] = {300, 10, 400, 90, 0x00C0FFC0};  // its centre in the status band
    top.regions[1] = {700, 60, -400, 70, 0x00FFC0C0};
    cases.push_back({"regions at the top", top, 2});
    Scene three = WithParticleCharge(-5);
    three.regions[0] = {450, 350, 300, 150, 0x00C0FFC0};
    three.regions[1] = {560, 350, -500, 130, 0x00FFC0C0};
    three.regions[2] = {500, 450, 200, 110, 0x00C0C0FF};
    three.charges[0] = {560, 350, 3000, 10};  // on a region's centre
    cases.push_back({"three overlapping", three, 7});
    return cases;
}

// No two arrows overlap, none reaches into the status band or out of the field or onto a charge,
// each lies in the part of the field it stands for and shows the turn there, and all the ink the
// picture has beside the regions' outlines is the arrows' own.
TEST(TurnsPicture, ArrowsNeverOverlap) {
    for (const TurnsCase& c : TurnsCases()) {
        const Scene& scene = c.scene;
        const std::vector<TurnMarkPlace> places = TurnMarkPlaces(scene);
        EXPECT_EQ(places.size(), c.marks) << c.name;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const TurnMarkPlace& a = places[i];
            EXPECT_GE(a.y - a.extent, STATUS_BAND_HEIGHT) << c.name << ", mark " << i;
            EXPECT_GE(a.x - a.extent, 0) << c.name << ", mark " << i;
            EXPECT_LE(a.x + a.extent, FIELD_WIDTH) << c.name << ", mark " << i;
            EXPECT_LE(a.y + a.extent, FIELD_HEIGHT) << c.name << ", mark " << i;
            EXPECT_GE(a.radius, 6) << c.name << ", mark " << i;
            std::uint32_t holding = 0;
            for (int k = 0; k < MAX_REGIONS; ++k) {
                const MagneticRegion& r = scene.regions[static_cast<std::size_t>(k)];
                if (r.strength == 0) continue;
                const double d = std::hypot(a.x - r.x, a.y - r.y);
                if (d < r.radius) holding |= 1u << k;
                // The whole arrow on one side of every circle.
                EXPECT_GE(std::abs(d - r.radius), a.extent) << c.name << ", mark " << i;
            }
            EXPECT_EQ(holding, a.regions) << c.name << ", mark " << i;
            EXPECT_STREQ(NameOf(a.sense), NameOf(TurnAt(scene, a.x, a.y).sense))
                << c.name << ", mark " << i;
            for (const PointCharge& q : scene.charges) {
                if (q.charge == 0) continue;
                EXPECT_GE(std::hypot(a.x - q.x, a.y - q.y), q.radius + a.extent)
                    << c.name << ", mark " << i;
            }
            for (std::size_t j = 0; j < i; ++j) {
                const TurnMarkPlace& b = places[j];
                EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), a.extent + b.extent)
                    << c.name << ", marks " << j << " and " << i;
            }
        }
        const QImage image = TurnsImage(scene);
        int stray = 0;
        for (int y = 0; y < FIELD_HEIGHT; ++y) {
            for (int x = 0; x < FIELD_WIDTH; ++x) {
                if (qAlpha(image.pixel(x, y)) == 0) continue;
                const double px = x + 0.5, py = y + 0.5;
                bool explained = false;
                for (const MagneticRegion& r : scene.regions) {
                    if (r.strength != 0 && std::abs(std::hypot(px - r.x, py - r.y) - r.radius) < 2)
                        explained = true;
                }
                for (const TurnMarkPlace& a : places) {
                    if (std::hypot(px - a.x, py - a.y) <= a.extent) explained = true;
                }
                if (!explained) ++stray;
            }
        }
        EXPECT_EQ(stray, 0) << c.name;
        // And the arrows read as they are meant to.
        for (const TurnMarkPlace& a : places) {
            if (a.sense == TurnSense::None || a.radius < 10) continue;
            EXPECT_STREQ(NameOf(DrawnSense(image, a.x, a.y, a.extent - 1)), NameOf(a.sense))
                << c.name << " at " << a.x << ", " << a.y;
        }
    }
}

// The potential map's legend names its colours and step in the lower right corner, the arrows'
// in the lower left, and each stays readable over the other views: drawn under the arrows, the
// potential's legend comes out as it is alone.
TEST(FieldLegends, StayOverEveryView) {
    Scene scene = WithParticleCharge(10);
    scene.charges[0] = {300, 300, 5000, 10};
    scene.charges[1] = {700, 400, -5000, 10};
    const std::optional<QRect> potential = FieldViewLegendRect(PotentialMapImage(scene));
    const std::optional<QRect> arrows = FieldViewLegendRect(FieldArrowsImage(scene));
    ASSERT_TRUE(potential.has_value());
    ASSERT_TRUE(arrows.has_value());
    EXPECT_EQ(potential->right(), FIELD_WIDTH - 8);
    EXPECT_EQ(potential->bottom(), FIELD_HEIGHT - 8);
    EXPECT_GE(potential->height(), 46) << "two rows: the colours and the step";
    EXPECT_EQ(arrows->left(), 7);
    EXPECT_FALSE(potential->intersects(*arrows));
    EXPECT_FALSE(FieldViewLegendRect(TurnsImage(scene)).has_value());
    EXPECT_FALSE(FieldViewLegendRect(PotentialMapImage(WithParticleCharge(10))).has_value())
        << "no legend for a field without charges";

    const auto drawn = [&](std::initializer_list<FieldView> views) {
        QImage picture(FIELD_WIDTH, FIELD_HEIGHT, QImage::Format_RGB32);
        picture.fill(Qt::white);
        DrawFieldViews(picture, scene, std::vector<FieldView>(views));
        return picture;
    };
    const QImage alone = drawn({FieldView::Potential});
    const QImage under_arrows = drawn({FieldView::Potential, FieldView::Arrows});
    int most = 0;
    for (int y = potential->top() + 2; y < potential->bottom() - 1; ++y) {
        for (int x = potential->left() + 2; x < potential->right() - 1; ++x) {
            const QRgb a = alone.pixel(x, y), b = under_arrows.pixel(x, y);
            most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LT(most, 40);
}

}  // namespace
}  // namespace zeph
