#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "play/medal.h"

class QLabel;

namespace zeph {

class MedalDisc;

// What the strip shows of the level being played. Times in simulated seconds.
struct StripContent {
    QString position;  // "3/20"; empty for a level outside the course
    QString title;     // "03 blue pushes"
    std::optional<double> par;
    std::optional<double> best;
    Medal medal = Medal::None;
    QString note;  // one more part after the rest, may be empty
};

// One line for the status bar (a permanent widget): the medal of the best clear as a disc of
// about the text's height, then position, title, par and best, parts two spaces apart.
class CourseStrip final : public QWidget {
    Q_OBJECT

  public:
    explicit CourseStrip(QWidget* parent = nullptr);

    void SetContent(const StripContent& content);
    // The particle's charge and drag from the level (drag as the level holds it, per second),
    // shown before the note; nullopt: not shown.
    void SetParticle(std::optional<double> charge, double drag);

    // The line as shown: "3/20  03 blue pushes  パー 6.5942秒  ベスト 7.25秒", then the particle
    // ("電荷 +10", "電荷 −10", "電荷 0 中性", and "空気抵抗 0.2" for a drag that is not 0), then
    // the note when there is one, parts two spaces apart. An empty position or title, a missing
    // par and a particle not set are left out; a missing best reads "ベスト —".
    QString Text() const;
    Medal medal() const;

  protected:
    // A LanguageChange shows the line again in the new language.
    void changeEvent(QEvent* event) override;

  private:
    void ShowLine();

    StripContent content_;
    std::optional<double> charge_;
    double drag_ = 0;
    MedalDisc* disc_;
    QLabel* line_;
};

// The strip's line for `content`, as Text() gives it, with the particle's parts before the note.
QString StripText(const StripContent& content, const QStringList& particle = {});
// The particle's parts of the line: its charge, and its drag when that is not 0.
QStringList ParticleParts(double charge, double drag);

}  // namespace zeph
