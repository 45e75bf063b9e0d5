// The names, end texts and par solutions the player's window reads a level's title and par from.
#include "play/level_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/play/temp_folder.h"
#include "tests/support/case_names.h"

namespace zeph {
namespace {

struct TitleCase {
    const char* name;
    const char* level_name;
    const char* number;
    const char* title;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class LevelTitleOf : public testing::TestWithParam<TitleCase> {};

TEST_P(LevelTitleOf, TakesTheLeadingDigitsAsTheNumber) {
    const LevelTitle title = TitleOfLevelName(GetParam().level_name);
    EXPECT_EQ(title.number, GetParam().number);
    EXPECT_EQ(title.title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Names, LevelTitleOf,
    testing::Values(TitleCase{"CourseLevel", "03-blue-pushes", "03", "blue pushes"},
                    TitleCase{"OneWord", "12-orbit", "12", "orbit"},
                    TitleCase{"NoNumber", "first-flight", "", "first-flight"},
                    TitleCase{"LetterInTheNumber", "12a-x", "", "12a-x"},
                    TitleCase{"DigitsWithoutDash", "07", "", "07"},
                    TitleCase{"NothingAfterTheDash", "07-", "07", ""},
                    TitleCase{"DashFirst", "-12-x", "", "-12-x"}, TitleCase{"Empty", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

const std::string kClear = "Clear! おめでとう  ﾀｲﾑ : ";

struct ResultCase {
    const char* name;
    std::string result;
    std::optional<double> time;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << test::Quoted(c.result); }

class ClearTimeOf : public testing::TestWithParam<ResultCase> {};

TEST_P(ClearTimeOf, ReadsTheTimeOfAClearAndNothingElse) {
    EXPECT_EQ(ClearTimeOfResult(GetParam().result), GetParam().time);
}

// The end box writes the time as FormatNumber does: "12." and "2.e-004" are times too.
INSTANTIATE_TEST_SUITE_P(
    Results, ClearTimeOf,
    testing::Values(ResultCase{"Clear", kClear + "6.5942秒", 6.5942},
                    ResultCase{"PointLast", kClear + "12.秒", 12.0},
                    ResultCase{"Exponent", kClear + "2.e-004秒", 2e-4},
                    ResultCase{"GameOver", "Game Over", std::nullopt},
                    ResultCase{"ClearWithoutTime", "Clear! おめでとう", std::nullopt},
                    ResultCase{"SpaceAfter", kClear + "6.5942秒 ", std::nullopt},
                    ResultCase{"LineBreakAfter", kClear + "6.5942秒\n", std::nullopt},
                    ResultCase{"LetterInTheNumber", kClear + "6.5942x秒", std::nullopt},
                    ResultCase{"SpaceBefore", kClear + " 6.5942秒", std::nullopt},
                    ResultCase{"NoNumber", kClear + "秒", std::nullopt},
                    ResultCase{"Negative", kClear + "-1.5秒", std::nullopt},
                    ResultCase{"NotANumber", kClear + "nan秒", std::nullopt},
                    ResultCase{"Infinite", kClear + "inf秒", std::nullopt},
                    ResultCase{"OutOfRange", kClear + "1e999秒", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A par solution beside the level "01-a", whose id is "00ff": nullptr for none.
struct ParCase {
    const char* name;
    const char* keys;
    std::optional<double> par;
};

void PrintTo(const ParCase& c, std::ostream* os) { *os << c.name; }

class ParOfLevel : public testing::TestWithParam<ParCase> {};

TEST_P(ParOfLevel, IsTheFirstClearOfItsParSolution) {
    test::TempFolder folder;
    const std::string level = folder / "01-a";
    if (GetParam().keys != nullptr) test::WriteText(ParSolutionPath(level), GetParam().keys);
    EXPECT_EQ(ReadPar(level, "00ff"), GetParam().par);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParOfLevel,
    testing::Values(
        ParCase{"Clear",
                "# level 00ff\n# result Clear! おめでとう  ﾀｲﾑ : 6.5942秒\n# ticks 132\n"
                "1 right down\n40 right up\n",
                6.5942},
        ParCase{"AnotherLevels",
                "# level 1234\n# result Clear! おめでとう  ﾀｲﾑ : 6.5942秒\n1 right down\n",
                std::nullopt},
        ParCase{"ClearThenGameOver",
                "# result Clear! おめでとう  ﾀｲﾑ : 1.2秒\n# result Game Over\n1 up down\n", 1.2},
        ParCase{"GameOverThenClear",
                "# result Game Over\n# result Clear! おめでとう  ﾀｲﾑ : 2.5秒\n1 up down\n", 2.5},
        ParCase{"TwoClears",
                "# result Clear! おめでとう  ﾀｲﾑ : 4.5秒\n"
                "# result Clear! おめでとう  ﾀｲﾑ : 3.5秒\n",
                4.5},
        ParCase{"ClearWithItsTime",
                "# result Clear! おめでとう  ﾀｲﾑ : 5.3616秒\n# time 5.361600000002466\n"
                "# ticks 108\n1 right down\n",
                5.361600000002466},
        ParCase{"BothEndsWithTheirTime",
                "# result Clear! おめでとう  ﾀｲﾑ : 1.2秒\n# result Game Over\n"
                "# time 1.2000000000000426\n",
                1.2000000000000426},
        ParCase{"TheTimeOfAGameOver", "# result Game Over\n# time 3.5\n1 up down\n", std::nullopt},
        ParCase{"ATimeNoteThatIsNone", "# result Clear! おめでとう  ﾀｲﾑ : 6.5942秒\n# time nan\n",
                6.5942},
        ParCase{"Missing", nullptr, std::nullopt},
        ParCase{"GameOverOnly", "# result Game Over\n# ticks 12\n1 up down\n", std::nullopt},
        ParCase{"Stopped", "# stopped\n# ticks 12\n1 up down\n", std::nullopt},
        ParCase{"NotAKeyFile", "# result Clear! おめでとう  ﾀｲﾑ : 6.5942秒\nfly home\n",
                std::nullopt},
        ParCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The par solution is read as every key file is: a link to it is followed, a FIFO in its place
// is no par and is not waited on.
TEST(ParOfLevel, FollowsALinkAndRefusesAFifo) {
    test::TempFolder folder;
    const std::string linked = folder / "01-linked";
    test::WriteText(folder / "par.keys", "# result Clear! おめでとう  ﾀｲﾑ : 2.5秒\n# time 2.5\n");
    std::filesystem::create_symlink(folder / "par.keys", ParSolutionPath(linked));
    EXPECT_EQ(ReadPar(linked, ""), 2.5);
    const std::string piped = folder / "02-piped";
    ASSERT_EQ(::mkfifo(ParSolutionPath(piped).c_str(), 0600), 0);
    EXPECT_EQ(ReadPar(piped, ""), std::nullopt);
}

TEST(LevelFiles, LieBesideTheLevel) {
    EXPECT_EQ(ParSolutionPath("/usr/share/zeph/levels/01-a"), "/usr/share/zeph/levels/01-a.keys");
    EXPECT_EQ(ForgivingPlanPath("/usr/share/zeph/levels/01-a"),
              "/usr/share/zeph/levels/01-a.easy.keys");
}

struct SecondsCase {
    double seconds;
    const char* text;
};

void PrintTo(const SecondsCase& c, std::ostream* os) { *os << test::Shortest(c.seconds); }

class SecondsTextOf : public testing::TestWithParam<SecondsCase> {};

TEST_P(SecondsTextOf, HasSixDigitsAndNoPointBeforeTheUnit) {
    EXPECT_EQ(SecondsText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, SecondsTextOf,
                         testing::Values(SecondsCase{6.5942, "6.5942秒"}, SecondsCase{12.0, "12秒"},
                                         SecondsCase{18.8260004, "18.826秒"},
                                         SecondsCase{123456.7, "123457秒"},
                                         SecondsCase{0.5, "0.5秒"}),
                         [](const auto& info) {
                             return test::SpelledName(test::Shortest(info.param.seconds));
                         });

}  // namespace
}  // namespace zeph
