#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <string_view>
#include <utility>

// Names and descriptions of the cases of parameterised tests, so that test lists read as
// behaviours: a name suffix may hold only letters, digits and '_', a description is one line.
namespace zeph::test {

// The shortest text that reads back as the same double, without an exponent up to 24
// characters: "0.29", "-100000", "2147483647.9", "1e+300", "5e-324", "-inf", "nan".
inline std::string Shortest(double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + 24, value, std::chars_format::fixed);
    if (error != std::errc()) end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// `text` in double quotes on one line: tab, line break, carriage return, quote and backslash
// escaped as in C; everything else, UTF-8 included, as it is.
inline std::string Quoted(std::string_view text) {
    static constexpr std::pair<char, std::string_view> ESCAPES[] = {
        {'\t', "\\t"}, {'\n', "\\n"}, {'\r', "\\r"}, {'"', "\\\""}, {'\\', "\\\\"}};
    std::string out = "\"";
    for (const char c : text) {
        std::string_view escape;
        for (const auto& [from, to] : ESCAPES) {
            if (c == from) escape = to;
        }
        if (escape.empty()) {
            out += c;
        } else {
            out += escape;
        }
    }
    return out + "\"";
}

// `text` spelled as a name suffix: runs of ASCII letters and digits as they are, a run of one
// other character as its word with the run's length beyond one ("space31"), a non-ASCII character
// as its code point ("uFF11"), all joined by '_'; "empty" for no text. Should two cases of a
// table spell alike, GoogleTest refuses the duplicate name when the program starts.
inline std::string SpelledName(std::string_view text) {
    const auto alnum = [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    const auto hex = [](std::uint32_t v) {
        char digits[9];
        const auto end = std::to_chars(digits, digits + sizeof digits, v, 16).ptr;
        std::string s(digits, end);
        for (char& d : s) d = d >= 'a' ? static_cast<char>(d - 'a' + 'A') : d;
        return s;
    };
    std::string name;
    const auto add = [&name](const std::string& word) {
        if (!name.empty()) name += '_';
        name += word;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t j = i + 1;
        if (alnum(c)) {
            while (j < text.size() && alnum(static_cast<unsigned char>(text[j]))) ++j;
            add(std::string(text.substr(i, j - i)));
        } else if (c >= 0x80) {
            // A well-formed UTF-8 sequence of up to four bytes; a stray byte stands for itself.
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            std::uint32_t code = length == 1 ? c : c & (0x7Fu >> length);
            for (j = i + 1; j < i + length; ++j) {
                const auto more = j < text.size() ? static_cast<unsigned char>(text[j]) : 0;
                if ((more & 0xC0) != 0x80) break;
                code = (code << 6) | (more & 0x3Fu);
            }
            if (j != i + length) {
                j = i + 1;
                code = c;
            }
            add("u" + hex(code));
        } else {
            while (j < text.size() && text[j] == text[i]) ++j;
            static constexpr std::pair<char, std::string_view> WORDS[] = {
                {' ', "space"}, {'\t', "tab"}, {'\n', "newline"}, {'-', "minus"},
                {'+', "plus"},  {'.', "dot"},  {',', "comma"},    {'/', "slash"}};
            std::string word = "x" + hex(c);
            for (const auto& [character, spelled] : WORDS) {
                if (text[i] == character) word = spelled;
            }
            add(j - i > 1 ? word + std::to_string(j - i) : word);
        }
        i = j;
    }
    return name.empty() ? "empty" : name;
}

}  // namespace zeph::test
