#pragma once

#include <array>
#include <charconv>
#include <string>

namespace zeph {

// Numbers as zeph-cli's reports write them.

inline std::string Fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, decimals);
    return std::string(buffer.data(), r.ptr);
}

// Six significant digits, without trailing zeros: 6.35, 18.826, 7.
inline std::string Short(double value) {
    std::array<char, 64> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::general, 6);
    return std::string(buffer.data(), r.ptr);
}

// "1 key message", "3 key messages".
inline std::string Count(long long n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace zeph
