#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "render/surface.h"

namespace zeph {

// A box the drawing touched: x, y, width, height.
struct DrawnRect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// The field picture in memory as a canvas holds it: 4 bytes a pixel, red, green, blue and alpha
// (always 255), rows top to bottom. Ellipses, rectangles, pixels and lines follow the desktop
// picture's exact rules; text is not drawn here (the page draws the status line itself), only
// its band is reported as drawn.
class RgbaSurface final : public Surface {
  public:
    static constexpr std::size_t MAX_DRAWN_RECTS = 4;
    // The band a text touches below its top, in pixels.
    static constexpr std::int32_t TEXT_BAND = 20;

    RgbaSurface(int width = 1000, int height = 750);

    void FilledEllipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                       Color outline, Color fill) override;
    void FilledRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, Color outline, Color fill) override;
    void SetPixel(std::int32_t x, std::int32_t y, Color color) override;
    void Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              Color color) override;
    void Text(std::int32_t x, std::int32_t y, std::string_view utf8) override;
    void SetTransparentText() override {}
    void ResetTextMode() override {}

    void Fill(Color color);
    const std::uint32_t* pixels() const { return pixels_.data(); }
    // At most MAX_DRAWN_RECTS boxes that together cover every pixel drawn since the last call.
    std::vector<DrawnRect> TakeDrawnRects();

  private:
    void Touch(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    void Span(std::int64_t y, std::int64_t x_first, std::int64_t x_last, Color color);

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    std::vector<DrawnRect> drawn_;
};

}  // namespace zeph
