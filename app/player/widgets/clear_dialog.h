#pragma once

#include <QDialog>
#include <optional>

#include "play/medal.h"
#include "play/player_session.h"

class QPushButton;

namespace zeph {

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
