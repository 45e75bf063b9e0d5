// The player's layer painted at the scales the view shows the field at (smaller screens) and on
// devices of a pixel ratio above 1 (high-DPI screens): the marker, the best clear's path and its
// ghost, and the last attempt's path, each where the field puts it, and each gone or back when
// the run state, the ghosts switch or the scale changes.
#include "app/player_layer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "model/world.h"
#include "play/ghost.h"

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

bool IsWhite(QRgb p) { return p == qRgb(255, 255, 255); }
bool IsGrey(QRgb p) { return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && !IsWhite(p); }
// The last attempt's light orange: red well above blue.
bool IsOrangeTint(QRgb p) { return qRed(p) > qBlue(p) + 20; }

class PlayerLayerPaint : public ::testing::TestWithParam<ScaleCase> {
  protected:
    PlayerLayerPaint() : world_(MakeWorld()), layer_(*world_) {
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

    layer_.SetCoast({}, CoastEnd::Going);
    EXPECT_TRUE(layer_.TakeChanged().contains(QRect(298, 648, 5, 5))) << "the last dots go too";
}

INSTANTIATE_TEST_SUITE_P(Scales, PlayerLayerPaint, ::testing::ValuesIn(SCALE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
