/*
 * Renders field pictures on a thread pool and keeps them on the object's own thread. Have returns
 * those kept and starts a task per missing view; the task queues a call to Arrived, which stores
 * the picture and calls `made`. Workers touch none of pictures_, asked_ or generation_, so these
 * need no lock while callers stay on that thread.
 */
#include "app/player/field_pictures.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace zeph {

namespace {

// Indexes arrays of three, so a view's value must be 0 to 2.
std::size_t IndexOf(FieldView view) { return static_cast<std::size_t>(view); }

}  // namespace

FieldPictures::FieldPictures() {
    workers_.setMaxThreadCount(static_cast<int>(std::size(pictures_)));
}

FieldPictures::~FieldPictures() {
    // A picture being made posts to this object: those under way must be done before it goes.
    workers_.clear();
    workers_.waitForDone();
}

void FieldPictures::Forget() {
    // clear() drops only tasks not yet started; a running one still posts its picture, which the
    // new number makes Arrived refuse.
    ++generation_;
    workers_.clear();
    pictures_ = {};
    asked_ = {};
}

std::vector<std::pair<FieldView, QImage>> FieldPictures::Have(const Scene& scene,
                                                              std::span<const FieldView> views) {
    std::vector<FieldView> missing;
    std::vector<std::pair<FieldView, QImage>> at_hand;
    for (const FieldView view : views) {
        const std::size_t i = IndexOf(view);
        if (!pictures_[i].isNull()) {
            at_hand.emplace_back(view, pictures_[i]);
        } else if (!asked_[i]) {
            // Stays set until Forget, so repeated calls start no second task.
            asked_[i] = true;
            missing.push_back(view);
        }
    }
    // The pictures take tens of milliseconds each, made side by side: a run goes on without
    // them meanwhile.
    for (const FieldView view : missing) {
        // The scene and generation are copied here, so later changes don't reach the worker.
        workers_.start([this, scene, generation = generation_, view] {
            std::vector<std::pair<FieldView, QImage>> pictures;
            pictures.emplace_back(view, FieldViewImage(scene, view));
            QMetaObject::invokeMethod(
                this,
                [this, generation, pictures = std::move(pictures)]() mutable {
                    Arrived(generation, std::move(pictures));
                },
                Qt::QueuedConnection);
        });
    }
    return at_hand;
}

void FieldPictures::Arrived(unsigned generation,
                            std::vector<std::pair<FieldView, QImage>> pictures) {
    // Begun under 4, arriving after Forget made it 5: dropped.
    if (generation != generation_) return;
    for (auto& [view, picture] : pictures) pictures_[IndexOf(view)] = std::move(picture);
    if (made) made();
}

void FieldPictures::Finish() {
    workers_.waitForDone();
    // Arrivals are queued calls, delivered here without waiting for the event loop.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

}  // namespace zeph
