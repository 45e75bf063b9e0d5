#include "edit/dialog_number.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace zeph {

namespace {

// Bytes of a dialog input that are parsed; the rest is ignored, as the dialogs have always read
// their text into a buffer of 32 bytes with its terminating zero.
constexpr std::size_t kMaxInputChars = 31;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatDialogNumber(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    if (e == std::string::npos || e + 1 >= text.size()) return text;
    // to_chars writes at least two exponent digits; the dialogs show at least three.
    const std::size_t digits = text.size() - (e + 2);
    if (digits < 3) text.insert(e + 2, 3 - digits, '0');
    return text;
}

std::optional<double> ParseDialogNumber(std::string_view text) {
    text = text.substr(0, kMaxInputChars);
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A digit, or a point followed by a digit, must open the number: this keeps out "inf",
    // "nan", a second sign and a lone point, which from_chars would otherwise judge itself.
    const bool opens =
        i < text.size() &&
        (IsDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1])));
    if (!opens) return std::nullopt;

    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // The input is too short for the digits alone to leave the double range, so the sign of
        // the exponent tells overflow from underflow.
        const std::string_view number(first, static_cast<std::size_t>(result.ptr - first));
        const std::size_t e = number.find_first_of("eE");
        const bool underflow =
            e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = underflow ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    for (const char* p = result.ptr; p != last; ++p) {
        if (!IsBlank(*p)) return std::nullopt;
    }
    if (negative) value = -value;
    if (value == 0.0 && text[start] != '0') return std::nullopt;
    return value;
}

std::string RangeMessage(double minimum, double maximum) {
    return FormatDialogNumber(minimum) + " から " + FormatDialogNumber(maximum) +
           " までの数字を入力してください。";
}

InputCheck CheckDialogInput(std::string_view text, double minimum, double maximum) {
    const std::optional<double> value = ParseDialogNumber(text);
    if (!value) return {std::nullopt, NOT_A_NUMBER_MESSAGE};
    if (!(*value >= minimum && *value <= maximum))
        return {std::nullopt, RangeMessage(minimum, maximum)};
    return {value, {}};
}

}  // namespace zeph
