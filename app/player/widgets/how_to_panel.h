#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;

namespace zeph {

// "遊び方": the keys, what the colours mean, the goal and the medals, with a picture. A tool
// window beside its parent (the main window), never modal, so that the field keeps taking input
// while it is shown. 閉じる, Esc, Enter and the close box hide it and emit `closed`.
class HowToPanel final : public QWidget {
    Q_OBJECT

  public:
    explicit HowToPanel(QWidget* parent);

    // Shows `picture` above the text, scaled down smoothly to about PICTURE_WIDTH logical pixels
    // wide (a smaller one is shown as it is); a null image removes the picture.
    void SetPicture(const QImage& picture);

    static constexpr int PICTURE_WIDTH = 400;

  signals:
    void closed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* picture_;
};

// Where a panel of outer size `panel` stands beside a main window of outer frame `window` whose
// field starts at screen row `field_top`, within the screen's `available` area: right of the
// window where there is room, else against the area's right edge (over the field's right part
// rather than over its menu bar or its left); its top level with the field's, raised only as far
// as it must to fit. A panel larger than the area keeps to its top left corner.
QPoint HowToPlace(const QRect& window, int field_top, const QSize& panel, const QRect& available);

}  // namespace zeph
