// A drag in the designer's window on the full level (60 charges, 15 regions), offscreen: from a
// synthetic pointer move to the end of the view's paint that shows the charge at its new place,
// a few hundred moves of 5 px to and fro. A watchdog timer on the UI thread measures the longest
// time the event loop did not come round to it. Prints the median and largest latencies in ms.
//
//   designer_drag [LEVEL] [MOVES] [WIDTH HEIGHT]
//   (default: the full-slots test level, 300 moves, a window of 1800 x 1000 that shows the field
//   at its size; a smaller one shows it scaled down)
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/classic/zeph_view.h"
#include "app/designer/designer_window.h"
#include "app/shell/zeph_app.h"
#include "bench/designer_bench.h"

namespace zeph {
namespace {

// The charge dragged (slot 24 of the full level, at (428, 466), drawn 26 px wide around its
// centre) and its way: right and back within the gap between its neighbours.
constexpr int SLOT = 24;
constexpr int STEP = 5;
constexpr int SPAN = 90;
constexpr int WATCHDOG_MS = 5;

class DragBench final : public QObject {
  public:
    DragBench(CDesignerWindow& window, int moves)
        : window_(window), view_(window.view()), moves_(moves) {
        const PointCharge& c = window.document().GetScene().charges[SLOT];
        x0_ = static_cast<int>(c.x);
        y_ = static_cast<int>(c.y);
        radius_ = static_cast<int>(c.radius);
        view_.installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { Idle(); });
        connect(&watchdog_, &QTimer::timeout, this, [this] { Watch(); });
        watchdog_.setTimerType(Qt::PreciseTimer);
    }

    void Start() {
        Send(QEvent::MouseButtonPress, x0_, Qt::LeftButton, Qt::LeftButton);
        clock_.start();
        watchdog_.start(WATCHDOG_MS);
        last_watch_ = clock_.nsecsElapsed();
        QTimer::singleShot(WATCHDOG_MS, this, [this] { Move(); });
    }

    bool Done() const { return done_; }
    const std::vector<double>& Latencies() const { return latencies_; }
    double LongestBlock() const { return longest_block_ms_; }
    double Scale() const { return view_.Scale(); }
    int LastTarget() const { return target_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The paint has not run yet; it has when the loop next goes idle.
        if (watched == &view_ && event->type() == QEvent::Paint && waiting_ && ImageShowsTarget())
            painted_ = true;
        return false;
    }

  private:
    QPointF ViewPoint(int field_x) const {
        return QPointF(field_x + 0.5, y_ + 0.5) * view_.Scale();
    }

    void Send(QEvent::Type type, int field_x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF local = ViewPoint(field_x);
        QMouseEvent event(type, local, view_.mapToGlobal(local), button, buttons, Qt::NoModifier,
                          QPointingDevice::primaryPointingDevice());
        QCoreApplication::sendEvent(&view_, &event);
    }

    // The field picture with the charge drawn at its new place: a pixel inside its new disc,
    // outside the old one, in its fill colour.
    bool ImageShowsTarget() const {
        const int edge = target_ > previous_ ? target_ + radius_ - 2 : target_ - radius_ + 2;
        const QRgb pixel = view_.surface().Image().pixel(edge, y_);
        return qRed(pixel) == 255 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
    }

    void Move() {
        const int leg = (done_moves_ * STEP) % (2 * SPAN);
        previous_ = target_ == 0 ? x0_ : target_;
        target_ = x0_ + STEP + (leg < SPAN ? leg : 2 * SPAN - leg - 2 * STEP);
        waiting_ = true;
        painted_ = false;
        started_ = clock_.nsecsElapsed();
        Send(QEvent::MouseMove, target_, Qt::NoButton, Qt::LeftButton);
    }

    void Idle() {
        if (!waiting_ || !painted_) return;
        waiting_ = false;
        latencies_.push_back((clock_.nsecsElapsed() - started_) / 1e6);
        if (++done_moves_ == moves_) {
            Send(QEvent::MouseButtonRelease, target_, Qt::LeftButton, Qt::NoButton);
            watchdog_.stop();
            done_ = true;
            return;
        }
        QTimer::singleShot(1, this, [this] { Move(); });
    }

    void Watch() {
        const qint64 now = clock_.nsecsElapsed();
        longest_block_ms_ = std::max(longest_block_ms_, (now - last_watch_) / 1e6 - WATCHDOG_MS);
        last_watch_ = now;
    }

    CDesignerWindow& window_;
    CZephView& view_;
    int moves_;
    int x0_ = 0;
    int y_ = 0;
    int radius_ = 0;
    int previous_ = 0;
    int target_ = 0;
    int done_moves_ = 0;
    bool waiting_ = false;
    bool painted_ = false;
    bool done_ = false;
    QElapsedTimer clock_;
    qint64 started_ = 0;
    QTimer watchdog_;
    qint64 last_watch_ = 0;
    double longest_block_ms_ = 0;
    std::vector<double> latencies_;
};

int Run(int argc, char** argv) {
    const QString level =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZEPH_FULL_LEVEL);
    const int moves = argc > 2 ? std::atoi(argv[2]) : 300;
    const int width = argc > 4 ? std::atoi(argv[3]) : 1800;
    const int height = argc > 4 ? std::atoi(argv[4]) : 1000;
    const QTemporaryDir dir;
    const std::unique_ptr<CZephApp> app =
        bench::StartDesignerOnCopy("designer_drag", level, dir, width, height);
    if (!app) return 1;
    CDesignerWindow& window = *app->designer();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    DragBench bench(window, moves);
    bench.Start();
    while (!bench.Done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The drag was done as a user's: one undo step, the charge where the pointer left it.
    const int steps = window.document().UndoStack()->count();
    const double x = window.document().GetScene().charges[SLOT].x;
    if (steps != 1 || x != bench.LastTarget()) {
        std::fprintf(stderr,
                     "designer_drag: %d undo steps, the charge at x %g, expected 1 and %d\n", steps,
                     x, bench.LastTarget());
        return 1;
    }
    const std::vector<double>& l = bench.Latencies();
    std::printf(
        "designer_drag: %zu moves on %s, view scale %g\n"
        "  pointer move to painted pixels: median %.2f ms, max %.2f ms\n"
        "  UI thread's longest block (watchdog every %d ms): %.2f ms\n",
        l.size(), qPrintable(level), bench.Scale(), bench::Median(l),
        *std::max_element(l.begin(), l.end()), WATCHDOG_MS, bench.LongestBlock());
    return 0;
}

}  // namespace
}  // namespace zeph

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    return zeph::Run(argc, argv);
}
