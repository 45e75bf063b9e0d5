#include "app/player/widgets/dialog_parts.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <string_view>

#include "play/level_info.h"

namespace zeph {

QString ShownSeconds(double seconds) {
    // SecondsText's number, without the unit it puts after it.
    constexpr std::string_view unit = "秒";
    std::string number = SecondsText(seconds);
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

}  // namespace zeph
