// The pictures of the forces (arrows, potential map, turns) computed on the full level (60
// charges, 15 regions), one image per iteration as the player's window computes it once per
// scene; and the field function alone over the 25 px grid of the arrows.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "bench/tick_scenes.h"
#include "render/field_views.h"
#include "sim/field.h"
#include "sim/substep.h"

namespace {

using namespace zeph;

Scene FullLevel() {
    Scene scene;
    bench::FillFullLevel(scene);
    scene.goal = {-100, -100, 0, 1};
    return scene;
}

void View(benchmark::State& state, FieldView view) {
    const Scene scene = FullLevel();
    for (auto _ : state) {
        QImage image = FieldViewImage(scene, view);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void FieldGrid(benchmark::State& state) {
    const Scene scene = FullLevel();
    for (auto _ : state) {
        SubstepTables tables;
        BuildSubstepTables(scene, tables);
        double sum = 0;
        for (int y = 0; y < FIELD_HEIGHT; y += 25) {
            for (int x = 0; x < FIELD_WIDTH; x += 25) sum += FieldAt(tables, x, y).ax;
        }
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The legends' text needs the font database; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    benchmark::RegisterBenchmark("BM_FieldView/arrows", View, FieldView::Arrows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FieldView/potential", View, FieldView::Potential)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FieldView/turns", View, FieldView::Turns)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FieldAtGrid25", FieldGrid)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
