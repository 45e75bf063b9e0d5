// What one tick of a run costs to paint, as the view's paint event does it: the field picture
// over the tick's repaint region, and in the player's window its layer over that (the marker,
// the best clear's path and ghost). The region is the marker's and the ghost's old and new boxes
// and the particle's few drawn pixels, a tick's worth of movement apart.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cmath>
#include <memory>

#include "app/player/player_layer.h"
#include "model/world.h"
#include "play/ghost.h"
#include "play/marker.h"

namespace zeph {
namespace {

// A best clear of 800 ticks along a wave across the field.
Track WaveTrack() {
    Track track;
    for (int t = 0; t <= 800; ++t) {
        track.points.push_back({100 + t * 1.0, 375 + 200 * std::sin(t / 80.0)});
    }
    return track;
}

struct TickPaint {
    std::unique_ptr<World> world = MakeWorld();
    QImage field{1000, 750, QImage::Format_RGB32};
    QImage device{1000, 750, QImage::Format_RGB32};
    Track best = WaveTrack();
    PlayerLayer layer{*world};

    TickPaint() {
        field.fill(Qt::white);
        world->run.flags.running = true;
        layer.SetBestTrack(&best);
        layer.SetGhosts(true);
        MoveTo(300);
        layer.TakeChanged();
    }
    // The particle and the ghost at tick `tick`: the particle 100 px below the ghost, moving
    // right at 20 px a tick.
    void MoveTo(long long tick) {
        Particle& p = world->scene.particle;
        p.x = 100 + tick;
        p.y = 475 + 200 * std::sin(tick / 80.0);
        p.vx = 400;
        p.vy = 0;
        layer.SetTick(tick);
    }
    // The paint event over `region`, as CZephView::paintEvent draws it unscaled.
    void Paint(const QRegion& region, bool with_layer) {
        QPainter painter(&device);
        painter.setClipRegion(region);
        const QRect rect = region.boundingRect();
        painter.drawImage(rect.topLeft(), field, rect);
        if (!with_layer) return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(field.rect(), Qt::IntersectClip);
        layer.Paint(painter);
    }
};

void BM_TickPaint(benchmark::State& state) {
    const bool with_layer = state.range(0) != 0;
    TickPaint paint;
    long long tick = 300;
    for (auto _ : state) {
        paint.MoveTo(++tick);
        QRegion region = paint.layer.TakeChanged();
        // The particle's own drawn pixels and the status line at the top, as a tick draws them.
        const Particle& p = paint.world->scene.particle;
        region += QRect(static_cast<int>(p.x) - 1, static_cast<int>(p.y) - 1, 3, 3);
        region += QRect(0, 0, 400, 16);
        paint.Paint(region, with_layer);
        benchmark::DoNotOptimize(paint.device.constBits());
        if (tick == 700) tick = 300;
    }
}
BENCHMARK(BM_TickPaint)->Arg(0)->Arg(1)->ArgNames({"layer"})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeph

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
