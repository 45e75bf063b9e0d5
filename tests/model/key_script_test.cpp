// The key file of a run: its event lines and the notes a recording carries.
#include "model/key_script.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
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
           a.ticks == b.ticks && a.hint == b.hint && a.time == b.time && a.assisted == b.assisted;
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
        NotesCase{
            "ClearWithItsTime",
            {{{1, Arrow::Right, true}},
             {kId, {"Clear! おめでとう  ﾀｲﾑ : 5.3616秒"}, false, 108, false, 5.361600000002466}},
            "# level " + kId + "\n# result Clear! おめでとう  ﾀｲﾑ : 5.3616秒\n" +
                "# time 5.361600000002466\n# ticks 108\n1 right down\n"},
        NotesCase{
            "BothEndsWithTheirTime",
            {{},
             {std::nullopt, {"Clear! おめでとう  ﾀｲﾑ : 7.秒", "Game Over"}, false, 140, true, 7.0}},
            "# result Clear! おめでとう  ﾀｲﾑ : 7.秒\n# result Game Over\n# time 7\n"
            "# ticks 140\n# hint\n"},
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
        NotesCase{"AssistedAndHinted",
                  {{{1, Arrow::Left, true}}, {kId, {"Game Over"}, false, 12, true, 0.6, true}},
                  "# level " + kId + "\n# result Game Over\n# time 0.6\n# ticks 12\n# hint\n" +
                      "# assisted\n1 left down\n"},
        NotesCase{"Assisted",
                  {{}, {std::nullopt, {}, true, 3, false, std::nullopt, true}},
                  "# stopped\n# ticks 3\n# assisted\n"},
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
        "# stopped now\n  # result \n# hints\n# hint given\n# assisted by\n# assist\n"
        "1 left down\n",
        error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->notes.level_id, "abc");
    EXPECT_TRUE(read->notes.results.empty());
    EXPECT_FALSE(read->notes.stopped);
    EXPECT_FALSE(read->notes.hint);
    EXPECT_FALSE(read->notes.assisted);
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
        NoteLineCase{"TimeWithEscape", "# time 1.5\x1b[2J\n",
                     "line 1: a note holds a control character"},
        NoteLineCase{"AssistedWithEscape", "# assisted\x1b\n",
                     "line 1: a note holds a control character"},
        NoteLineCase{"Hint", "# hint\r\n1 up down\n", ""},
        NoteLineCase{"Assisted", "# assisted\r\n# hint\n", ""},
        NoteLineCase{"Tab", "# result Game\tOver\t\n# level a\tb\n", ""},
        // Comments that are no notes are dropped by a rewrite; what they hold does not matter.
        NoteLineCase{"OtherComment", "# made \x07 by hand\r\r\n#result \x01\n1 up down\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The time note reads back to the very double it was written from: the shortest decimal that
// does, not six digits.
TEST(KeyScriptTime, ReadsBackExactly) {
    const double times[] = {5.361600000002466,
                            0.1 + 0.2,
                            18.825999999982802,
                            1e-300,
                            5e-324,
                            1.7976931348623157e308,
                            0.0,
                            123456.7};
    for (const double time : times) {
        KeyScript script;
        script.notes.results = {"Game Over"};
        script.notes.time = time;
        std::string error;
        const auto read = ReadKeyScript(WriteKeyScript(script), error);
        ASSERT_TRUE(read) << error;
        ASSERT_TRUE(read->notes.time) << WriteKeyScript(script);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*read->notes.time),
                  std::bit_cast<std::uint64_t>(time))
            << WriteKeyScript(script);
    }
}

// A time that is not a finite number of at least 0, written in full, is no note: the file reads,
// without a time.
struct TimeLineCase {
    const char* name;
    std::string line;
    std::optional<double> time;
};

void PrintTo(const TimeLineCase& c, std::ostream* os) { *os << c.name; }

class TimeNote : public testing::TestWithParam<TimeLineCase> {};

TEST_P(TimeNote, IsAFiniteNumberFromZero) {
    std::string error;
    const auto read =
        ReadKeyScript("# result Game Over\n" + GetParam().line + "\n1 up down\n", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->notes.time, GetParam().time);
    EXPECT_EQ(read->events.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lines, TimeNote,
                         testing::Values(TimeLineCase{"Shortest", "# time 5.361600000002466",
                                                      5.361600000002466},
                                         TimeLineCase{"Whole", "# time 7", 7.0},
                                         TimeLineCase{"Exponent", "# time 2e-4", 2e-4},
                                         TimeLineCase{"Zero", "# time 0", 0.0},
                                         TimeLineCase{"CarriageReturn", "# time 1.5\r", 1.5},
                                         TimeLineCase{"Indented", "  # time 1.5", 1.5},
                                         TimeLineCase{"Negative", "# time -1.5", std::nullopt},
                                         TimeLineCase{"NotANumber", "# time nan", std::nullopt},
                                         TimeLineCase{"Infinite", "# time inf", std::nullopt},
                                         TimeLineCase{"OutOfRange", "# time 1e999", std::nullopt},
                                         TimeLineCase{"Hexadecimal", "# time 0x1p3", std::nullopt},
                                         TimeLineCase{"Plus", "# time +1.5", std::nullopt},
                                         TimeLineCase{"TextAfter", "# time 1.5 s", std::nullopt},
                                         TimeLineCase{"TwoSpaces", "# time  1.5", std::nullopt},
                                         TimeLineCase{"Empty", "# time", std::nullopt},
                                         TimeLineCase{"NoSpace", "#time 1.5", std::nullopt},
                                         TimeLineCase{"AnotherWord", "# times 1.5", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadKeyScript, KeepsATabInANote) {
    std::string error;
    const auto read = ReadKeyScript("# result Game\tOver\r\n", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->notes.results, std::vector<std::string>{"Game\tOver"});
}

}  // namespace
}  // namespace zeph
