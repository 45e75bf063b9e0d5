#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "render/surface.h"

namespace zeph {

// A Surface drawing into a QImage (RGB32), white when constructed; 1000 x 750 unless told.
// Ellipses, lines, pixels and rectangles are rasterised here on the image's pixels, so their
// pixel sets are exact; only text goes through QPainter (font VL Gothic, no antialiasing).
// Text() needs a QGuiApplication (the font database); without one it draws nothing.
class ImageSurface final : public Surface {
  public:
    static constexpr Color NO_PIXEL = 0xFFFFFFFFu;  // PixelAt outside the image

    ImageSurface();
    ImageSurface(int width, int height);

    void FilledEllipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                       Color outline, Color fill) override;
    void FilledRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, Color outline, Color fill) override;
    void SetPixel(std::int32_t x, std::int32_t y, Color color) override;
    void SetPixels(std::span<const OverlapPixel> pixels) override;
    void Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              Color color) override;
    void Text(std::int32_t x, std::int32_t y, std::string_view utf8) override;
    void SetTransparentText() override { transparent_text_ = true; }
    void ResetTextMode() override { transparent_text_ = false; }

    bool TransparentText() const { return transparent_text_; }
    // The picture (for painting it, saving it, or a copy as a snapshot). Drawing keeps working
    // on this surface's own pixels even while copies of it exist.
    const QImage& Image() const { return image_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixel as 0x00BBGGRR, or NO_PIXEL outside the image.
    Color PixelAt(int x, int y) const;
    // Paints the whole image in one colour.
    void Fill(Color color);

    // The parts of the image drawn on since the last call, for a window to show only those: at
    // most MAX_DRAWN_RECTS rectangles (x, y, width, height) that together cover every pixel any
    // drawing call may have changed; none when nothing was drawn.
    static constexpr std::size_t MAX_DRAWN_RECTS = 4;
    std::vector<QRect> TakeDrawnRects();

    // The font Text() uses (created on first use) and the height of its character cell.
    const QFont& TextFont();
    int TextCellHeight();

  private:
    // The first pixel of the image, unshared (a copy someone holds keeps the old pixels); rows
    // are `stride_` pixels apart. Taken once per drawing call.
    std::uint32_t* Pixels();
    void Span(std::uint32_t* pixels, std::int64_t y, std::int64_t x_first, std::int64_t x_last,
              Color color) const;
    // Adds the box left <= x < right, top <= y < bottom, clipped to the image, to the drawn parts.
    void Touch(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    QImage image_;
    int width_ = 0;
    int height_ = 0;
    std::int64_t stride_ = 0;
    bool transparent_text_ = false;
    std::optional<QFont> font_;
    std::vector<QRect> drawn_;
};

// Qt's 0xAARRGGBB from a packed 0x00BBGGRR colour, and back.
constexpr std::uint32_t ToQRgb(Color c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr Color FromQRgb(std::uint32_t q) {
    return ((q >> 16) & 0xFFu) | (q & 0xFF00u) | ((q & 0xFFu) << 16);
}

}  // namespace zeph
