#include "edit/json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "course/run_command.h"
#include "sim/thrust.h"

namespace zeph {
namespace {

TEST(ParseJson, ReadsValidDocuments) {
    const auto r = ParseJson(
        " {\"a\": [1, -0, 2.5E+3, true, false, null],\n \"b\": \"x\\u00e9\\ud83d\\ude00\\n\", "
        "\"c\": {}} ");
    ASSERT_TRUE(r.value) << r.error;
    const JsonValue& v = *r.value;
    ASSERT_EQ(v.kind, JsonValue::Kind::Object);
    const JsonValue& a = v.members.at("a");
    ASSERT_EQ(a.items.size(), 6u);
    EXPECT_EQ(a.items[2].text, "2.5E+3");
    EXPECT_EQ(JsonNumberToDouble(a.items[2].text), 2500.0);
    EXPECT_TRUE(a.items[3].boolean);
    EXPECT_EQ(a.items[5].kind, JsonValue::Kind::Null);
    EXPECT_EQ(v.members.at("b").text, "x\xC3\xA9\xF0\x9F\x98\x80\n");
    EXPECT_EQ(v.members.at("c").kind, JsonValue::Kind::Object);
}

TEST(ParseJson, RejectsEverythingElse) {
    const char* bad[] = {
        "",
        "  ",
        "{\"a\":1,}",
        "[1,]",
        "[1 2]",
        "{'a':1}",
        "{\"a\" 1}",
        "{\"a\":1}{",
        "// c\n1",
        "01",
        "+1",
        ".5",
        "1.",
        "1e",
        "-",
        "NaN",
        "Infinity",
        "tru",
        "\"abc",
        "\"\\x\"",
        "\"\\ud800\"",
        "\"\\udc00x\"",
        "\"a\tb\"",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\xFF\"",
        "{\"a\":1,\"a\":2}",
        "[1]]",
        "{1:2}",
        "nul",
        "\xEF\xBB\xBF{}",
        "1e400",
        "[-1e400]",
    };
    for (const char* text : bad) {
        const auto r = ParseJson(text);
        EXPECT_FALSE(r.value) << text;
        EXPECT_FALSE(r.error.empty()) << text;
    }
    EXPECT_TRUE(ParseJson(std::string(64, '[') + std::string(64, ']')).value);
    EXPECT_FALSE(ParseJson(std::string(65, '[') + std::string(65, ']')).value);
    EXPECT_FALSE(ParseJson(std::string(100000, '[')).value);  // no stack overflow
}

// Each number keeps the text it was written with, whichever kind of value the reader makes of
// it (an unsigned or signed 64-bit integer, or a double).
TEST(ParseJson, KeepsTheTextOfEveryNumber) {
    const char* literals[] = {"0",
                              "-0",
                              "7",
                              "-5",
                              "18446744073709551615",
                              "18446744073709551616",
                              "-9223372036854775808",
                              "-9223372036854775809",
                              "2.5E+3",
                              "1e2",
                              "-0.0",
                              "1E-400",
                              "123456789012345678901234567890"};
    std::string text = "[";
    for (const char* l : literals) text += std::string(text.size() > 1 ? ", " : "") + l;
    const auto r = ParseJson(text + "]");
    ASSERT_TRUE(r.value) << r.error;
    ASSERT_EQ(r.value->items.size(), std::size(literals));
    for (std::size_t i = 0; i < std::size(literals); ++i) {
        EXPECT_EQ(r.value->items[i].kind, JsonValue::Kind::Number) << literals[i];
        EXPECT_EQ(r.value->items[i].text, literals[i]);
    }
}

struct ErrorCase {
    std::string text;
    std::string error;
};

// A refused document says which member is at fault, or where the text stops being JSON.
TEST(ParseJson, ErrorsNameTheMemberOrThePlace) {
    const ErrorCase cases[] = {
        {"{\"particle\": {\"start_x\": 1e400}}", "particle.start_x is out of range"},
        {"{\"charges\": [{}, {\"x\": -1e999}]}", "charges[1].x is out of range"},
        {"[[1], 1e400]", "[1] is out of range"},
        {"1e400", "the number is out of range"},
        {"{\"goal\": {\"x\": 1, \"x\": 2}}", "goal has \"x\" twice"},
        {"{\"r\": [{\"x\": 1}, {\"y\": 1, \"y\": 2}]}", "r[1] has \"y\" twice"},
        {"{\"a\\nb\": 1, \"a\\nb\": 1}", "the document has \"a?b\" twice"},
        {"\xEF\xBB\xBF{}", "a byte order mark before the value"},
        {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels"},
    };
    for (const ErrorCase& c : cases) {
        const auto r = ParseJson(c.text);
        EXPECT_FALSE(r.value) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
    const auto syntax = ParseJson("{\n  \"a\": 1,\n}");
    EXPECT_FALSE(syntax.value);
    EXPECT_EQ(syntax.error.rfind("parse error at line 3, column 1: ", 0), 0u) << syntax.error;
    EXPECT_EQ(syntax.error.find('\n'), std::string::npos) << syntax.error;
}

TEST(JsonNumbers, WriteTheShortestTextThatReadsBackExactly) {
    const double values[] = {0,     -0.0,   120,     0.29,    29 * 0.01,  0.1 + 0.2,
                             1e300, 5e-324, -7.5e-8, 1.2 * 5, 2147483647, -2147483648.0};
    for (const double v : values) {
        const auto text = FormatJsonNumber(v);
        ASSERT_TRUE(text);
        ASSERT_TRUE(ParseJson(*text).value) << *text;
        const auto back = JsonNumberToDouble(*text);
        ASSERT_TRUE(back) << *text;
        EXPECT_EQ(std::signbit(*back), std::signbit(v)) << *text;
        EXPECT_EQ(*back, v) << *text;
    }
    EXPECT_EQ(FormatJsonNumber(120), "120");
    EXPECT_EQ(FormatJsonNumber(0.29), "0.29");
    EXPECT_FALSE(FormatJsonNumber(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(FormatJsonNumber(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(JsonNumberToDouble("1e400"));
    EXPECT_EQ(JsonNumberToInteger("4294967295", 0, 0xFFFFFFFFll), 4294967295ll);
    EXPECT_FALSE(JsonNumberToInteger("4294967296", 0, 0xFFFFFFFFll));
    EXPECT_FALSE(JsonNumberToInteger("1.0", 0, 10));
    EXPECT_FALSE(JsonNumberToInteger("1e1", 0, 100));
}

TEST(ParseKeyScript, ReadsTicksKeysAndActions) {
    std::string error;
    const auto keys =
        ParseKeyScript("# a comment\n\n3 left down\r\n  7 up up\n5 right down\n", error);
    ASSERT_TRUE(keys) << error;
    ASSERT_EQ(keys->size(), 3u);
    EXPECT_EQ((*keys)[0].tick, 3);
    EXPECT_EQ((*keys)[0].arrow, Arrow::Left);
    EXPECT_TRUE((*keys)[0].down);
    EXPECT_EQ((*keys)[1].arrow, Arrow::Up);
    EXPECT_FALSE((*keys)[1].down);
    EXPECT_EQ((*keys)[2].tick, 5);
    for (const char* bad : {"0 left down", "-1 left down", "x left down", "1 space down",
                            "1 left press", "1 left", "1 left down extra", "1.5 up up"}) {
        std::string e;
        EXPECT_FALSE(ParseKeyScript(std::string("# ok\n") + bad, e)) << bad;
        EXPECT_NE(e.find("line 2"), std::string::npos) << e;
    }
}

}  // namespace
}  // namespace zeph
