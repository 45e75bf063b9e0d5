#pragma once

#include <QString>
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

    // The line as shown: "3/20  03 blue pushes  パー 6.5942秒  ベスト 7.25秒", then two spaces and
    // the note when there is one. An empty position or title and a missing par are left out; a
    // missing best reads "ベスト —".
    QString Text() const;
    Medal medal() const;

  protected:
    // A LanguageChange shows the line again in the new language.
    void changeEvent(QEvent* event) override;

  private:
    StripContent content_;
    MedalDisc* disc_;
    QLabel* line_;
};

// The strip's line for `content`, as Text() gives it.
QString StripText(const StripContent& content);

}  // namespace zeph
