#pragma once

#include <QImage>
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

}  // namespace zeph
