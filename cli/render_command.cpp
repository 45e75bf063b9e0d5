#include "cli/render_command.h"

#include <QString>

#include "render/image_surface.h"
#include "render/scene_renderer.h"

namespace zeph {

bool RenderLevelPng(const World& world, const std::string& path) {
    ImageSurface surface;
    ClearAndRedraw(world, surface);
    return surface.Image().save(QString::fromLocal8Bit(path.c_str()), "PNG");
}

}  // namespace zeph
