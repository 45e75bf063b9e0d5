#include "app/player/widgets/course_strip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

#include "app/player/widgets/dialog_parts.h"
#include "app/player/widgets/medal_disc.h"

namespace zeph {

QString StripText(const StripContent& content) {
    QStringList parts;
    if (!content.position.isEmpty()) parts << content.position;
    if (!content.title.isEmpty()) parts << content.title;
    if (content.par) {
        parts << QCoreApplication::translate("zeph::CourseStrip", "パー %1")
                     .arg(ShownSeconds(*content.par));
    }
    parts << QCoreApplication::translate("zeph::CourseStrip", "ベスト %1")
                 .arg(content.best ? ShownSeconds(*content.best) : QStringLiteral("—"));
    if (!content.note.isEmpty()) parts << content.note;
    return parts.join(QStringLiteral("  "));
}

CourseStrip::CourseStrip(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(6);
    disc_ = new MedalDisc(Medal::None, QFontMetrics(font()).ascent(), this);
    line_ = TextLabel(StripText({}), this);
    layout->addWidget(disc_, 0, Qt::AlignVCenter);
    layout->addWidget(line_, 0, Qt::AlignVCenter);
}

void CourseStrip::SetContent(const StripContent& content) {
    content_ = content;
    disc_->SetMedal(content.medal);
    line_->setText(StripText(content));
}

void CourseStrip::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) line_->setText(StripText(content_));
    QWidget::changeEvent(event);
}

QString CourseStrip::Text() const { return line_->text(); }

Medal CourseStrip::medal() const { return disc_->medal(); }

}  // namespace zeph
