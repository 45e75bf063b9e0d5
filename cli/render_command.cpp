#include "cli/render_command.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <span>

#include "model/scene_file.h"
#include "render/image_surface.h"
#include "render/scene_renderer.h"

namespace zeph {

bool RenderLevelPng(const World& world, const std::string& path) {
    ImageSurface surface;
    ClearAndRedraw(world, surface);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !surface.Image().save(&buffer, "PNG")) return false;
    buffer.close();
    return ReplaceFileContents(path,
                               std::span(reinterpret_cast<const std::uint8_t*>(png.constData()),
                                         static_cast<std::size_t>(png.size())));
}

}  // namespace zeph
