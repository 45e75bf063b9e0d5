/*
 * Shows why a run ended and asks whether to play again or close. Buttons, keys and reject() all
 * end in Finish(), which stores the choice and then closes the dialog, so the caller can read
 * choice() once the dialog has ended.
 */
#include "app/player/widgets/game_over_dialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/player/widgets/dialog_parts.h"

namespace zeph {

QString GameOverReasonText(GameOverReason reason) {
    switch (reason) {
        case GameOverReason::TouchedCharge:
            return QCoreApplication::translate("zeph::GameOverDialog", "赤い電荷に触れました");
        case GameOverReason::LeftField:
            break;
    }
    return QCoreApplication::translate("zeph::GameOverDialog", "フィールドの外に出ました");
}

GameOverDialog::GameOverDialog(GameOverReason reason, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Game Over"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HeadingLabel(tr("Game Over"), 2.0, this), 0, Qt::AlignHCenter);
    layout->addWidget(TextLabel(GameOverReasonText(reason), this), 0, Qt::AlignHCenter);
    layout->addSpacing(QFontMetrics(font()).height() / 2);

    QBoxLayout* buttons = AddButtonRow(layout);
    QPushButton* again = AddButton(buttons, tr("もう一度"), this);
    QPushButton* close = AddButton(buttons, tr("閉じる"), this);
    connect(again, &QPushButton::clicked, this, [this] { Finish(Choice::Again); });
    connect(close, &QPushButton::clicked, this, [this] { Finish(Choice::Close); });
    again->setDefault(true);
    again->setFocus();
    // Runs after the labels and both buttons exist, because the filter is installed only on
    // widgets already in the dialog.
    SetEndDialogKeys(
        this, [this] { Finish(Choice::Again); }, [this] { Finish(Choice::Again); });
    // Wide enough that the heading does not crowd the buttons.
    layout->addStrut(QFontMetrics(font()).height() * 18);
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// QDialog calls this for Esc and the close box, so both count as Close.
void GameOverDialog::reject() { Finish(Choice::Close); }

void GameOverDialog::Finish(Choice choice) {
    // Set before done(), whose signals may lead a receiver to read choice().
    choice_ = choice;
    // done() closes without calling reject() again.
    done(choice == Choice::Close ? Rejected : Accepted);
}

}  // namespace zeph
