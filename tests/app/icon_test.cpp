#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "app/classic/app_icons.h"

namespace zeph::test {
namespace {

// The window's icon holds exactly the sizes drawn at build time, and each is the drawing itself
// pixel for pixel: a stale or misread table would show a different icon than the installed one.
TEST(AppIcon, HoldsTheDrawnIconAtEverySize) {
    const QIcon icon = AppIcon();
    QList<QSize> expected;
    for (int size : APP_ICON_SIZES) expected.push_back(QSize(size, size));
    EXPECT_EQ(icon.availableSizes(), expected);
    for (int size : APP_ICON_SIZES) {
        SCOPED_TRACE(size);
        const QImage shown =
            icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage drawn =
            RenderAppIcon(size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(shown.size(), drawn.size());
        EXPECT_TRUE(shown == drawn);
        // Not a blank picture on both sides.
        EXPECT_NE(shown.pixel(size / 2, size / 3), 0u);
    }
}

}  // namespace
}  // namespace zeph::test
