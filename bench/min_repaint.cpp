// The yardstick of the window's repaint cost: a bare Qt window that shows a 1000 x 750 picture
// and, 20 times a second, sets one pixel of it and repaints just that pixel. Runs until killed.
#include <QApplication>
#include <QBasicTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWidget>

namespace {

class PixelWindow final : public QWidget {
  public:
    PixelWindow() : image_(1000, 750, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        setWindowTitle(QStringLiteral("min-repaint"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(1000, 709);
        timer_.start(50, this);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), image_, event->rect());
    }
    void timerEvent(QTimerEvent*) override {
        x_ = (x_ + 1) % 1000;
        image_.setPixel(x_, 300, 0xFF000000u);
        update(QRect(x_, 300, 1, 1));
    }

  private:
    QImage image_;
    QBasicTimer timer_;
    int x_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PixelWindow window;
    window.show();
    return QApplication::exec();
}
