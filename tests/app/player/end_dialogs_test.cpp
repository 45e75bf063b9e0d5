#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/player/widgets/clear_dialog.h"
#include "app/player/widgets/dialog_parts.h"
#include "app/player/widgets/game_over_dialog.h"
#include "tests/app/player/player_test_support.h"

namespace zeph {
namespace {

using test::ButtonNamed;
using test::ExecWith;
using test::PressKey;
using test::ShownTexts;

const QString RED_TOO = QStringLiteral("同時に赤い電荷にも触れました（クリアです）");

struct ClearTextCase {
    const char* name;
    ClearReport report;
    std::vector<QString> shown;
    std::vector<QString> absent_prefixes;  // no shown text begins with one of these
};

void PrintTo(const ClearTextCase& c, std::ostream* os) { *os << c.name; }

// A report whose run earned `run`, beside the best medal the report holds.
ClearReport Earned(ClearReport report, Medal run, bool hinted = false) {
    report.run_medal = run;
    report.hinted = hinted;
    return report;
}

const ClearTextCase CLEAR_TEXT_CASES[] = {
    {"beats_previous_best",
     Earned({6.5942, 6.6, 7.25, Medal::Par}, Medal::Par),
     {QStringLiteral("Clear!"), QStringLiteral("タイム 6.5942秒"), QStringLiteral("パー 6.6秒"),
      QStringLiteral("これまでのベスト 7.25秒"), QStringLiteral("新記録!"),
      QStringLiteral("今回: パー"), QStringLiteral("ベスト: パー")},
     {QStringLiteral("初めてのクリア"), RED_TOO}},
    {"equals_previous_best",
     Earned({7.25, 6.6, 7.25, Medal::Silver}, Medal::Silver),
     {QStringLiteral("タイム 7.25秒"), QStringLiteral("これまでのベスト 7.25秒"),
      QStringLiteral("今回: 銀"), QStringLiteral("ベスト: 銀")},
     {QStringLiteral("新記録!"), QStringLiteral("初めてのクリア")}},
    // This run's medal is its own, below the best of an earlier run.
    {"slower_than_an_earlier_par_run",
     Earned({6.8, 6.6, 6.5, Medal::Par}, Medal::Gold),
     {QStringLiteral("今回: 金"), QStringLiteral("ベスト: パー")},
     {QStringLiteral("新記録!"), QStringLiteral("今回: パー")}},
    {"hinted_run_after_a_par_run",
     Earned({6.5, 6.6, 6.5, Medal::Par}, Medal::Bronze, true),
     {QStringLiteral("今回: 銅"), QStringLiteral("ベスト: パー"),
      QStringLiteral("ヒントを見た走りです（メダルは銅まで）")},
     {QStringLiteral("今回: パー"), QStringLiteral("今回: 金")}},
    {"first_clear_without_par",
     Earned({9.0, {}, {}, Medal::Bronze}, Medal::Bronze),
     {QStringLiteral("タイム 9秒"), QStringLiteral("初めてのクリア"), QStringLiteral("今回: 銅"),
      QStringLiteral("ベスト: 銅")},
     {QStringLiteral("新記録!"), QStringLiteral("パー"), QStringLiteral("これまでのベスト")}},
    {"touched_red_at_the_goal",
     Earned({6.5942, 6.6, {}, Medal::Par, true}, Medal::Par),
     {QStringLiteral("初めてのクリア"), RED_TOO},
     {QStringLiteral("新記録!")}},
    // A watched run faster than the best is no record of the player's.
    {"watched_run",
     Earned({6.5942, 6.6, 7.25, Medal::Par, false, true, true}, Medal::Par),
     {QStringLiteral("タイム 6.5942秒"), QStringLiteral("パー 6.6秒"),
      QStringLiteral("再生した走りです（記録されません）")},
     {QStringLiteral("新記録!"), QStringLiteral("これまでのベスト"),
      QStringLiteral("初めてのクリア"), QStringLiteral("今回"), QStringLiteral("ベスト:")}},
};

class ClearDialogText : public ::testing::TestWithParam<ClearTextCase> {};

TEST_P(ClearDialogText, ShowsWhatTheRunEarned) {
    const ClearTextCase& c = GetParam();
    const ClearDialog dialog(c.report, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Clear!"));
    const QStringList texts = ShownTexts(&dialog);
    for (const QString& text : c.shown) {
        EXPECT_TRUE(texts.contains(text))
            << text.toStdString() << " not in " << texts.join(u'|').toStdString();
    }
    for (const QString& prefix : c.absent_prefixes) {
        for (const QString& text : texts) {
            EXPECT_FALSE(text.startsWith(prefix)) << text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, ClearDialogText, ::testing::ValuesIn(CLEAR_TEXT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

void Click(QWidget* dialog, const char16_t* text) {
    QPushButton* button = ButtonNamed(dialog, QString::fromUtf16(text));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

struct ClearChoiceCase {
    const char* name;
    bool has_next;
    std::function<void(ClearDialog*)> answer;
    ClearDialog::Choice choice;
    bool watched = false;
};

// The arrow keys as the game holds them: pressed and repeated at whatever has the focus.
void PressArrows(QWidget* dialog) {
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right})
        PressKey(dialog, key);
}

void PrintTo(const ClearChoiceCase& c, std::ostream* os) { *os << c.name; }

const ClearChoiceCase CLEAR_CHOICE_CASES[] = {
    {"enter_goes_next", true, [](ClearDialog* d) { PressKey(d, Qt::Key_Return); },
     ClearDialog::Choice::Next},
    {"escape_closes", true, [](ClearDialog* d) { PressKey(d, Qt::Key_Escape); },
     ClearDialog::Choice::Close},
    {"again_button", true, [](ClearDialog* d) { Click(d, u"もう一度"); },
     ClearDialog::Choice::Again},
    {"close_button", true, [](ClearDialog* d) { Click(d, u"閉じる"); }, ClearDialog::Choice::Close},
    {"enter_on_the_last_level_plays_again", false,
     [](ClearDialog* d) { PressKey(d, Qt::Key_Return); }, ClearDialog::Choice::Again},
    {"arrows_then_enter_goes_next", true,
     [](ClearDialog* d) {
         PressArrows(d);
         PressKey(d, Qt::Key_Return);
     },
     ClearDialog::Choice::Next},
    {"arrows_leave_the_focus_on_the_default", true,
     [](ClearDialog* d) {
         PressArrows(d);
         PressKey(d, Qt::Key_Space);
     },
     ClearDialog::Choice::Next},
    {"enter_after_tab_still_goes_next", true,
     [](ClearDialog* d) {
         PressKey(d, Qt::Key_Tab);
         PressKey(d, Qt::Key_Enter);
     },
     ClearDialog::Choice::Next},
    {"f5_plays_again", true, [](ClearDialog* d) { PressKey(d, Qt::Key_F5); },
     ClearDialog::Choice::Again},
    {"enter_after_a_watched_run_closes", false,
     [](ClearDialog* d) {
         PressArrows(d);
         PressKey(d, Qt::Key_Return);
     },
     ClearDialog::Choice::Close, true},
};

class ClearDialogChoice : public ::testing::TestWithParam<ClearChoiceCase> {};

TEST_P(ClearDialogChoice, ReportsTheButtonChosen) {
    const ClearChoiceCase& c = GetParam();
    ClearReport report{6.5942, 6.6, 7.25, Medal::Gold};
    report.has_next = c.has_next;
    report.watched = c.watched;
    ClearDialog dialog(report, nullptr);
    const int result = ExecWith<ClearDialog>(dialog, c.answer);
    EXPECT_EQ(dialog.choice(), c.choice);
    EXPECT_EQ(result,
              c.choice == ClearDialog::Choice::Close ? QDialog::Rejected : QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Answers, ClearDialogChoice, ::testing::ValuesIn(CLEAR_CHOICE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClearDialog, WithoutANextLevelPlayingAgainIsTheDefault) {
    ClearReport report{6.5942, 6.6, 7.25, Medal::Gold};
    report.has_next = false;
    const ClearDialog dialog(report, nullptr);
    QPushButton* next = ButtonNamed(&dialog, QStringLiteral("次へ"));
    EXPECT_TRUE(next == nullptr || !next->isVisibleTo(&dialog));
    QPushButton* again = ButtonNamed(&dialog, QStringLiteral("もう一度"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isDefault());
}

struct GameOverCase {
    const char* name;
    GameOverReason reason;
    QString text;
};

void PrintTo(const GameOverCase& c, std::ostream* os) { *os << c.name; }

const GameOverCase GAME_OVER_CASES[] = {
    {"touched_charge", GameOverReason::TouchedCharge, QStringLiteral("赤い電荷に触れました")},
    {"left_field", GameOverReason::LeftField, QStringLiteral("フィールドの外に出ました")},
};

class GameOverDialogText : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(GameOverDialogText, SaysWhyAndEnterPlaysAgain) {
    GameOverDialog dialog(GetParam().reason, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Game Over"));
    const QStringList texts = ShownTexts(&dialog);
    EXPECT_TRUE(texts.contains(QStringLiteral("Game Over")));
    EXPECT_TRUE(texts.contains(GetParam().text)) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.size(), 2);
    ExecWith<GameOverDialog>(dialog, [](GameOverDialog* d) { PressKey(d, Qt::Key_Return); });
    EXPECT_EQ(dialog.choice(), GameOverDialog::Choice::Again);
}

INSTANTIATE_TEST_SUITE_P(Reasons, GameOverDialogText, ::testing::ValuesIn(GAME_OVER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct GameOverKeysCase {
    const char* name;
    std::function<void(GameOverDialog*)> answer;
    GameOverDialog::Choice choice;
};

void PrintTo(const GameOverKeysCase& c, std::ostream* os) { *os << c.name; }

const GameOverKeysCase GAME_OVER_KEYS_CASES[] = {
    {"arrows_then_enter_plays_again",
     [](GameOverDialog* d) {
         PressArrows(d);
         PressKey(d, Qt::Key_Return);
     },
     GameOverDialog::Choice::Again},
    {"enter_after_tab_plays_again",
     [](GameOverDialog* d) {
         PressKey(d, Qt::Key_Tab);
         PressKey(d, Qt::Key_Return);
     },
     GameOverDialog::Choice::Again},
    {"f5_plays_again", [](GameOverDialog* d) { PressKey(d, Qt::Key_F5); },
     GameOverDialog::Choice::Again},
    {"arrows_then_escape_closes",
     [](GameOverDialog* d) {
         PressArrows(d);
         PressKey(d, Qt::Key_Escape);
     },
     GameOverDialog::Choice::Close},
};

class GameOverDialogKeys : public ::testing::TestWithParam<GameOverKeysCase> {};

TEST_P(GameOverDialogKeys, AnswerWhateverHoldsTheFocus) {
    GameOverDialog dialog(GameOverReason::TouchedCharge, nullptr);
    ExecWith<GameOverDialog>(dialog, GetParam().answer);
    EXPECT_EQ(dialog.choice(), GetParam().choice);
}

INSTANTIATE_TEST_SUITE_P(Keys, GameOverDialogKeys, ::testing::ValuesIn(GAME_OVER_KEYS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
    const char* name;
    QRect field;
    QPointF particle;
    QPoint place;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// A 300 x 200 dialog on a 1280 x 1024 screen.
const PlaceCase PLACE_CASES[] = {
    {"right_of_the_field", {100, 100, 640, 480}, {600, 300}, {740, 240}},
    {"left_of_a_field_at_the_right", {700, 100, 560, 480}, {800, 300}, {400, 240}},
    {"particle_left_dialog_at_the_right_edge", {20, 100, 1200, 800}, {300, 500}, {920, 400}},
    {"particle_right_dialog_at_the_left_edge", {20, 100, 1200, 800}, {900, 500}, {20, 400}},
    {"kept_on_the_screen", {-50, 900, 1400, 300}, {1000, 1000}, {0, 824}},
};

class EndDialogPlacing : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(EndDialogPlacing, KeepsTheEndInView) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(EndDialogPlace(c.field, c.particle, QSize(300, 200), QRect(0, 0, 1280, 1024)),
              c.place);
}

INSTANTIATE_TEST_SUITE_P(Fields, EndDialogPlacing, ::testing::ValuesIn(PLACE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameOverDialog, EscapeCloses) {
    GameOverDialog dialog(GameOverReason::LeftField, nullptr);
    const int result =
        ExecWith<GameOverDialog>(dialog, [](GameOverDialog* d) { PressKey(d, Qt::Key_Escape); });
    EXPECT_EQ(dialog.choice(), GameOverDialog::Choice::Close);
    EXPECT_EQ(result, QDialog::Rejected);
}

}  // namespace
}  // namespace zeph
