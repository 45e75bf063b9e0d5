/*
 * Builds the application icon from the prebuilt pixel tables, one pixmap per size.
 */
#include <QPixmap>
#include <cstdint>

#include "app/classic/app_icon_pixels.h"
#include "app/classic/app_icons.h"

namespace zeph {

QIcon AppIcon() {
    QIcon icon;
    for (const IconPixels& image : APP_ICON_PIXELS) {
        // The image borrows the table's pixels; its stride is in bytes, 64 for size 16.
        const QImage view(reinterpret_cast<const uchar*>(image.pixels), image.size, image.size,
                          image.size * static_cast<qsizetype>(sizeof(std::uint32_t)),
                          QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(view));
    }
    return icon;
}

}  // namespace zeph
