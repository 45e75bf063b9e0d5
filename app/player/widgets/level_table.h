#pragma once

#include <QString>
#include <QTreeWidget>
#include <optional>
#include <vector>

#include "play/medal.h"

namespace zeph {

// One level as the level list shows it. Times in simulated seconds.
struct LevelRow {
    QString number;  // "03"
    QString title;   // "blue pushes"
    std::optional<double> par;
    std::optional<double> best;
    Medal medal = Medal::None;
    // Why the level cannot be opened (empty: it can): its row is greyed, with this as its tooltip.
    QString problem;
};

// The columns of a level table, in order.
enum class LevelColumn { Number, Title, Par, Best, Medal, Cleared };

// A read-only table of levels, one row per level in the given order, selected a whole row at a
// time; the "クリア" column only when `with_cleared`. Its size hint shows every column and up
// to twenty rows, and it is never smaller: without a horizontal scroll bar (which would hold
// the vertical one in view, each taking the room the other needs) every column stays in view.
class LevelTable final : public QTreeWidget {
    Q_OBJECT

  public:
    LevelTable(const std::vector<LevelRow>& rows, bool with_cleared, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace zeph
