#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace zeph {

// "遊び方": the keys, the aids (the coast and the hint), the views with their keys, what the
// colours mean (with a picture of the magnets' turns), the goal and the medals, with a picture of
// a level. A tool window beside its parent (the main window), never modal, so that the field
// keeps taking input while it is shown. The page scrolls inside the window when the window is
// smaller than the page; 閉じる stays below it. 閉じる, Esc, Enter and the close box hide it and
// emit `closed`.
class HowToPanel final : public QWidget {
    Q_OBJECT

  public:
    explicit HowToPanel(QWidget* parent);

    // Shows `picture` above the text, scaled down smoothly to about PICTURE_WIDTH logical pixels
    // wide (a smaller one is shown as it is); a null image removes the picture.
    void SetPicture(const QImage& picture);

    static constexpr int PICTURE_WIDTH = 400;

    // The whole page, unscrolled, with 閉じる below it.
    QSize sizeHint() const override;
    // 閉じる lies wholly within the panel (for tests).
    bool CloseButtonShown() const;

  signals:
    void closed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QScrollArea* scroll_;
    QWidget* content_;
    QLabel* picture_;
    QPushButton* close_;
};

// Two magnetic regions as the field draws them, of positive strength (green) on the left and of
// negative strength (blue) on the right, each with the path of a positive particle coming in from
// the left and turning inside it: clockwise on the screen in the green one, counter-clockwise in
// the blue one. Logical size MAGNET_PICTURE_WIDTH x MAGNET_PICTURE_HEIGHT.
inline constexpr int MAGNET_PICTURE_WIDTH = 240;
inline constexpr int MAGNET_PICTURE_HEIGHT = 80;
QImage MagnetPicture(qreal device_pixel_ratio);

// Where a panel of outer size `panel` stands, within the screen's `available` area, for a main
// window of outer frame `window` whose field shows on the screen at `field`, its goal within
// `goal`: beside the window where there is room, right of it first; else over the field, against
// the area's right edge or its left one, whichever keeps the panel off the goal (the right one
// when both do; the one covering less of the goal when neither does). Its top is level with the
// field's, raised only as far as it must to fit. A panel larger than the area keeps to its top
// left corner.
QPoint HowToPlace(const QRect& window, const QRect& field, const QRect& goal, const QSize& panel,
                  const QRect& available);

}  // namespace zeph
