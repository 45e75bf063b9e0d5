/*
 * Builds the labels and button rows that dialogs are put together from, and gives a dialog that
 * ends a run its keys and its place on the screen. HeadingLabel starts from TextLabel, and
 * AddButton fills the row that AddButtonRow returns. SetEndDialogKeys has to come after a dialog's
 * widgets are made, since it filters the keys of those it finds at that moment.
 */
#include "app/player/widgets/dialog_parts.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "play/level_info.h"

namespace zeph {

namespace {

// The dialog is its parent and so deletes it; the filter needs no other owner.
class EndDialogKeys final : public QObject {
  public:
    EndDialogKeys(QDialog* dialog, std::function<void()> enter, std::function<void()> f5)
        : QObject(dialog), enter_(std::move(enter)), f5_(std::move(f5)) {}

    // Returning true stops the event there, so a focused button sees neither the arrows nor Enter;
    // false lets keys such as Esc and Tab go on to the widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
            case Qt::Key_Right:
            case Qt::Key_Down:
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                enter_();
                return true;
            case Qt::Key_F5:
                f5_();
                return true;
            default:
                return false;
        }
    }

  private:
    std::function<void()> enter_;
    std::function<void()> f5_;
};

}  // namespace

QString ShownSeconds(double seconds) {
    // SecondsText's number, without the unit it puts after it.
    constexpr std::string_view unit = "秒";
    std::string number = SecondsText(seconds);
    // Sizes here count bytes: the unit takes three in UTF-8, so "6.5942秒" loses its last three
    // bytes and leaves "6.5942" for the translated pattern.
    if (std::string_view(number).ends_with(unit)) number.resize(number.size() - unit.size());
    return QCoreApplication::translate("zeph::DialogParts", "%1秒")
        .arg(QString::fromStdString(number));
}

QLabel* TextLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* HeadingLabel(const QString& text, double scale, QWidget* parent) {
    QLabel* label = TextLabel(text, parent);
    QFont font = label->font();
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * scale);
    } else {
        font.setPixelSize(static_cast<int>(font.pixelSize() * scale));
    }
    font.setBold(true);
    label->setFont(font);
    return label;
}

QBoxLayout* AddButtonRow(QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    layout->addLayout(row);
    return row;
}

QPushButton* AddButton(QBoxLayout* row, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    row->addWidget(button);
    return button;
}

void SetEndDialogKeys(QDialog* dialog, std::function<void()> enter, std::function<void()> f5) {
    auto* keys = new EndDialogKeys(dialog, std::move(enter), std::move(f5));
    dialog->installEventFilter(keys);
    for (QWidget* child : dialog->findChildren<QWidget*>()) child->installEventFilter(keys);
}

QPoint EndDialogPlace(const QRect& field, const QPointF& particle, const QSize& dialog,
                      const QRect& available) {
    const int left = available.x();
    const int right = available.x() + available.width();
    const int top = available.y();
    const int bottom = available.y() + available.height();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a dialog taller than the area stands at its top.
    const int y = std::clamp(field.y() + (field.height() - dialog.height()) / 2, top,
                             std::max(top, bottom - dialog.height()));
    if (field.x() + field.width() + dialog.width() <= right) {
        return {field.x() + field.width(), y};
    }
    if (field.x() - dialog.width() >= left) return {field.x() - dialog.width(), y};
    // With a field from 100 to 900 and a particle at 300, left of the middle at 500, a dialog 300
    // wide goes to 900 - 300 = 600.
    const bool particle_on_the_left = particle.x() < field.x() + field.width() / 2.0;
    const int x = particle_on_the_left ? field.x() + field.width() - dialog.width() : field.x();
    return {std::clamp(x, left, std::max(left, right - dialog.width())), y};
}

}  // namespace zeph
