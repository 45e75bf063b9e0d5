#pragma once

#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "model/scene.h"
#include "render/field_views.h"

namespace zeph {

// The pictures of the forces for the open level, made on worker threads of their own, one per
// picture: each is asked for once per level and language, a newer level or language drops those
// on their way, and the destructor waits only for those being made.
class FieldPictures final : public QObject {
    Q_OBJECT

  public:
    FieldPictures();
    ~FieldPictures() override;

    // Another level, or another language (the arrows' legend is in words): the pictures made and
    // those on their way are dropped.
    void Forget();
    // Those of `views` at hand, in that order; the missing ones are asked for (for `scene`) and
    // `made` is told, on this object's thread, once they have arrived.
    std::vector<std::pair<FieldView, QImage>> Have(const Scene& scene,
                                                   std::span<const FieldView> views);
    std::function<void()> made;

    // Waits for the pictures being made and hands them over (for tests).
    void Finish();
    QThreadPool& workers() { return workers_; }

  private:
    void Arrived(unsigned generation, std::vector<std::pair<FieldView, QImage>> pictures);

    unsigned generation_ = 0;
    std::array<QImage, 3> pictures_;  // by FieldView
    std::array<bool, 3> asked_{};
    QThreadPool workers_;
};

}  // namespace zeph
