#pragma once

#include <QDialog>
#include <QString>

namespace zeph {

// Why a run ended without a clear: the particle touched a red (negative) charge, or it left the
// field.
enum class GameOverReason { TouchedCharge, LeftField };

// "赤い電荷に触れました" / "フィールドの外に出ました".
QString GameOverReasonText(GameOverReason reason);

// "Game Over" and its reason; もう一度 answers Enter (whatever holds the focus) and F5, 閉じる
// Esc and the close box; the arrow keys never move the focus.
class GameOverDialog final : public QDialog {
    Q_OBJECT

  public:
    enum class Choice { Again, Close };

    GameOverDialog(GameOverReason reason, QWidget* parent);

    Choice choice() const { return choice_; }

    void reject() override;

  private:
    void Finish(Choice choice);

    Choice choice_ = Choice::Close;
};

}  // namespace zeph
