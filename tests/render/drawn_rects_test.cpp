// The parts of the picture a window repaints: every pixel a drawing call changed lies in the
// rectangles the surface reports, and those stay small for small drawings.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <random>

#include "render/image_surface.h"

namespace zeph {
namespace {

QRegion Drawn(ImageSurface& surface) {
    QRegion region;
    const std::vector<QRect> rects = surface.TakeDrawnRects();
    EXPECT_LE(rects.size(), ImageSurface::MAX_DRAWN_RECTS);
    for (const QRect& r : rects) region += r;
    return region;
}

// Pixels that differ between two pictures of the same size and are outside `region`.
int ChangedOutside(const QImage& before, const QImage& after, const QRegion& region) {
    int count = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y) && !region.contains(QPoint(x, y))) ++count;
        }
    }
    return count;
}

// Random drawing calls of every kind, partly off the picture, a few at a time between two
// takes: what changed is always covered.
TEST(DrawnRects, CoverEveryChangedPixel) {
    ImageSurface surface(300, 200);
    surface.TakeDrawnRects();
    std::mt19937 random(7);
    const auto coordinate = [&](int size) {
        return std::uniform_int_distribution<int>(-60, size + 60)(random);
    };
    const auto color = [&] { return static_cast<Color>(random() & 0xFFFFFF); };
    for (int round = 0; round < 300; ++round) {
        const QImage before = surface.Image().copy();
        const int calls = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < calls; ++i) {
            const int x0 = coordinate(300), y0 = coordinate(200);
            const int x1 = coordinate(300), y1 = coordinate(200);
            switch (random() % 6) {
                case 0:
                    surface.SetPixel(x0, y0, color());
                    break;
                case 1: {
                    std::vector<OverlapPixel> pixels;
                    for (int k = 0; k < 20; ++k) {
                        pixels.push_back({coordinate(300), coordinate(200), color()});
                    }
                    surface.SetPixels(pixels);
                    break;
                }
                case 2:
                    surface.Line(x0, y0, x1, y1, color());
                    break;
                case 3:
                    surface.FilledEllipse(x0, y0, x0 + (x1 & 63), y0 + (y1 & 63), color(),
                                          color());
                    break;
                case 4:
                    surface.FilledRectangle(x0, y0, x0 + (x1 & 63), y0 + (y1 & 63), color(),
                                            color());
                    break;
                case 5:
                    surface.Text(x0, y0, "12 (380.03,300.)");
                    break;
            }
        }
        const QRegion region = Drawn(surface);
        ASSERT_EQ(ChangedOutside(before, surface.Image(), region), 0) << "round " << round;
    }
}

// A tick's drawing (a pixel and a short tail) is repainted as a few pixels, not the field.
TEST(DrawnRects, StaySmallForSmallDrawings) {
    ImageSurface surface;
    surface.Fill(WHITE);
    EXPECT_EQ(Drawn(surface), QRegion(0, 0, 1000, 750));
    EXPECT_TRUE(Drawn(surface).isEmpty());

    surface.SetPixel(500, 300, BLACK);
    EXPECT_EQ(Drawn(surface), QRegion(500, 300, 1, 1));
    surface.Line(10, 10, 14, 12, BLACK);
    surface.Line(600, 400, 603, 400, BLACK);
    surface.SetPixel(-1, 5, BLACK);  // off the picture: nothing
    const QRegion two = Drawn(surface);
    EXPECT_EQ(two, QRegion(10, 10, 5, 3) + QRegion(600, 400, 4, 1));
    // More separate places than rectangles: merged, still far from the whole field.
    for (int i = 0; i < 10; ++i) surface.SetPixel(100 * i, 70 * i, BLACK);
    const QRegion many = Drawn(surface);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(many.contains(QPoint(100 * i, 70 * i)));
    int area = 0;
    for (const QRect& r : many) area += r.width() * r.height();
    EXPECT_LT(area, 1000 * 750);
}

}  // namespace
}  // namespace zeph
