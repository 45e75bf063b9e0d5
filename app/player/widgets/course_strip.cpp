/*
 * Formats the facts of the open level as one line of text and shows it beside a medal disc. The
 * level's content and its particle arrive through separate setters; each stores its half and
 * rebuilds the whole line from both, so they may be called in any order.
 */
#include "app/player/widgets/course_strip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <array>
#include <charconv>

#include "app/player/widgets/dialog_parts.h"
#include "app/player/widgets/medal_disc.h"

namespace zeph {

namespace {

// A number as the strip shows it: at most six significant digits, no trailing zeros, a true
// minus sign.
QString NumberText(double value) {
    // Six digits in general format need at most 13 characters, as in "-1.23457e-308", so the
    // buffer cannot run out.
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::general, 6)
                         .ptr;
    // to_chars writes no terminating zero, hence the explicit length. The replacement also reaches
    // a minus in an exponent.
    return QString::fromLatin1(buffer.data(), end - buffer.data()).replace(u'-', QChar(0x2212));
}

}  // namespace

// A positive charge gets an explicit plus, while a negative one brings its sign from NumberText: 2
// is shown as "+2". Drag is left out when it is zero.
QStringList ParticleParts(double charge, double drag) {
    QStringList parts;
    if (charge == 0) {
        parts << QCoreApplication::translate("zeph::CourseStrip", "電荷 0 中性");
    } else {
        const QString sign = charge > 0 ? QStringLiteral("+") : QString();
        parts << QCoreApplication::translate("zeph::CourseStrip", "電荷 %1")
                     .arg(sign + NumberText(charge));
    }
    if (drag != 0) {
        parts << QCoreApplication::translate("zeph::CourseStrip", "空気抵抗 %1")
                     .arg(NumberText(drag));
    }
    return parts;
}

// Empty parts are skipped before joining, so they leave no double gaps. The best is the exception:
// without one it shows a dash.
QString StripText(const StripContent& content, const QStringList& particle) {
    QStringList parts;
    if (!content.position.isEmpty()) parts << content.position;
    if (!content.title.isEmpty()) parts << content.title;
    if (content.par) {
        parts << QCoreApplication::translate("zeph::CourseStrip", "パー %1")
                     .arg(ShownSeconds(*content.par));
    }
    parts << QCoreApplication::translate("zeph::CourseStrip", "ベスト %1")
                 .arg(content.best ? ShownSeconds(*content.best) : QStringLiteral("—"));
    parts << particle;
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
    ShowLine();
}

// Without a charge the particle is not shown at all, and the drag is then left out too.
void CourseStrip::SetParticle(std::optional<double> charge, double drag) {
    charge_ = charge;
    drag_ = drag;
    ShowLine();
}

void CourseStrip::ShowLine() {
    line_->setText(StripText(content_, charge_ ? ParticleParts(*charge_, drag_) : QStringList()));
}

// The labels are translated when the line is built, so it must be built again. Position, title and
// note are stored as finished strings and stay as they were given.
void CourseStrip::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) ShowLine();
    QWidget::changeEvent(event);
}

QString CourseStrip::Text() const { return line_->text(); }

Medal CourseStrip::medal() const { return disc_->medal(); }

}  // namespace zeph
