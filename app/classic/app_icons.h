#pragma once

#include <QIcon>
#include <QImage>

#include "app/classic/app_icon_pixels.h"

namespace zeph {

// Icon 128, the application: a positively charged particle with its yellow path.
QImage RenderAppIcon(int size);
// Icon 130: a magnetic region, a light green disc with field lines coming out of the page.
QImage RenderRegionIcon(int size);

// Icon 128 at APP_ICON_SIZES, as RenderAppIcon draws them. The build draws them once (the icon
// tool) and the program holds the pixels, so that a start spends no milliseconds painting them.
QIcon AppIcon();

}  // namespace zeph
