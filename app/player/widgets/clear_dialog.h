#pragma once

#include <QDialog>
#include <optional>

#include "play/medal.h"
#include "play/player_session.h"

class QBoxLayout;
class QPushButton;

namespace zeph {

// "Clear!": the time, the par, the best before this run ("新記録!" when this run beats it), the
// medal this run earned beside the best medal on the level ("今回: 金  ベスト: パー"). Enter
// chooses the default (DefaultChoice) whatever holds the focus; without a next level 次へ is
// hidden. Esc and the close box choose 閉じる, F5 もう一度; the arrow keys never move the focus.
class ClearDialog final : public QDialog {
    Q_OBJECT

  public:
    enum class Choice { Next, Again, Close };
    // A test run of the designer's window is kept nowhere: it says so in place of the best line.
    enum class Run { Players, Test };

    ClearDialog(const ClearReport& report, QWidget* parent, Run run = Run::Players);

    Choice choice() const { return choice_; }
    // 次へ after the player's own clear of a course level, 閉じる after a watched run, もう一度
    // otherwise.
    static Choice DefaultChoice(const ClearReport& report);

    void reject() override;

  private:
    void AddMedalRow(const ClearReport& report, QBoxLayout* layout);
    void Finish(Choice choice);

    Choice choice_ = Choice::Close;
};

}  // namespace zeph
