// The views of the forces during drags in the designer's window on the full level (60 charges,
// 15 regions), offscreen, all four views shown: from each pointer move to the coast and the
// turns of that move shown, and from each release to the arrows and the potential of the scene
// as left shown. Prints the median and largest of each in ms.
//
//   designer_views [DRAGS] [MOVES PER DRAG]   (default: 20 drags of 10 moves of 5 px)
#include "app/designer/designer_views.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/classic/zeph_view.h"
#include "app/designer/designer_window.h"
#include "app/shell/zeph_app.h"
#include "bench/designer_bench.h"

namespace zeph {
namespace {

// The charge dragged: slot 24 of the full level, at (428, 466), to and fro in the gap beside it.
constexpr int SLOT = 24;
constexpr int STEP = 5;

void Send(CZephView& view, QEvent::Type type, QPointF field, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    const QPointF local = view.DisplayOrigin() + field * view.Scale();
    QMouseEvent event(type, local, view.mapToGlobal(local), button, buttons, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(&view, &event);
}

// Runs the event loop until `done` holds; the ms it took.
double WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return clock.nsecsElapsed() / 1e6;
}

int Run(int argc, char** argv) {
    const int drags = argc > 1 ? std::atoi(argv[1]) : 20;
    const int moves = argc > 2 ? std::atoi(argv[2]) : 10;
    const QTemporaryDir dir;
    const std::unique_ptr<CZephApp> app = bench::StartDesignerOnCopy(
        "designer_views", QStringLiteral(ZEPH_FULL_LEVEL), dir, 1800, 1000);
    if (!app) return 1;
    CDesignerWindow& window = *app->designer();
    DesignerViews& views = window.views();
    for (const DesignerView v : {DesignerView::Arrows, DesignerView::Potential, DesignerView::Turns,
                                 DesignerView::Coast}) {
        views.SetShown(v, true);
    }
    views.Finish();
    CZephView& view = window.view();
    const auto all_shown = [&views](std::initializer_list<DesignerView> which) {
        return [&views, which] {
            for (const DesignerView v : which) {
                if (views.shown_generation(v) != views.generation()) return false;
            }
            return true;
        };
    };
    std::vector<double> live;
    std::vector<double> released;
    for (int d = 0; d < drags; ++d) {
        const PointCharge& charge = window.document().GetScene().charges[SLOT];
        QPointF at(charge.x + 0.5, charge.y + 0.5);
        Send(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        for (int m = 0; m < moves; ++m) {
            at += QPointF(d % 2 ? -STEP : STEP, 0);
            const unsigned before = views.generation();
            Send(view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            if (views.generation() == before) {
                std::fprintf(stderr, "designer_views: a move changed nothing\n");
                return 1;
            }
            live.push_back(WaitUntil(all_shown({DesignerView::Turns, DesignerView::Coast})));
        }
        Send(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        released.push_back(WaitUntil(all_shown({DesignerView::Arrows, DesignerView::Potential})));
        views.Finish();
    }
    std::printf(
        "designer_views: %d drags of %d moves on the full level, all four views shown\n"
        "  pointer move to coast and turns shown: median %.2f ms, max %.2f ms\n"
        "  release to arrows and potential shown:  median %.2f ms, max %.2f ms\n",
        drags, moves, bench::Median(live), *std::max_element(live.begin(), live.end()),
        bench::Median(released), *std::max_element(released.begin(), released.end()));
    return 0;
}

}  // namespace
}  // namespace zeph

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    return zeph::Run(argc, argv);
}
