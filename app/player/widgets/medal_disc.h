#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "play/medal.h"

class QPainter;

namespace zeph {

// The disc's fill: gold #D4AF37 (also the par medal's, which bears a white star), silver
// #A8A9AD, bronze #CD7F32; for Medal::None the grey of its hollow circle.
QColor MedalColor(Medal medal);

// A medal as a disc inscribed in `box` (a square box gives a circle): filled in its colour with a
// thin dark outline; Medal::None is a hollow grey circle. Antialiased; the painter's state is
// left as it was.
void PaintMedal(QPainter& painter, const QRectF& box, Medal medal);

// "パー", "金", "銀", "銅"; "—" for Medal::None.
QString MedalText(Medal medal);

// A medal disc of a fixed diameter in logical pixels, for layouts.
class MedalDisc final : public QWidget {
    Q_OBJECT

  public:
    MedalDisc(Medal medal, int diameter, QWidget* parent = nullptr);

    void SetMedal(Medal medal);
    Medal medal() const { return medal_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Medal medal_;
    int diameter_;
};

}  // namespace zeph
