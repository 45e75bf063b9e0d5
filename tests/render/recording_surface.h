#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/surface.h"

namespace zeph::test {

// Records every drawing call in order, for checks that do not need pixels.
struct DrawCall {
    enum Kind { ELLIPSE, RECTANGLE, PIXEL, LINE, TEXT, TRANSPARENT, RESET_TEXT } kind;
    std::int32_t a = 0, b = 0, c = 0, d = 0;  // box, point pair, or (x, y) in a and b
    Color outline = 0, fill = 0;              // pixel and line colour in outline
    std::string text;
    bool operator==(const DrawCall&) const = default;
};

// Readable test failures: the kind, the four numbers, the colours and any text.
inline void PrintTo(const DrawCall& c, std::ostream* os) {
    static const char* const kNames[] = {"Ellipse", "Rectangle",   "Pixel",    "Line",
                                         "Text",    "Transparent", "ResetText"};
    *os << kNames[c.kind] << "(" << c.a << ", " << c.b << ", " << c.c << ", " << c.d << std::hex
        << ", 0x" << c.outline << ", 0x" << c.fill << std::dec << ")";
    if (!c.text.empty()) *os << " \"" << c.text << "\"";
}

class RecordingSurface final : public Surface {
  public:
    std::vector<DrawCall> calls;

    void FilledEllipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, Color o,
                       Color f) override {
        calls.push_back({DrawCall::ELLIPSE, l, t, r, b, o, f, {}});
    }
    void FilledRectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, Color o,
                         Color f) override {
        calls.push_back({DrawCall::RECTANGLE, l, t, r, b, o, f, {}});
    }
    void SetPixel(std::int32_t x, std::int32_t y, Color c) override {
        calls.push_back({DrawCall::PIXEL, x, y, 0, 0, c, 0, {}});
    }
    void Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              Color c) override {
        calls.push_back({DrawCall::LINE, x0, y0, x1, y1, c, 0, {}});
    }
    void Text(std::int32_t x, std::int32_t y, std::string_view s) override {
        calls.push_back({DrawCall::TEXT, x, y, 0, 0, 0, 0, std::string(s)});
    }
    void SetTransparentText() override {
        calls.push_back({DrawCall::TRANSPARENT, 0, 0, 0, 0, 0, 0, {}});
    }
    void ResetTextMode() override { calls.push_back({DrawCall::RESET_TEXT, 0, 0, 0, 0, 0, 0, {}}); }

    std::vector<DrawCall> Of(DrawCall::Kind kind) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
};

inline DrawCall Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, Color o,
                        Color f) {
    return {DrawCall::ELLIPSE, l, t, r, b, o, f, {}};
}
inline DrawCall Rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, Color o,
                          Color f) {
    return {DrawCall::RECTANGLE, l, t, r, b, o, f, {}};
}
inline DrawCall Pixel(std::int32_t x, std::int32_t y, Color c) {
    return {DrawCall::PIXEL, x, y, 0, 0, c, 0, {}};
}
inline DrawCall LineCall(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                         Color c) {
    return {DrawCall::LINE, x0, y0, x1, y1, c, 0, {}};
}
inline DrawCall TextCall(std::int32_t x, std::int32_t y, std::string s) {
    return {DrawCall::TEXT, x, y, 0, 0, 0, 0, std::move(s)};
}

}  // namespace zeph::test
