#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "app/player/widgets/level_table.h"

namespace zeph {

// "レベル一覧": every level of the course in a table, the current one selected and focused.
// Enter, a double click or 開く accept with the selected row; 閉じる or Esc reject.
class LevelListDialog final : public QDialog {
    Q_OBJECT

  public:
    // `current` is an index into `rows`; outside it nothing is selected.
    LevelListDialog(const std::vector<LevelRow>& rows, int current, QWidget* parent);

    // The row chosen, from 0; nullopt when the dialog was closed without a choice.
    std::optional<int> chosen() const { return chosen_; }

    void done(int result) override;

  private:
    void Open();

    LevelTable* table_;
    std::optional<int> chosen_;
};

}  // namespace zeph
