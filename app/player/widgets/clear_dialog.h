#pragma once

#include <QDialog>
#include <optional>

#include "play/medal.h"
#include "play/player_session.h"

class QBoxLayout;
class QPushButton;

namespace zeph {

// "Clear!": the time, the par, the best before this run ("新記録!" when this run beats it), the
// medal this run earned beside the best medal on the level ("今回: 金  ベスト: パー"). 次へ is the
// default button (Enter); without a next level it is hidden and もう一度 takes its place as the
// default. Esc and the close box choose 閉じる.
class ClearDialog final : public QDialog {
    Q_OBJECT

  public:
    enum class Choice { Next, Again, Close };

    ClearDialog(const ClearReport& report, QWidget* parent);

    Choice choice() const { return choice_; }

    void reject() override;

  private:
    void AddMedalRow(const ClearReport& report, QBoxLayout* layout);
    void Finish(Choice choice);

    Choice choice_ = Choice::Close;
};

}  // namespace zeph
