// The key file of a run: its event lines and the notes a recording carries.
#include "model/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeph {
namespace {

bool SameEvents(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].tick != b[i].tick || a[i].arrow != b[i].arrow || a[i].down != b[i].down)
            return false;
    }
    return true;
}

bool SameNotes(const KeyScriptNotes& a, const KeyScriptNotes& b) {
    return a.level_id == b.level_id && a.results == b.results && a.stopped == b.stopped &&
           a.ticks == b.ticks && a.hint == b.hint;
}

struct NotesCase {
    const char* name;
    KeyScript script;
    std::string text;  // as WriteKeyScript writes it
};

void PrintTo(const NotesCase& c, std::ostream* os) { *os << c.name; }

class KeyScriptNotesRoundTrip : public testing::TestWithParam<NotesCase> {};

TEST_P(KeyScriptNotesRoundTrip, WritesTheNotesThenTheEventsAndReadsThemBack) {
    const NotesCase& c = GetParam();
    EXPECT_EQ(WriteKeyScript(c.script), c.text);
    std::string error;
    const auto read = ReadKeyScript(c.text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(SameEvents(read->events, c.script.events));
    EXPECT_TRUE(SameNotes(read->notes, c.script.notes));
}

const std::string kId = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// GCC 12 at -O2 warns that the engaged flag of an optional in these temporaries may be used
// uninitialized: its known false positive for std::optional (GCC bug 80635).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyScriptNotesRoundTrip,
    testing::Values(
        NotesCase{"Clear",
                  {{{1, Arrow::Right, true}, {1, Arrow::Up, true}, {30, Arrow::Right, false}},
                   {kId, {"Clear! おめでとう  ﾀｲﾑ : 4.8402秒"}, false, 97}},
                  "# level " + kId + "\n# result Clear! おめでとう  ﾀｲﾑ : 4.8402秒\n" +
                      "# ticks 97\n1 right down\n1 up down\n30 right up\n"},
        NotesCase{"BothEndsOnOneTick",
                  {{{2, Arrow::Down, true}},
                   {kId, {"Clear! おめでとう  ﾀｲﾑ : 1.2秒", "Game Over"}, false, 24}},
                  "# level " + kId + "\n# result Clear! おめでとう  ﾀｲﾑ : 1.2秒\n" +
                      "# result Game Over\n# ticks 24\n2 down down\n"},
        NotesCase{"Stopped",
                  {{{5, Arrow::Left, true}, {5, Arrow::Left, false}, {6, Arrow::Left, true}},
                   {kId, {}, true, 5}},
                  "# level " + kId + "\n# stopped\n# ticks 5\n5 left down\n5 left up\n" +
                      "6 left down\n"},
        NotesCase{
            "Hinted",
            {{{4, Arrow::Up, true}}, {kId, {"Clear! おめでとう  ﾀｲﾑ : 2.5秒"}, false, 50, true}},
            "# level " + kId + "\n# result Clear! おめでとう  ﾀｲﾑ : 2.5秒\n" +
                "# ticks 50\n# hint\n4 up down\n"},
        NotesCase{"NoNotes", {{{3, Arrow::Up, false}}, {}}, "3 up up\n"},
        NotesCase{"NoEvents", {{}, {std::nullopt, {}, false, 0}}, "# ticks 0\n"}),
    [](const auto& info) { return std::string(info.param.name); });
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(ReadKeyScript, IgnoresOtherCommentsAndMalformedNotes) {
    std::string error;
    const auto read = ReadKeyScript(
        "# made by hand\n# level abc\n#level def\n# levels def\n# level \n\t# ticks 12\n"
        "# ticks many\n"
        "# stopped now\n  # result \n# hints\n# hint given\n1 left down\n",
        error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->notes.level_id, "abc");
    EXPECT_TRUE(read->notes.results.empty());
    EXPECT_FALSE(read->notes.stopped);
    EXPECT_FALSE(read->notes.hint);
    EXPECT_EQ(read->notes.ticks, 12);
    EXPECT_TRUE(SameEvents(read->events, {{1, Arrow::Left, true}}));
}

// A line ends at LF with one CR before it dropped; a note must hold no other control character
// but the tab, so that what is read is what a rewrite writes.
struct NoteLineCase {
    const char* name;
    std::string text;
    std::string error;  // empty: read, and read back the same after WriteKeyScript
};

void PrintTo(const NoteLineCase& c, std::ostream* os) { *os << c.name; }

class NoteLines : public testing::TestWithParam<NoteLineCase> {};

TEST_P(NoteLines, ReadBackAsWrittenOrAreRefused) {
    const NoteLineCase& c = GetParam();
    std::string error;
    const auto read = ReadKeyScript(c.text, error);
    if (!c.error.empty()) {
        EXPECT_FALSE(read);
        EXPECT_EQ(error, c.error);
        return;
    }
    ASSERT_TRUE(read) << error;
    const auto again = ReadKeyScript(WriteKeyScript(*read), error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(SameNotes(again->notes, read->notes));
    EXPECT_EQ(WriteKeyScript(*again), WriteKeyScript(*read));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteLines,
    testing::Values(
        NoteLineCase{"CrLf", "# level abc\r\n# result Game Over\r\n1 up down\r\n", ""},
        NoteLineCase{"TwoCarriageReturns", "1 up down\n# result Game Over\r\r\n",
                     "line 2: a note holds a control character"},
        NoteLineCase{"CarriageReturnInside", "# level ab\rc\n",
                     "line 1: a note holds a control character"},
        NoteLineCase{"CarriageReturnAfterTheName", "# result\r\r\n",
                     "line 1: a note holds a control character"},
        NoteLineCase{"Escape", "# result \x1b[2JClear\n",
                     "line 1: a note holds a control character"},
        NoteLineCase{"Nul", std::string("# ticks 5\0\n", 11),
                     "line 1: a note holds a control character"},
        NoteLineCase{"Delete", "\n# stopped\x7f\n", "line 2: a note holds a control character"},
        NoteLineCase{"HintWithEscape", "# hint\x1b\n", "line 1: a note holds a control character"},
        NoteLineCase{"Hint", "# hint\r\n1 up down\n", ""},
        NoteLineCase{"Tab", "# result Game\tOver\t\n# level a\tb\n", ""},
        // Comments that are no notes are dropped by a rewrite; what they hold does not matter.
        NoteLineCase{"OtherComment", "# made \x07 by hand\r\r\n#result \x01\n1 up down\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadKeyScript, KeepsATabInANote) {
    std::string error;
    const auto read = ReadKeyScript("# result Game\tOver\r\n", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->notes.results, std::vector<std::string>{"Game\tOver"});
}

}  // namespace
}  // namespace zeph
