#pragma once

#include <QIcon>
#include <QImage>

namespace zeph {

// Icon 128, the application: a positively charged particle with its yellow path.
QImage RenderAppIcon(int size);
// Icon 130: a magnetic region, a light green disc with field lines coming out of the page.
QImage RenderRegionIcon(int size);

// Icon 128 at the usual sizes.
QIcon AppIcon();

}  // namespace zeph
