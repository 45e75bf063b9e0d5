#include "cli/render_command.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>
#include <span>

#include "model/scene_file.h"
#include "render/image_surface.h"
#include "render/scene_renderer.h"

namespace zeph {

namespace {

bool WritePng(const QImage& image, const std::string& path) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    buffer.close();
    return ReplaceFileContents(path,
                               std::span(reinterpret_cast<const std::uint8_t*>(png.constData()),
                                         static_cast<std::size_t>(png.size())));
}

// The picture and the live position as the first end box would find them.
class EndPicture final : public RunObserver {
  public:
    explicit EndPicture(const ImageSurface& surface) : surface_(surface) {}
    void EndMessage(const World& world, const std::string&) override {
        if (image_) return;
        image_ = surface_.Image().copy();
        x_ = world.scene.particle.x;
        y_ = world.scene.particle.y;
    }
    // The picture at the end, or as the surface stands when no box came.
    void Take(const World& world) { EndMessage(world, {}); }
    const QImage& image() const { return *image_; }
    double x() const { return x_; }
    double y() const { return y_; }

  private:
    const ImageSurface& surface_;
    std::optional<QImage> image_;
    double x_ = 0;
    double y_ = 0;
};

}  // namespace

bool RenderLevelPng(const World& world, const std::string& path, std::span<const FieldView> views) {
    ImageSurface surface;
    ClearAndRedraw(world, surface);
    if (views.empty()) return WritePng(surface.Image(), path);
    QImage picture = surface.Image().copy();
    DrawFieldViews(picture, world.scene, views);
    return WritePng(picture, path);
}

bool RenderRunPng(World& world, const RunOptions& options, const std::string& path,
                  std::ostream& out, std::span<const FieldView> views) {
    ImageSurface surface;
    EndPicture end(surface);
    PlayRun(world, surface, options, out, &end);
    end.Take(world);
    out << "end " << ShortestNumber(end.x()) << ' ' << ShortestNumber(end.y()) << '\n';
    if (views.empty()) return WritePng(end.image(), path);
    QImage picture = end.image().copy();
    DrawFieldViews(picture, world.scene, views);
    return WritePng(picture, path);
}

}  // namespace zeph
