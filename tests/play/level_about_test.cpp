// The title and note a course's author keeps beside a level.
#include "play/level_about.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_folder.h"

namespace zeph {
namespace {

// Feeds about texts, first as string literals and then as files in a temporary folder, and
// compares the titles and notes that come back, or the exact error. Parsing and reading share one
// convention: an optional is returned, and a string passed by reference takes the reason when it
// is empty. The good text has a test of its own, the refused ones are rows of a table, and the
// last test covers what the file system adds.
TEST(LevelAbout, ReadsBothLanguagesAndJoinsNoteLines) {
    std::string error;
    const std::optional<LevelAbout> about = ParseLevelAbout(
        "\xEF\xBB\xBF# a comment\n[ja]\ntitle = 青が押す\nnote = 青い電荷は押し返す。\r\n"
        "note=  右へ進もう  \n\n; another comment\n[en]\n  title=Blue pushes\n",
        error);
    ASSERT_TRUE(about) << error;
    EXPECT_EQ(about->ja.title, "青が押す");
    EXPECT_EQ(about->ja.note, "青い電荷は押し返す。\n右へ進もう");
    EXPECT_EQ(about->en.title, "Blue pushes");
    // The parsed section keeps its gap. In fills it on request, so reading the field directly
    // shows what the author wrote.
    EXPECT_EQ(about->en.note, "");
    // A language without a note or title borrows the other's.
    EXPECT_EQ(about->In(true).note, "青い電荷は押し返す。\n右へ進もう");
    EXPECT_EQ(about->In(true).title, "Blue pushes");
    EXPECT_EQ(about->In(false).title, "青が押す");
}

struct RefusedCase {
    const char* name;
    const char* text;
    // Compared whole, so wording and line number both count. Lines count from 1 and headers are
    // included: in NoEquals the third line is at fault.
    const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class AboutRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(AboutRefused, NamesTheLine) {
    std::string error;
    EXPECT_FALSE(ParseLevelAbout(GetParam().text, error));
    EXPECT_EQ(error, GetParam().error);
}

// The last four rows are malformed in different ways: a lead byte followed by a line break, a
// two-byte form of the slash, an encoded surrogate and a character missing its third byte. Their
// error carries no line number.
INSTANTIATE_TEST_SUITE_P(
    Texts, AboutRefused,
    testing::Values(RefusedCase{"OutsideASection", "title = x\n",
                                "line 1: outside a section (begin with [ja] or [en])"},
                    RefusedCase{"UnknownSection", "[fr]\ntitle = x\n",
                                "line 1: unknown section [fr] (use [ja] or [en])"},
                    RefusedCase{"UnknownName", "[en]\nname = x\n",
                                "line 2: unknown name \"name\" (use title or note)"},
                    RefusedCase{"NoEquals", "[en]\ntitle = a\njust words\n",
                                "line 3: expected \"title = ...\" or \"note = ...\""},
                    RefusedCase{"SecondTitle", "[ja]\ntitle = a\ntitle = b\n",
                                "line 3: a second title in the section"},
                    RefusedCase{"Latin1", "[en]\ntitle = caf\xE9\n", "not UTF-8 text"},
                    RefusedCase{"Overlong", "[en]\ntitle = \xC0\xAF\n", "not UTF-8 text"},
                    RefusedCase{"Surrogate", "[en]\ntitle = \xED\xA0\x80\n", "not UTF-8 text"},
                    RefusedCase{"CutShort", "[en]\ntitle = \xE3\x81", "not UTF-8 text"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelAbout, FileBesideTheLevelMissingDamagedOrAFifo) {
    test::TempFolder folder;
    std::string error;
    // An empty result with an empty error means there is no file; a damaged one also gives an
    // empty result, but with a reason.
    EXPECT_FALSE(ReadLevelAbout(folder / "01-a", error));
    EXPECT_EQ(error, "") << "no about file is no fault";

    test::WriteText(AboutPath(folder / "01-a"), "[en]\ntitle = First\n");
    const std::optional<LevelAbout> about = ReadLevelAbout(folder / "01-a", error);
    ASSERT_TRUE(about) << error;
    EXPECT_EQ(about->en.title, "First");

    test::WriteText(AboutPath(folder / "02-b"), "[de]\n");
    EXPECT_FALSE(ReadLevelAbout(folder / "02-b", error));
    // Errors from a file put its path before the parser's message.
    EXPECT_EQ(error, folder / "02-b.about" + ": line 1: unknown section [de] (use [ja] or [en])");

    // No process writes to this FIFO, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(AboutPath(folder / "03-c").c_str(), 0600), 0);
    EXPECT_FALSE(ReadLevelAbout(folder / "03-c", error));
    EXPECT_EQ(error, folder / "03-c.about" + ": not a regular file");
}

}  // namespace
}  // namespace zeph
