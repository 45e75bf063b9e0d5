#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/color.h"
#include "model/overlap_pixels.h"

namespace zeph {

inline constexpr Color BLACK = Rgb(0, 0, 0);
inline constexpr Color WHITE = Rgb(255, 255, 255);

// The drawing surface of the play field: one unit is one pixel, origin top-left.
// Everything drawn stays until something paints over it. Pixels outside the surface are clipped.
// Boxes are (left, top, right, bottom) with right and bottom exclusive.
class Surface {
  public:
    virtual ~Surface() = default;

    // Ellipse inscribed in the box, covering exactly left <= px < right, top <= py < bottom
    // (decided per pixel centre): a one-pixel outline in `outline`, the interior in `fill`.
    // An empty box (right <= left or bottom <= top) draws nothing.
    virtual void FilledEllipse(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom, Color outline, Color fill) = 0;

    // Rectangle covering exactly the box: one-pixel outline in `outline`, interior in `fill`.
    virtual void FilledRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                 std::int32_t bottom, Color outline, Color fill) = 0;

    virtual void SetPixel(std::int32_t x, std::int32_t y, Color color) = 0;

    // Each listed pixel in its colour, in list order: the same as SetPixel one by one (which
    // this default does); a surface may do it in one go.
    virtual void SetPixels(std::span<const OverlapPixel> pixels) {
        for (const OverlapPixel& p : pixels) SetPixel(p.x, p.y, p.color);
    }

    // Line from the first point up to but not including the second; nothing for equal points.
    virtual void Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                      Color color) = 0;

    // UTF-8 text in black with its top-left corner at (x, y); each character cell is painted
    // white behind the glyph unless SetTransparentText() was called on this surface.
    virtual void Text(std::int32_t x, std::int32_t y, std::string_view utf8) = 0;
    virtual void SetTransparentText() = 0;

    // Back to an opaque text background (a fresh drawing context for the next handler).
    virtual void ResetTextMode() = 0;
};

// A surface that draws nothing, for headless use.
class NullSurface final : public Surface {
  public:
    void FilledEllipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t, Color,
                       Color) override {}
    void FilledRectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t, Color,
                         Color) override {}
    void SetPixel(std::int32_t, std::int32_t, Color) override {}
    void Line(std::int32_t, std::int32_t, std::int32_t, std::int32_t, Color) override {}
    void Text(std::int32_t, std::int32_t, std::string_view) override {}
    void SetTransparentText() override {}
    void ResetTextMode() override {}
};

}  // namespace zeph
