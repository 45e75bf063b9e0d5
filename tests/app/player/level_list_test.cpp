#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/player/widgets/course_complete_dialog.h"
#include "app/player/widgets/level_list_dialog.h"
#include "tests/app/player/player_test_support.h"

namespace zeph {
namespace {

using test::ExecWith;
using test::PressKey;
using test::ShownTexts;

const std::vector<LevelRow> ROWS = {
    {QStringLiteral("01"), QStringLiteral("first"), 3.5, 3.25, Medal::Gold, {}},
    {QStringLiteral("02"), QStringLiteral("second"), 6.5942, 8.0, Medal::Silver, {}},
    {QStringLiteral("03"), QStringLiteral("third"), 4.0, {}, Medal::None, {}},
};

QTreeWidget* TableOf(const QWidget* dialog) { return dialog->findChild<QTreeWidget*>(); }

QStringList RowTexts(const QTreeWidget* table, int row) {
    QStringList texts;
    const QTreeWidgetItem* item = table->topLevelItem(row);
    for (int column = 0; column < table->columnCount(); ++column) texts << item->text(column);
    return texts;
}

TEST(LevelListDialog, ShowsEveryLevelWithTheCurrentOneSelectedAndFocused) {
    LevelListDialog dialog(ROWS, 1, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("レベル一覧"));
    const QTreeWidget* table = TableOf(&dialog);
    ASSERT_NE(table, nullptr);
    const QStringList headers = {QStringLiteral("番号"),   QStringLiteral("タイトル"),
                                 QStringLiteral("パー"),   QStringLiteral("ベスト"),
                                 QStringLiteral("メダル"), QStringLiteral("クリア")};
    ASSERT_EQ(table->columnCount(), headers.size());
    for (int column = 0; column < table->columnCount(); ++column) {
        EXPECT_EQ(table->headerItem()->text(column), headers[column]);
    }
    ASSERT_EQ(table->topLevelItemCount(), 3);
    EXPECT_EQ(RowTexts(table, 1), (QStringList{QStringLiteral("02"), QStringLiteral("second"),
                                               QStringLiteral("6.5942秒"), QStringLiteral("8秒"),
                                               QStringLiteral("銀"), QStringLiteral("✓")}));
    EXPECT_EQ(RowTexts(table, 2),
              (QStringList{QStringLiteral("03"), QStringLiteral("third"), QStringLiteral("4秒"),
                           QStringLiteral("—"), QStringLiteral("—"), QString()}));
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);

    ExecWith<LevelListDialog>(dialog, [](LevelListDialog* d) {
        const QTreeWidget* shown = TableOf(d);
        EXPECT_EQ(d->focusWidget(), shown);
        EXPECT_EQ(shown->indexOfTopLevelItem(shown->currentItem()), 1);
        const QList<QTreeWidgetItem*> selected = shown->selectedItems();
        EXPECT_TRUE(selected.size() == 1 && selected.front() == shown->topLevelItem(1));
        d->reject();
    });
}

struct ListKeysCase {
    const char* name;
    std::vector<Qt::Key> keys;
    std::optional<int> chosen;
};

void PrintTo(const ListKeysCase& c, std::ostream* os) { *os << c.name; }

const ListKeysCase LIST_KEYS_CASES[] = {
    {"enter_opens_the_current_level", {Qt::Key_Return}, 1},
    {"down_and_enter_open_the_next", {Qt::Key_Down, Qt::Key_Return}, 2},
    {"up_stops_at_the_first", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Enter}, 0},
    {"escape_chooses_nothing", {Qt::Key_Down, Qt::Key_Escape}, std::nullopt},
};

class LevelListKeys : public ::testing::TestWithParam<ListKeysCase> {};

TEST_P(LevelListKeys, ChooseTheSelectedRow) {
    LevelListDialog dialog(ROWS, 1, nullptr);
    const int result = ExecWith<LevelListDialog>(dialog, [](LevelListDialog* d) {
        for (const Qt::Key key : GetParam().keys) PressKey(d, key);
    });
    EXPECT_EQ(dialog.chosen(), GetParam().chosen);
    EXPECT_EQ(result, GetParam().chosen ? QDialog::Accepted : QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(Keys, LevelListKeys, ::testing::ValuesIn(LIST_KEYS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelListDialog, DoubleClickOpensThatRow) {
    LevelListDialog dialog(ROWS, 0, nullptr);
    ExecWith<LevelListDialog>(dialog, [](LevelListDialog* d) {
        QTreeWidget* table = TableOf(d);
        const QPoint centre = table->visualItemRect(table->topLevelItem(2)).center();
        // A double click as the window system delivers it: press, release, then the second
        // press as a double-click event and its release (QTest's double click on a widget sends
        // the double-click event alone).
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, centre);
    });
    EXPECT_EQ(dialog.chosen(), 2);
}

struct SumCase {
    const char* name;
    std::optional<double> sum;
    QString text;
};

void PrintTo(const SumCase& c, std::ostream* os) { *os << c.name; }

const SumCase SUM_CASES[] = {
    {"every_level_cleared", 14.75, QStringLiteral("ベストの合計 14.75秒")},
    {"a_level_uncleared", std::nullopt, QStringLiteral("ベストの合計 —")},
};

class CourseCompleteSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(CourseCompleteSum, ShowsTheTableAndTheSumAndEnterCloses) {
    CourseCompleteDialog dialog(ROWS, GetParam().sum, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("コース完走"));
    const QStringList texts = ShownTexts(&dialog);
    EXPECT_TRUE(texts.contains(QStringLiteral("コースを完走しました!")));
    EXPECT_TRUE(texts.contains(GetParam().text)) << texts.join(u'|').toStdString();
    const QTreeWidget* table = TableOf(&dialog);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->topLevelItemCount(), 3);
    const int result = ExecWith<CourseCompleteDialog>(
        dialog, [](CourseCompleteDialog* d) { PressKey(d, Qt::Key_Return); });
    EXPECT_EQ(result, QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Sums, CourseCompleteSum, ::testing::ValuesIn(SUM_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
