#pragma once

#include <QDialog>
#include <optional>

#include "play/medal.h"

class QPushButton;

namespace zeph {

// What the end of a clear tells the player. Times in simulated seconds.
struct ClearReport {
    double time = 0;
    std::optional<double> par;
    std::optional<double> previous_best;  // the best before this run; nullopt on a first clear
    Medal medal = Medal::None;            // of the best after this run
    bool touched_red = false;             // the same tick also touched a red charge
    bool has_next = true;                 // a level follows in the course
    bool watched = false;  // a replayed run, not the player's: no best, record or medal lines
    bool hinted = false;   // the run followed a hint: its medal is bronze at most
};

// "Clear!": the time, the par, the best before this run ("新記録!" when this run beats it), the
// medal. 次へ is the default button (Enter); without a next level it is hidden and もう一度
// takes its place as the default. Esc and the close box choose 閉じる.
class ClearDialog final : public QDialog {
    Q_OBJECT

  public:
    enum class Choice { Next, Again, Close };

    ClearDialog(const ClearReport& report, QWidget* parent);

    Choice choice() const { return choice_; }

    void reject() override;

  private:
    void Finish(Choice choice);

    Choice choice_ = Choice::Close;
};

// "金メダル", "銀メダル", "銅メダル"; empty for Medal::None.
QString MedalName(Medal medal);

}  // namespace zeph
