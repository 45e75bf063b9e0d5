#pragma once

// A started application in the player's window, and the Clear dialog answered as a player would.
#include <QLabel>
#include <QStringList>

#include "app/player/player_window.h"
#include "app/player/widgets/clear_dialog.h"
#include "app_fixture.h"
#include "modal_script.h"

namespace zeph::test {

// Every label text of a dialog, joined by newlines.
inline QString LabelsOf(QWidget* dialog) {
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) texts.push_back(label->text());
    return texts.join('\n');
}

class PlayerFixture : public AppFixture {
  protected:
    CPlayerWindow& player() { return *app_->player(); }

    // F5, and the Clear dialog closed with 閉じる; the labels it showed. `during_run` is called
    // once the run has started.
    QString ClearAndClose(const std::function<void()>& during_run = {}) {
        QString labels;
        ModalScript script;
        script.Expect<ClearDialog>([&](ClearDialog* dialog) {
            labels = LabelsOf(dialog);
            dialog->reject();
        });
        Key(Qt::Key_F5);
        if (during_run) during_run();
        EXPECT_TRUE(WaitUntil([&] { return script.Done(); }, 20000));
        Settle();
        return labels;
    }
};

}  // namespace zeph::test
