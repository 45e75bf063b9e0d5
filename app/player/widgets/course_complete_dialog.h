#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "app/player/widgets/level_table.h"

namespace zeph {

// "コース完走": shown after the player's clear of the last level. How many levels are cleared
// ("クリアしたレベル 9 / 20"), every level's best and medal, and the sum of the bests (in simulated
// seconds; nullopt while a level has none). One button, 閉じる, which Enter and Esc press as well.
class CourseCompleteDialog final : public QDialog {
    Q_OBJECT

  public:
    CourseCompleteDialog(const std::vector<LevelRow>& rows, std::optional<double> sum_of_bests,
                         QWidget* parent);
};

// "クリアしたレベル 9 / 20".
QString ClearedCountText(std::size_t cleared, std::size_t levels);

// "ベストの合計 12.5秒", or "ベストの合計 —" without a sum.
QString SumOfBestsText(std::optional<double> sum_of_bests);

}  // namespace zeph
