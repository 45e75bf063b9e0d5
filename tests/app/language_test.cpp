// The interface's language: chosen by --lang, else the profile, else Japanese; the classic
// window's texts without a choice are the Japanese source texts; the player's window switches at
// once and remembers; the texts of the core are translated where they are shown.
#include "app/shell/language.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/classic/ini_profile.h"
#include "app/classic/translated_text.h"
#include "app/player/player_window.h"
#include "app/player/widgets/course_strip.h"
#include "app/shell/extra_options.h"
#include "app_fixture.h"
#include "edit/dialog_number.h"
#include "modal_script.h"
#include "model/scene_file.h"
#include "play/level_info.h"
#include "render/hud.h"
#include "resources/command_ids.h"
#include "run/game_run.h"

namespace zeph::test {
namespace {

// --lang is taken out of the arguments like the other options of ours.
// --lang over the profile's [Settings] Language over Japanese.
struct ChoiceCase {
    const char* name;
    std::optional<Language> option;
    const char* profile;  // nullptr: no profile file
    Language chosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class LanguageChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoiceTest, OptionThenProfileThenJapanese) {
    const ChoiceCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString profile = dir.filePath(QStringLiteral("zeph.ini"));
    if (c.profile != nullptr) {
        QFile file(profile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.profile);
    }
    EXPECT_EQ(ChosenLanguage(c.option, profile), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, LanguageChoiceTest,
    ::testing::Values(ChoiceCase{"NothingIsJapanese", std::nullopt, nullptr, Language::Japanese},
                      ChoiceCase{"AnEmptyProfileIsJapanese", std::nullopt, "", Language::Japanese},
                      ChoiceCase{"OtherSectionsOnlyIsJapanese", std::nullopt,
                                 "[Recent File List]\nFile1=/a\n", Language::Japanese},
                      ChoiceCase{"TheProfilesEnglish", std::nullopt, "[Settings]\nLanguage=en\n",
                                 Language::English},
                      ChoiceCase{"NamesCompareWithoutCase", std::nullopt,
                                 "[settings]\nlanguage=en\n", Language::English},
                      ChoiceCase{"AnUnknownValueIsJapanese", std::nullopt,
                                 "[Settings]\nLanguage=fr\n", Language::Japanese},
                      ChoiceCase{"TheOptionOverTheProfile", Language::Japanese,
                                 "[Settings]\nLanguage=en\n", Language::Japanese},
                      ChoiceCase{"TheOptionWithoutAProfile", Language::English, nullptr,
                                 Language::English}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageProfile, TheSwitchKeepsTheOtherSections) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString profile = dir.filePath(QStringLiteral("zeph.ini"));
    {
        QFile file(profile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Recent File List]\nFile1=/levels/a\n");
    }
    ASSERT_TRUE(SaveProfileLanguage(profile, Language::English));
    EXPECT_EQ(ProfileLanguage(profile), Language::English);
    ASSERT_TRUE(SaveProfileLanguage(profile, Language::Japanese));
    EXPECT_EQ(ProfileLanguage(profile), Language::Japanese);
    const IniProfile read = IniProfile::Read(profile);
    EXPECT_EQ(read.Value(QStringLiteral("Recent File List"), QStringLiteral("File1")),
              QStringLiteral("/levels/a"));
}

// A pattern's placeholders filled in one pass: by number, whatever their order; a piece is not
// read again; a placeholder without its piece stays.
struct FillCase {
    const char* name;
    const char* pattern;
    QStringList fillings;
    const char* text;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillPatternTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillPatternTest, PutsEachPieceInPlaceOfItsNumber) {
    const FillCase& c = GetParam();
    EXPECT_EQ(FillPattern(QString::fromUtf8(c.pattern), c.fillings).toStdString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FillPatternTest,
    ::testing::Values(
        FillCase{"OnePiece", "Clear! %1秒", {"6.5942"}, "Clear! 6.5942秒"},
        FillCase{"AtTheStart", "%1 への変更", {"a.lvl"}, "a.lvl への変更"},
        FillCase{"TwoPieces", "%1 から %2 まで", {"-1000", "1000"}, "-1000 から 1000 まで"},
        FillCase{"NumberedOutOfOrder", "to %2 from %1", {"1", "9"}, "to 9 from 1"},
        FillCase{"APieceHoldingAPlaceholder", "%1 and %2", {"%2", "b"}, "%2 and b"},
        FillCase{"NoPieceForTheSecond", "%1 and %2", {"a"}, "a and %2"},
        FillCase{"NoPlaceholder", "Game Over", {"x"}, "Game Over"}),
    [](const auto& info) { return std::string(info.param.name); });

// The core builds its texts from the pieces its patterns name: the window finds them again.
TEST(CoreTexts, AreTheirPatternsFilled) {
    const double elapsed = 6.5942;
    EXPECT_EQ(FillPattern(QString::fromUtf8(CLEAR_TEXT_PATTERN),
                          {QString::fromStdString(FormatNumber(elapsed))})
                  .toStdString(),
              ClearMessageText(elapsed));
    EXPECT_EQ(FillPattern(QString::fromUtf8(RANGE_MESSAGE_PATTERN),
                          {QString::fromStdString(FormatDialogNumber(-1e6)),
                           QString::fromStdString(FormatDialogNumber(1e-5))})
                  .toStdString(),
              RangeMessage(-1e6, 1e-5));
}

// A language applied for the length of a test, Japanese again after it.
class AppliedLanguage {
  public:
    explicit AppliedLanguage(Language language) { translations_.Apply(language); }
    bool translated() const { return translations_.HasProgramTranslation(); }

  private:
    Translations translations_;
};

// Each text of the core as the window shows it: Japanese without a translation, English with it.
struct ShownCase {
    const char* name;
    const char* context;
    std::string text;
    const char* english;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class CoreTextShownTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(CoreTextShownTest, InTheChosenLanguage) {
    const ShownCase& c = GetParam();
    EXPECT_EQ(TranslatedText(c.context, c.text).toStdString(), c.text);
    const AppliedLanguage english(Language::English);
    ASSERT_TRUE(english.translated());
    EXPECT_EQ(TranslatedText(c.context, c.text).toStdString(), c.english);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CoreTextShownTest,
    ::testing::Values(ShownCase{"GameOverBox", RUN_END_TEXT_CONTEXT, GAME_OVER_TEXT, "Game Over"},
                      ShownCase{"OpenFailed", SCENE_FILE_TEXT_CONTEXT,
                                std::string(TEXT_OPEN_FAILED), "Failed to open the document."},
                      ShownCase{"UnexpectedFormat", SCENE_FILE_TEXT_CONTEXT,
                                std::string(TEXT_UNEXPECTED_FORMAT), "Unexpected file format."},
                      ShownCase{"SaveFailed", SCENE_FILE_TEXT_CONTEXT,
                                std::string(TEXT_SAVE_FAILED), "Failed to save the document."},
                      ShownCase{"AnUnknownTextAsItIs", SCENE_FILE_TEXT_CONTEXT,
                                "/x: cannot be read: no such file",
                                "/x: cannot be read: no such file"}),
    [](const auto& info) { return std::string(info.param.name); });

// A run's end box, built from its time: without a translation the very text the core built (and
// the `# result` note keeps), in English the translated pattern with the same number.
struct EndBoxCase {
    const char* name;
    double elapsed;
    const char* english_time;
};

void PrintTo(const EndBoxCase& c, std::ostream* os) { *os << c.name; }

class RunEndTextTest : public ::testing::TestWithParam<EndBoxCase> {};

TEST_P(RunEndTextTest, IsTheCoresTextOrItsTranslation) {
    const EndBoxCase& c = GetParam();
    const std::vector<RunEnd> ends =
        RunEndsOf(TickOutcome{.goal_reached = true, .crashed = true}, c.elapsed);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(RunEndText(ends[0]).toUtf8().toStdString(), ends[0].text);
    EXPECT_EQ(RunEndText(ends[1]).toStdString(), GAME_OVER_TEXT);
    const AppliedLanguage english(Language::English);
    ASSERT_TRUE(english.translated());
    EXPECT_EQ(RunEndText(ends[0]).toStdString(),
              std::string("Clear! Congratulations  Time : ") + c.english_time + " s");
    EXPECT_EQ(RunEndText(ends[1]).toStdString(), "Game Over");
}

INSTANTIATE_TEST_SUITE_P(Times, RunEndTextTest,
                         ::testing::Values(EndBoxCase{"SixDigits", 6.5942, "6.5942"},
                                           EndBoxCase{"Rounded", 6.59415999999, "6.59416"},
                                           EndBoxCase{"WholeSeconds", 7, "7."},
                                           EndBoxCase{"AHairBelowWholeSeconds", 4.9999999999, "5."},
                                           EndBoxCase{"Exponent", 0.05, "5.e-002"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The language's locale is the default one while its translators are in: numbers and dates that
// Qt formats follow the interface's language.
struct LocaleCase {
    const char* name;
    Language language;
    QLocale::Language locale_language;
    QLocale::Territory territory;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class LanguageLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageLocaleTest, IsTheDefaultLocale) {
    const LocaleCase& c = GetParam();
    for (const Language before : {Language::Japanese, Language::English}) {
        Translations translations;
        translations.Apply(before);
        translations.Apply(c.language);
        EXPECT_EQ(QLocale().language(), c.locale_language);
        EXPECT_EQ(QLocale().territory(), c.territory);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageLocaleTest,
                         ::testing::Values(LocaleCase{"Japanese", Language::Japanese,
                                                      QLocale::Japanese, QLocale::Japan},
                                           LocaleCase{"English", Language::English,
                                                      QLocale::English, QLocale::UnitedStates}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a started window shows of its language.
struct ShownTexts {
    QString file_menu;
    QString caption;
    QString message_pane;
};

class LanguageStartTest : public AppFixture {
  protected:
    ShownTexts Shown() {
        return {frame()->menuBar()->actions().first()->text(), frame()->windowTitle(),
                frame()->MessagePane()->text()};
    }
    void WriteProfile(const char* text) const {
        QFile file(Path("zeph.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray Profile() const {
        QFile file(Path("zeph.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    // A course of one level, as `--course` reads it from the fixture's levels folder.
    void WriteCourse() {
        ASSERT_TRUE(QDir(dir_.path()).mkpath("levels"));
        auto world = MakeWorld();
        world->scene.goal = GoalZone{700, 375, 0, 40};
        ASSERT_TRUE(WriteLevelFile(LocalPath(Path("levels/01-level")), world->scene, {}).ok);
        std::ofstream(LocalPath(Path("levels/course.txt"))) << "01-level\n";
    }
};

TEST_F(LanguageStartTest, WithoutAChoiceTheClassicWindowIsJapanese) {
    Start(0, {});
    EXPECT_EQ(app_->language(), Language::Japanese);
    EXPECT_EQ(Shown().file_menu, QStringLiteral("ﾌｧｲﾙ(&F)"));
    EXPECT_EQ(Shown().caption, QStringLiteral("無題 - Zeph"));
    EXPECT_EQ(Shown().message_pane, QStringLiteral("ﾚﾃﾞｨ"));
    EXPECT_EQ(Profile(), QByteArray("(none)"));
}

TEST_F(LanguageStartTest, TheOptionShowsEnglishAndWritesNothing) {
    Start(0, {"--lang", "en"});
    EXPECT_EQ(app_->language(), Language::English);
    EXPECT_EQ(Shown().file_menu, QStringLiteral("&File"));
    EXPECT_EQ(Shown().caption, QStringLiteral("Untitled - Zeph"));
    EXPECT_EQ(Shown().message_pane, QStringLiteral("Ready"));
    EXPECT_EQ(Profile(), QByteArray("(none)"));
}

TEST_F(LanguageStartTest, TheProfilesChoiceHoldsForTheClassicWindowToo) {
    WriteProfile("[Settings]\nLanguage=en\n");
    Start(0, {});
    EXPECT_EQ(Shown().file_menu, QStringLiteral("&File"));
    app_.reset();
    Start(0, {"--lang", "ja"});
    EXPECT_EQ(Shown().file_menu, QStringLiteral("ﾌｧｲﾙ(&F)"));
    EXPECT_EQ(Profile(), QByteArray("[Settings]\nLanguage=en\n"));
}

// ﾍﾙﾌﾟ > English / 日本語 in the player's window: the menus, the panes, the strip and the caption
// in English at once, remembered in the profile; and back to the very texts of the start.
TEST_F(LanguageStartTest, ThePlayersWindowSwitchesAtOnceAndRemembers) {
    WriteCourse();
    Start(1, {"--course"});
    ASSERT_NE(app_->player(), nullptr);
    const auto menu_texts = [&] {
        QStringList texts;
        for (QAction* action : frame()->menuBar()->actions()) {
            texts << action->text();
            if (QMenu* menu = action->menu()) {
                for (QAction* item : menu->actions()) texts << item->text();
            }
        }
        return texts;
    };
    const QStringList japanese = menu_texts();
    const QString japanese_strip = app_->player()->strip()->Text();
    ASSERT_TRUE(japanese.contains(QStringLiteral("English / 日本語")));
    ASSERT_TRUE(japanese.contains(QStringLiteral("コース(&C)")));

    app_->OnCommand(ID_HELP_LANGUAGE);
    Settle();
    EXPECT_EQ(app_->language(), Language::English);
    const QStringList english = menu_texts();
    EXPECT_TRUE(english.contains(QStringLiteral("&Course"))) << english.join('|').toStdString();
    EXPECT_TRUE(english.contains(QStringLiteral("How to &Play")));
    EXPECT_TRUE(english.contains(QStringLiteral("&Help")));
    EXPECT_FALSE(english.contains(QStringLiteral("ﾍﾙﾌﾟ(&H)")));
    EXPECT_EQ(frame()->MessagePane()->text(), QStringLiteral("Ready"));
    EXPECT_TRUE(app_->player()->strip()->Text().contains(QStringLiteral("Best —")))
        << app_->player()->strip()->Text().toStdString();
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("01-level - Zeph"));
    EXPECT_EQ(ProfileLanguage(Path("zeph.ini")), Language::English);

    app_->OnCommand(ID_HELP_LANGUAGE);
    Settle();
    EXPECT_EQ(menu_texts(), japanese);
    EXPECT_EQ(app_->player()->strip()->Text(), japanese_strip);
    EXPECT_EQ(ProfileLanguage(Path("zeph.ini")), Language::Japanese);
}

// The classic window's message boxes in English: the run's end, a failed open, and Qt's own
// buttons from Qt's translation of the language.
TEST_F(LanguageStartTest, TheClassicClearBoxInEnglish) {
    Start(0, {"--lang", "en"});
    world().scene.goal = GoalZone{20, 200, 0, 5};
    ModalScript script;
    script.Expect<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), "Clear! Congratulations  Time : 2.e-004 s");
        EXPECT_EQ(box->windowTitle().toStdString(), "Zeph");
        box->accept();
    });
    Key(Qt::Key_F5);
    ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 5000));
    Settle();
}

TEST_F(LanguageStartTest, AFailedOpenInEnglish) {
    Start(0, {"--lang", "en"});
    const QString path = Path("not-a-level");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain text");
    }
    QString text;
    ModalScript script;
    script.Expect<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        box->accept();
    });
    EXPECT_EQ(app_->OpenDocumentFile(path), CZephApp::OpenOutcome::Failed);
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(text, QStringLiteral("Unexpected file format."));
}

struct ButtonsCase {
    const char* name;
    const char* lang;
    const char* title;   // the document's, in the question
    const char* cancel;  // Qt's own button text
};

void PrintTo(const ButtonsCase& c, std::ostream* os) { *os << c.name; }

class SaveQuestionTest : public AppFixture, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(SaveQuestionTest, HasQtsButtonsOfTheLanguage) {
    const ButtonsCase& c = GetParam();
    Start(0, {"--lang", c.lang});
    doc().SetModifiedFlag(true);
    QString question;
    QString cancel;
    ModalScript script;
    script.Expect<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        cancel = box->button(QMessageBox::Cancel)->text();
        box->reject();
    });
    app_->OnCommand(ID_FILE_NEW);
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(question.toStdString(), c.title);
    EXPECT_EQ(cancel.toStdString(), c.cancel);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SaveQuestionTest,
    ::testing::Values(ButtonsCase{"Japanese", "ja", "無題 への変更を保存しますか?", "キャンセル"},
                      ButtonsCase{"English", "en", "Save changes to Untitled?", "Cancel"}),
    [](const auto& info) { return std::string(info.param.name); });

// The classic window has no language item: the command does nothing there.
TEST_F(LanguageStartTest, TheClassicWindowHasNoLanguageItem) {
    Start(0, {});
    EXPECT_EQ(frame()->ActionOf(ID_HELP_LANGUAGE), nullptr);
    app_->OnCommand(ID_HELP_LANGUAGE);
    Settle();
    EXPECT_EQ(app_->language(), Language::Japanese);
    EXPECT_EQ(Profile(), QByteArray("(none)"));
}

}  // namespace
}  // namespace zeph::test
