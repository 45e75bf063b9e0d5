#include "render/hud.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "render/scene_renderer.h"

namespace zeph {

namespace {

// Significant decimal digits that tell every double apart.
constexpr int kMaxDigits = 17;

// The 17 significant digits of |value| (correctly rounded) and its decimal exponent.
struct Decimal {
    std::array<char, kMaxDigits> digits{};
    int exponent = -1;
};

Decimal ToDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0) {
        d.digits.fill('0');
        return d;
    }
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                   std::chars_format::scientific, kMaxDigits - 1);
    // "d.dddddddddddddddde[+-]xx"
    const char* p = buf.data();
    d.digits[0] = *p++;
    ++p;  // the point
    for (int i = 1; i < kMaxDigits; ++i) d.digits[static_cast<std::size_t>(i)] = *p++;
    ++p;  // 'e'
    const bool negative = *p == '-';
    ++p;
    int e = 0;
    std::from_chars(p, res.ptr, e);
    d.exponent = negative ? -e : e;
    return d;
}

std::string ExponentText(int e) {
    std::string text = e < 0 ? "e-" : "e+";
    std::array<char, 16> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), e < 0 ? -e : e);
    const std::size_t len = static_cast<std::size_t>(res.ptr - buf.data());
    if (len < 3) text.append(3 - len, '0');
    text.append(buf.data(), len);
    return text;
}

}  // namespace

std::string FormatNumber(double value, int significant) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const int n = std::clamp(significant, 1, kMaxDigits);
    const Decimal d = ToDecimal(std::fabs(value));
    int e = d.exponent;

    // The first n digits, rounded half up on the first dropped one; a carry adds a leading 1.
    std::string kept(d.digits.begin(), d.digits.begin() + n);
    bool carried = false;
    if (n < kMaxDigits && d.digits[static_cast<std::size_t>(n)] >= '5') {
        int i = n - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++kept[static_cast<std::size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            carried = true;
        }
    }

    std::string text;
    const bool fixed = e >= -1 && e <= n - 1;  // chosen before rounding
    if (fixed) {
        // n - 1 - e digits after the point; with a carry the integer part grows by one digit.
        const int frac = n - 1 - e;
        const int int_digits = static_cast<int>(kept.size()) - frac;
        if (int_digits <= 0) {
            text = "0";
            text += '.';
            text.append(static_cast<std::size_t>(-int_digits), '0');
            text += kept;
        } else {
            text = kept.substr(0, static_cast<std::size_t>(int_digits));
            if (frac > 0) {
                text += '.';
                text += kept.substr(static_cast<std::size_t>(int_digits));
            }
        }
    } else {
        if (carried) {
            kept.pop_back();
            ++e;
        }
        text = kept.substr(0, 1);
        text += '.';
        text += kept.substr(1);
    }

    const std::size_t point = text.find('.');
    if (point != std::string::npos) {
        std::size_t end = text.size();
        while (end > point + 1 && text[end - 1] == '0') --end;
        text.resize(end);
    }
    if (!fixed) text += ExponentText(e);
    if (std::signbit(value)) text.insert(text.begin(), '-');
    return text;
}

std::string FormatRightAligned(double value, int width) {
    std::string t = FormatNumber(value, width - 2);
    if (!t.empty() && t.back() == '.') {
        t.pop_back();
    } else if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18) {
        // Beyond the documented width-3 digits: the plain integer, even if it is wider.
        std::array<char, 32> buf{};
        const auto res =
            std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<long long>(value));
        t.assign(buf.data(), res.ptr);
    }
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (t.size() < w) t.insert(t.begin(), w - t.size(), ' ');
    return t;
}

StatusTexts MakeStatusTexts(const World& world) {
    const Particle& p = world.scene.particle;
    const auto pair = [](double a, double b) {
        return "(" + FormatNumber(a) + "," + FormatNumber(b) + ")";
    };
    return StatusTexts{FormatRightAligned(world.run.clock.whole_seconds, 8), pair(p.x, p.y),
                       pair(p.vx, p.vy), pair(p.ax, p.ay)};
}

void DrawStatus(const World& world, Surface& surface) {
    ClearRect(surface, 0, 0, 640, 20);
    const StatusTexts t = MakeStatusTexts(world);
    surface.Text(0, 0, t.seconds);
    surface.Text(60, 0, t.position);
    surface.Text(240, 0, t.velocity);
    surface.Text(420, 0, t.acceleration);
}

bool DrawCursorReadout(const World& world, Surface& surface, std::int32_t x, std::int32_t y) {
    if (world.run.flags.timer_active) return false;
    ClearRect(surface, 0, 0, 300, 20);
    if (world.edit_lock == 0) {
        std::array<char, 16> bx{}, by{};
        const auto rx = std::to_chars(bx.data(), bx.data() + bx.size(), x);
        const auto ry = std::to_chars(by.data(), by.data() + by.size(), y);
        std::string text = "(";
        text.append(bx.data(), rx.ptr);
        text += ',';
        text.append(by.data(), ry.ptr);
        text += ')';
        surface.Text(0, 0, text);
    }
    return true;
}

void DrawModeMarker(const World& world, Surface& surface) {
    if (world.edit_lock != 0) return;
    constexpr Color kBlue = Rgb(0, 0, 255);
    constexpr Color kGreen = Rgb(0, 255, 0);
    constexpr Color kLightGreen = Rgb(192, 255, 192);
    switch (world.edit_mode) {
        case MODE_CHARGE:
            surface.FilledEllipse(960, 0, 980, 20, BLACK, kBlue);
            break;
        case MODE_START:
            surface.FilledEllipse(960, 0, 980, 20, BLACK, WHITE);
            break;
        case MODE_GOAL:
            surface.FilledEllipse(960, 0, 980, 20, BLACK, kGreen);
            break;
        case MODE_REGION:
            ClearRect(surface, 955, 0, 1000, 20);
            surface.SetTransparentText();
            surface.FilledEllipse(960, 0, 980, 20, kLightGreen, kLightGreen);
            surface.Text(955, 0, world.region_click_mode == REGION_CLICK_ADDS ? "重ね" : "上書");
            break;
        default:
            break;
    }
}

}  // namespace zeph
