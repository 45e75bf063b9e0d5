// The player's layer painted at the scales the view shows the field at (smaller screens) and on
// devices of a pixel ratio above 1 (high-DPI screens): the marker, the best clear's path and its
// ghost, and the last attempt's path, each where the field puts it, and each gone or back when
// the run state, the ghosts switch or the scale changes.
#include "app/player/player_layer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/world.h"
#include "play/coast_preview.h"
#include "play/ghost.h"
#include "play/marker.h"
#include "render/field_views.h"
#include "sim/dynamics.h"
#include "sim/field.h"

namespace zeph {
namespace {

struct ScaleCase {
    const char* name;
    double scale;  // view pixels per field pixel
    qreal ratio;   // device pixels per view pixel
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

const ScaleCase SCALE_CASES[] = {
    {"unscaled", 1.0, 1.0},
    {"small_screen", 0.9, 1.0},
    {"high_dpi", 1.0, 2.0},
    {"small_high_dpi", 0.75, 2.0},
};

// A track from `from` to `to` in steps of about 10 field pixels.
Track Line(TrackPoint from, TrackPoint to) {
    Track track;
    const int steps = static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) / 10);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        track.points.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    return track;
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           " x " + std::to_string(r.height());
}

bool IsWhite(QRgb p) { return p == qRgb(255, 255, 255); }
bool IsGrey(QRgb p) { return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && !IsWhite(p); }
// The last attempt's light orange: red well above blue.
bool IsOrangeTint(QRgb p) { return qRed(p) > qBlue(p) + 20; }

class PlayerLayerTest : public ::testing::Test {
  protected:
    PlayerLayerTest() : world_(MakeWorld()), layer_(*world_) {
        LaunchSettings& launch = world_->scene.particle.launch;
        launch.start_x = 300;
        launch.start_y = 200;
        MoveToStart(world_->scene.particle);
        layer_.SetBestTrack(&best_);
        layer_.SetLastAttempt(&last_);
    }

    // The layer over a white field as the view paints it: the painter scaled to the view, on a
    // device of the case's pixel ratio.
    QImage Paint(double scale, qreal ratio) {
        QImage image(static_cast<int>(std::ceil(1000 * scale * ratio)),
                     static_cast<int>(std::ceil(750 * scale * ratio)), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        layer_.Paint(painter);
        painter.end();
        scale_ = scale * ratio;
        return image;
    }
    // The device pixel that shows field point (x, y) in the last paint.
    QRgb At(const QImage& image, double x, double y) const {
        return image.pixel(static_cast<int>(std::floor(x * scale_)),
                           static_cast<int>(std::floor(y * scale_)));
    }
    void RunWithParticleAt(double x, double y) {
        world_->run.flags.running = true;
        world_->scene.particle.x = x;
        world_->scene.particle.y = y;
    }

    std::unique_ptr<World> world_;
    Track best_ = Line({100, 500}, {900, 500});
    Track last_ = Line({500, 100}, {500, 700});
    PlayerLayer layer_;
    double scale_ = 1;
};

class PlayerLayerPaint : public PlayerLayerTest, public ::testing::WithParamInterface<ScaleCase> {};

const QRgb MARKER_ORANGE = qRgb(0xFF, 0x8C, 0x00);

TEST_P(PlayerLayerPaint, DrawsWhereTheFieldPutsItAtEveryScale) {
    const ScaleCase& c = GetParam();
    // Painted unscaled first: the next paint at another scale draws its pictures anew.
    QImage image = Paint(1, 1);
    ASSERT_EQ(At(image, 300, 200), MARKER_ORANGE);
    image = Paint(c.scale, c.ratio);
    EXPECT_EQ(At(image, 300, 200), MARKER_ORANGE) << "the marker on the start point";
    EXPECT_TRUE(IsGrey(At(image, 200, 500))) << "the best clear's path";
    EXPECT_TRUE(IsOrangeTint(At(image, 500, 300))) << "the last attempt's path between runs";
    EXPECT_TRUE(IsWhite(At(image, 700, 300))) << "nothing elsewhere";

    // During a run: the marker on the particle, the ghost on the best path at the run's tick
    // (tick 0: its start), and no last attempt.
    RunWithParticleAt(700, 300);
    layer_.SetTick(0);
    image = Paint(c.scale, c.ratio);
    EXPECT_EQ(At(image, 700, 300), MARKER_ORANGE) << "the marker on the particle";
    EXPECT_TRUE(IsWhite(At(image, 300, 200))) << "no marker left on the start point";
    EXPECT_TRUE(IsWhite(At(image, 500, 300))) << "no last attempt during a run";
    EXPECT_TRUE(IsGrey(At(image, 100, 495))) << "the ghost's circle, radius 5";
    EXPECT_TRUE(IsWhite(At(image, 100, 491))) << "beyond the ghost's circle";

    layer_.SetGhosts(false);
    image = Paint(c.scale, c.ratio);
    EXPECT_TRUE(IsWhite(At(image, 200, 500))) << "no best path with the ghosts off";
    EXPECT_TRUE(IsWhite(At(image, 100, 495))) << "no ghost with the ghosts off";
    EXPECT_EQ(At(image, 700, 300), MARKER_ORANGE);

    // The run over: the last attempt is back.
    world_->run.flags.running = false;
    MoveToStart(world_->scene.particle);
    image = Paint(c.scale, c.ratio);
    EXPECT_TRUE(IsOrangeTint(At(image, 500, 300))) << "the last attempt after the run";
}

// The coast: a dot per point and its end's sign (a cross for a crash, a ring for the goal), and
// when it moves on, the repaint takes in the dots it leaves as well as the new ones.
TEST_P(PlayerLayerPaint, TheCoastIsDrawnAndItsOldDotsRepainted) {
    const ScaleCase& c = GetParam();
    const auto coast_at = [](double y) {
        std::vector<TrackPoint> points;
        for (int x = 100; x <= 500; x += 20) points.push_back({static_cast<double>(x), y});
        return points;
    };
    const auto is_purple = [](QRgb p) {
        return qBlue(p) > qGreen(p) + 40 && qRed(p) > qGreen(p) + 40;
    };
    const std::vector<TrackPoint> before = coast_at(600);
    layer_.SetCoast(before, CoastEnd::Crash);
    layer_.TakeChanged();
    QImage image = Paint(c.scale, c.ratio);
    EXPECT_TRUE(is_purple(At(image, 300, 600))) << "a dot";
    EXPECT_TRUE(IsWhite(At(image, 310, 600))) << "between two dots";
    EXPECT_TRUE(is_purple(At(image, 503, 603))) << "the cross at the end";

    const std::vector<TrackPoint> after = coast_at(650);
    layer_.SetCoast(after, CoastEnd::Goal);
    const QRegion changed = layer_.TakeChanged();
    for (const std::vector<TrackPoint>* points : {&before, &after}) {
        for (const TrackPoint& p : *points) {
            EXPECT_TRUE(
                changed.contains(QRect(static_cast<int>(p.x) - 2, static_cast<int>(p.y) - 2, 5, 5)))
                << p.x << ", " << p.y;
        }
    }
    image = Paint(c.scale, c.ratio);
    EXPECT_TRUE(IsWhite(At(image, 300, 600))) << "the old dot";
    EXPECT_TRUE(is_purple(At(image, 300, 650))) << "the new dot";
    EXPECT_TRUE(is_purple(At(image, 505, 650))) << "the ring at the end";
    EXPECT_TRUE(IsWhite(At(image, 503, 650))) << "inside the ring";
    EXPECT_TRUE(changed.contains(QRect(498, 643, 15, 15))) << "the ring's box";
    // Two boxes, the old coast's and the new one's, not one per dot: a region of many small
    // boxes costs more to build, paint and send than the pixels between them.
    EXPECT_LE(changed.rectCount(), 3) << "rectangles to repaint";

    layer_.SetCoast({}, CoastEnd::Going);
    EXPECT_TRUE(layer_.TakeChanged().contains(QRect(298, 648, 5, 5))) << "the last dots go too";
}

// A coast moved on by a tick, as it is while no arrow is held, has lost its first dot and gained
// one at its end: those two dots' boxes are all that is repainted, and repainting them over the
// last picture gives the picture a full paint gives.
TEST_P(PlayerLayerPaint, ACoastMovedOnByATickRepaintsTheDotsItLostAndGained) {
    const ScaleCase& c = GetParam();
    std::vector<TrackPoint> path;
    for (int i = 0; i <= COAST_TICKS; ++i) path.push_back({100 + 9.0 * i, 300 + 0.15 * i * i});
    const std::vector<TrackPoint> before(path.begin(), path.end() - 1);
    const std::vector<TrackPoint> after(path.begin() + 1, path.end());
    layer_.SetCoast(before, CoastEnd::Going);
    layer_.TakeChanged();
    QImage repainted = Paint(c.scale, c.ratio);

    layer_.SetCoast(after, CoastEnd::Going);
    const QRegion changed = layer_.TakeChanged();
    for (const TrackPoint& p : {path.front(), path.back()}) {
        EXPECT_TRUE(
            changed.contains(QRect(static_cast<int>(p.x) - 2, static_cast<int>(p.y) - 2, 5, 5)))
            << p.x << ", " << p.y;
    }
    const TrackPoint middle = path[COAST_TICKS / 2];
    EXPECT_FALSE(changed.contains(QPoint(static_cast<int>(middle.x), static_cast<int>(middle.y))))
        << "a dot both coasts show";

    // As the view repaints a region: the field (white here) and then the layer, clipped to the
    // boxes mapped to the view's pixels.
    QRegion view_region;
    for (const QRect& r : changed) {
        view_region += QRect(QPoint(static_cast<int>(std::floor(r.left() * c.scale)) - 1,
                                    static_cast<int>(std::floor(r.top() * c.scale)) - 1),
                             QPoint(static_cast<int>(std::ceil((r.right() + 1) * c.scale)),
                                    static_cast<int>(std::ceil((r.bottom() + 1) * c.scale))));
    }
    QPainter painter(&repainted);
    painter.setClipRegion(view_region);
    painter.fillRect(repainted.rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(c.scale, c.scale);
    layer_.Paint(painter);
    painter.end();
    EXPECT_EQ(repainted, Paint(c.scale, c.ratio));
}

// A particle flung far off the field (an imported level's extreme values can do that), its
// ghost and its coast there: nothing of them shows, every box to repaint stays near the field,
// and the marker's box on the field is repainted when it leaves and when it comes back.
TEST_P(PlayerLayerPaint, FarOffTheFieldNothingShowsAndEveryBoxStaysNearTheField) {
    const ScaleCase& c = GetParam();
    const double far = 9.5e19;
    const QRect near_the_field(-100, -100, 1200, 950);
    const QRect marker_box(493, 293, 14, 14);
    RunWithParticleAt(500, 300);
    layer_.TakeChanged();
    const Track flung{{{-far, 300}, {-far, far}, {far, -far}}};
    layer_.SetBestTrack(&flung);
    layer_.SetLastAttempt(nullptr);
    layer_.TakeChanged();

    RunWithParticleAt(-far, 300);
    world_->scene.particle.vx = -1e22;
    layer_.SetTick(2);
    const std::vector<TrackPoint> coast{{-far, 300}, {-far, far}, {far, far}, {far, -far}};
    layer_.SetCoast(coast, CoastEnd::LeftField);
    const QRegion changed = layer_.TakeChanged();
    EXPECT_TRUE(changed.contains(marker_box)) << "the marker's box it left";
    EXPECT_TRUE(near_the_field.contains(changed.boundingRect())) << Text(changed.boundingRect());
    const QImage image = Paint(c.scale, c.ratio);
    QImage white(image.size(), image.format());
    white.setDevicePixelRatio(image.devicePixelRatio());
    white.fill(Qt::white);
    EXPECT_EQ(image, white);

    RunWithParticleAt(500, 300);
    layer_.SetCoast({}, CoastEnd::Going);
    const QRegion back = layer_.TakeChanged();
    EXPECT_TRUE(back.contains(marker_box)) << "the marker's box it comes back to";
    EXPECT_TRUE(near_the_field.contains(back.boundingRect())) << Text(back.boundingRect());
    EXPECT_EQ(At(Paint(c.scale, c.ratio), 500, 300), MARKER_ORANGE);
}

INSTANTIATE_TEST_SUITE_P(Scales, PlayerLayerPaint, ::testing::ValuesIn(SCALE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// When the marker moves, the repaint takes in the box it leaves as well as the one it enters,
// and nothing when it stays.
// The pictures of the forces are drawn in their order, the potential map under the arrows, and
// each legend over them all: the map's legend reads as it does with the map alone.
TEST_F(PlayerLayerTest, TheViewsLegendsStayOverTheViews) {
    world_->scene.charges[0] = {300, 300, 5000, 10};
    world_->scene.charges[1] = {700, 400, -5000, 10};
    const QImage potential = PotentialMapImage(world_->scene);
    const std::optional<QRect> legend = FieldViewLegendRect(potential);
    ASSERT_TRUE(legend.has_value());
    layer_.SetFieldViews({potential});
    const QImage alone = Paint(1, 1);
    layer_.SetFieldViews({potential, FieldArrowsImage(world_->scene)});
    const QImage under_arrows = Paint(1, 1);
    int most = 0;
    for (int y = legend->top() + 2; y < legend->bottom() - 1; ++y) {
        for (int x = legend->left() + 2; x < legend->right() - 1; ++x) {
            const QRgb a = alone.pixel(x, y), b = under_arrows.pixel(x, y);
            most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LT(most, 40);
    EXPECT_NE(alone.pixel(587, 387), under_arrows.pixel(587, 387)) << "an arrow beside it";
}

TEST_F(PlayerLayerTest, TheMarkersOldBoxIsRepaintedWithItsNewOne) {
    RunWithParticleAt(300, 200);
    layer_.TakeChanged();
    RunWithParticleAt(600, 400);
    const QRegion changed = layer_.TakeChanged();
    EXPECT_TRUE(changed.contains(QRect(293, 193, 14, 14))) << "the box it left";
    EXPECT_TRUE(changed.contains(QRect(593, 393, 14, 14))) << "the box it entered";
    EXPECT_FALSE(changed.intersects(QRect(320, 220, 260, 160))) << "nothing between";
    EXPECT_TRUE(layer_.TakeChanged().isEmpty()) << "nothing moved since";
}

// A tick's move, whose old and new boxes overlap, and a ghost beside them are repainted as one box
// around them all: overlapping boxes would cut each other into bands, each a blit and a request.
TEST_F(PlayerLayerTest, BoxesThatOverlapAreRepaintedAsOne) {
    layer_.SetTick(1);
    const TrackPoint ghost = best_.At(1);
    RunWithParticleAt(ghost.x + 4, ghost.y + 3);
    layer_.TakeChanged();
    layer_.SetTick(2);
    RunWithParticleAt(ghost.x + 7, ghost.y + 5);
    const QRegion changed = layer_.TakeChanged();
    EXPECT_EQ(changed.rectCount(), 1);
    EXPECT_TRUE(changed.contains(
        QRect(static_cast<int>(ghost.x) - 2, static_cast<int>(ghost.y) - 1, 18, 13)))
        << Text(changed.boundingRect());
}

// The ghost stands on the best clear's path at the run's tick during a run, and nowhere between
// runs; its box is repainted when it comes and when it goes.
TEST_F(PlayerLayerTest, TheGhostIsShownDuringARunOnly) {
    layer_.SetTick(12);
    const TrackPoint ghost = best_.At(12);
    const QRect box(static_cast<int>(ghost.x) - 5, static_cast<int>(ghost.y) - 5, 11, 11);
    layer_.TakeChanged();
    EXPECT_TRUE(IsWhite(At(Paint(1, 1), ghost.x, ghost.y - 5))) << "no ghost before the run";

    RunWithParticleAt(700, 300);
    EXPECT_TRUE(layer_.TakeChanged().contains(box)) << "the ghost comes";
    EXPECT_TRUE(IsGrey(At(Paint(1, 1), ghost.x, ghost.y - 5))) << "the ghost's circle";

    world_->run.flags.running = false;
    MoveToStart(world_->scene.particle);
    EXPECT_TRUE(layer_.TakeChanged().contains(box)) << "the ghost goes";
    EXPECT_TRUE(IsWhite(At(Paint(1, 1), ghost.x, ghost.y - 5))) << "no ghost after the run";
}

// The coast's end is marked at its last point by how the coast ends: a cross where it crashes
// or leaves the field, a ring at the goal, nothing where it is still going after its last tick.
struct CoastEndCase {
    const char* name;
    CoastEnd end;
    bool cross;
    bool ring;
};

void PrintTo(const CoastEndCase& c, std::ostream* os) { *os << c.name; }

class PlayerLayerCoastEnd : public PlayerLayerTest,
                            public ::testing::WithParamInterface<CoastEndCase> {};

TEST_P(PlayerLayerCoastEnd, MarksTheEndByHowTheCoastEnds) {
    const CoastEndCase& c = GetParam();
    const auto is_purple = [](QRgb p) {
        return qBlue(p) > qGreen(p) + 40 && qRed(p) > qGreen(p) + 40;
    };
    std::vector<TrackPoint> points;
    for (int x = 100; x <= 500; x += 20) points.push_back({static_cast<double>(x), 600});
    layer_.SetCoast(points, c.end);
    const QImage image = Paint(1, 1);
    EXPECT_TRUE(is_purple(At(image, 500, 600))) << "the last dot";
    EXPECT_EQ(is_purple(At(image, 502, 602)), c.cross) << "on the cross, inside the ring";
    EXPECT_EQ(is_purple(At(image, 505, 600)), c.ring) << "on the ring, beside the cross";
}

INSTANTIATE_TEST_SUITE_P(Ends, PlayerLayerCoastEnd,
                         ::testing::Values(CoastEndCase{"Going", CoastEnd::Going, false, false},
                                           CoastEndCase{"Crash", CoastEnd::Crash, true, false},
                                           CoastEndCase{"LeftField", CoastEnd::LeftField, true,
                                                        false},
                                           CoastEndCase{"Goal", CoastEnd::Goal, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
    const char* name;
    bool in_region;  // a region holds the particle, which moves down through it at 300 px/s
};

void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class PlayerLayerForce : public PlayerLayerTest, public ::testing::WithParamInterface<ForceCase> {};

// The arrow on the particle: FieldAt where it stands, plus q v x B of the region that holds it,
// added as the sub-step adds it; from the marker's rim, as long as a field arrow of that
// magnitude. The charge below the particle pushes it up; the region turns it to the left.
TEST_P(PlayerLayerForce, ShowsFieldAtAndTheRegionsTermOnTheParticle) {
    const ForceCase& c = GetParam();
    Scene& scene = world_->scene;
    scene.charges[0] = PointCharge{300, 300, 20000, 8};
    const double vy = 300;
    if (c.in_region) {
        scene.regions[0] = MagneticRegion{300, 200, 10, 50, 0};
        RunWithParticleAt(300, 200);
        scene.particle.vx = 0;
        scene.particle.vy = vy;
    }
    const double typical = FieldArrowTypical(scene);
    layer_.SetForceArrow(true, typical);
    const FieldVector field = FieldAt(scene, 300, 200);
    FieldVector expected = field;
    if (c.in_region) {
        const double q = scene.particle.launch.charge;
        expected.ax = expected.ax - ((vy * 10) * q) * MAGNETIC_FACTOR;
        expected.ay = expected.ay + ((0 * 10) * q) * MAGNETIC_FACTOR;
    }
    const double magnitude = std::hypot(expected.ax, expected.ay);
    const double length = FieldArrowLength(magnitude, typical);
    ASSERT_GT(length, 8);
    const QPointF u(expected.ax / magnitude, expected.ay / magnitude);

    const std::optional<PlayerLayer::ForceArrowShape> arrow = layer_.ForceArrow();
    ASSERT_TRUE(arrow);
    EXPECT_NEAR(arrow->from.x(), 300 + u.x() * MARKER_RADIUS, 1e-9);
    EXPECT_NEAR(arrow->from.y(), 200 + u.y() * MARKER_RADIUS, 1e-9);
    EXPECT_NEAR(arrow->to.x() - arrow->from.x(), u.x() * length, 1e-9);
    EXPECT_NEAR(arrow->to.y() - arrow->from.y(), u.y() * length, 1e-9);

    const auto is_force = [](QRgb p) { return qRed(p) > qGreen(p) + 40 && qGreen(p) > qBlue(p); };
    const QImage image = Paint(1, 1);
    const double along = MARKER_RADIUS + 0.5 * length;
    EXPECT_TRUE(is_force(At(image, 300 + u.x() * along, 200 + u.y() * along))) << "on the arrow";
    EXPECT_TRUE(IsWhite(At(image, 300 - u.x() * along, 200 - u.y() * along))) << "behind it";
    const double field_length = std::hypot(field.ax, field.ay);
    const QPointF electric(field.ax / field_length, field.ay / field_length);
    const bool on_electric =
        is_force(At(image, 300 + electric.x() * along, 200 + electric.y() * along));
    EXPECT_EQ(on_electric, !c.in_region) << "the region's term turns it from FieldAt's way";

    layer_.TakeChanged();
    layer_.SetForceArrow(false, typical);
    EXPECT_FALSE(layer_.ForceArrow());
    const QRegion changed = layer_.TakeChanged();
    EXPECT_TRUE(changed.contains(QRect(275, 175, 50, 50))) << "the arrow's box";
    EXPECT_FALSE(changed.contains(QRect(800, 600, 5, 5))) << "not the whole field";
    EXPECT_TRUE(IsWhite(At(Paint(1, 1), 300 + u.x() * along, 200 + u.y() * along)));
}

INSTANTIATE_TEST_SUITE_P(Particles, PlayerLayerForce,
                         ::testing::Values(ForceCase{"no_region", false},
                                           ForceCase{"in_a_region", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
