#pragma once

// The floating-point overloads of <charconv> that emscripten 3.1.6's libc++ lacks, for the
// module only (force-included by web/CMakeLists.txt): the shortest round-trip form, the
// scientific form with a precision and the general-format parse, each with the results
// std::to_chars and std::from_chars give. The module never changes the C locale, so printf and
// strtod use '.' here; both are correctly rounded in musl.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    if (format != chars_format::scientific) return {last, errc::value_too_large};
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(n));
    return {first + n, errc()};
}

inline to_chars_result to_chars(char* first, char* last, double value) {
    std::string out;
    if (value != value || value == 0 || value - value != 0) {
        out = value != value ? "nan" : value == 0 ? "0" : "inf";
        if (std::signbit(value)) out.insert(out.begin(), '-');
    } else {
        // The fewest significant digits that read back as `value`.
        char buffer[64];
        int digits = 1;
        for (; digits < 17; ++digits) {
            std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
            if (std::strtod(buffer, nullptr) == value) break;
        }
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
        std::string text = buffer;
        const bool negative = text[0] == '-';
        if (negative) text.erase(0, 1);
        const size_t e = text.find('e');
        const int exponent = std::atoi(text.c_str() + e + 1);
        std::string d = text.substr(0, e);
        if (d.size() > 1) d.erase(1, 1);  // the point
        std::string scientific = d.substr(0, 1);
        if (d.size() > 1) scientific += "." + d.substr(1);
        scientific += text.substr(e);
        std::string fixed;
        const int n = static_cast<int>(d.size());
        if (exponent >= 0) {
            if (n <= exponent + 1) {
                fixed = d + std::string(static_cast<size_t>(exponent + 1 - n), '0');
            } else {
                fixed = d.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                        d.substr(static_cast<size_t>(exponent + 1));
            }
        } else {
            fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + d;
        }
        out = fixed.size() <= scientific.size() ? fixed : scientific;
        if (negative) out.insert(out.begin(), '-');
    }
    if (static_cast<long>(out.size()) > last - first) return {last, errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    const std::string text(first, last);
    const char* s = text.c_str();
    const char* body = s[0] == '-' ? s + 1 : s;
    const bool starts_well = (*body >= '0' && *body <= '9') || *body == '.' || *body == 'i' ||
                             *body == 'I' || *body == 'n' || *body == 'N';
    const bool hex = body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
    if (!starts_well || hex) return {first, errc::invalid_argument};
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s) return {first, errc::invalid_argument};
    value = v;
    return {first + (end - s), errc()};
}

}  // namespace std
