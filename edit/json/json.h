#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeph {

// A parsed JSON value. Numbers keep their text as written, so that a caller can read them as
// the type it needs without a detour through double.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;  // Number: the literal as written; String: the decoded UTF-8
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;
};

struct JsonParseResult {
    std::optional<JsonValue> value;
    // One line: where parsing stopped (line and column) and why, or the member at fault
    // ("particle.start_x is out of range", "goal has \"x\" twice").
    std::string error;
};

// Strict RFC 8259 JSON, read by nlohmann-json: one value with optional white space around it,
// no byte order mark, no comments, no trailing commas, strings of valid UTF-8 with valid
// escapes, numbers within the range of a double; and no duplicate member names, at most 64
// levels of nesting. Needs the C library's LC_NUMERIC to be "C", as a program starts: the
// reader puts the locale's decimal point into the text of a number.
JsonParseResult ParseJson(std::string_view text);

// A double as the shortest decimal that reads back to the same value ("120", "0.29", "1e+300").
// Non-finite values have no JSON form: nullopt.
std::optional<std::string> FormatJsonNumber(double value);

// A JSON number literal as a double (exactly as std::from_chars rounds it); nullopt when it is
// not a JSON number or overflows.
std::optional<double> JsonNumberToDouble(std::string_view literal);

// A JSON number literal that is a whole number in [min, max], written without fraction or
// exponent.
std::optional<long long> JsonNumberToInteger(std::string_view literal, long long min,
                                             long long max);

}  // namespace zeph
