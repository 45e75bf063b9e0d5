#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/translatable.h"

namespace zeph {

// The text an object dialog shows for a number: like "%.*g" with precision 15 (at most 15
// significant digits, no trailing zeros, no point for whole numbers) with the exponent written
// with its sign and at least three digits: 1000, 0.5, 1e-005, 1e+021.
std::string FormatDialogNumber(double value);

// Reads a dialog input. Only the first 31 characters (bytes) of the text count. Leading blanks
// and tabs are skipped; then a decimal number: optional sign, digits with an optional point (at
// least one digit), optional exponent; then only blanks and tabs. A number that reads as zero
// must begin with the digit 0 ("-0", "+0" and ".0" are refused). Hexadecimal, "inf", "infinity"
// and "nan" are refused. A magnitude beyond the double range reads as an infinity (so it fails
// any range), one below it as zero. Returns nullopt when the text is not a number.
std::optional<double> ParseDialogNumber(std::string_view text);

// The refusals' texts as the window translates them (context DIALOG_NUMBER_TEXT_CONTEXT).
inline constexpr const char* DIALOG_NUMBER_TEXT_CONTEXT = "zeph::DialogNumber";
inline constexpr const char* NOT_A_NUMBER_MESSAGE =
    QT_TRANSLATE_NOOP("zeph::DialogNumber", "数字を入力してください。");
inline constexpr const char* RANGE_MESSAGE_PATTERN =
    QT_TRANSLATE_NOOP("zeph::DialogNumber", "%1 から %2 までの数字を入力してください。");

// RANGE_MESSAGE_PATTERN with the bounds written by FormatDialogNumber.
std::string RangeMessage(double minimum, double maximum);

// One input's check on OK: the number, or the message to show when the text is not a number or
// lies outside [minimum, maximum] (inclusive, compared as doubles).
struct InputCheck {
    std::optional<double> value;
    std::string message;  // empty when value is set
};
InputCheck CheckDialogInput(std::string_view text, double minimum, double maximum);

}  // namespace zeph
