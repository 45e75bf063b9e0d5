#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edit/editor_host.h"
#include "model/world.h"
#include "render/surface.h"

namespace zeph::test {

// Records every drawing call in order.
class RecordingSurface final : public Surface {
  public:
    struct Box {
        std::int32_t left, top, right, bottom;
        bool operator==(const Box&) const = default;
    };
    std::vector<Box> rectangles;
    std::vector<Box> ellipses;
    std::vector<std::string> texts;
    int pixels = 0;
    int lines = 0;
    int calls = 0;

    void FilledEllipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, Color,
                       Color) override {
        ellipses.push_back({l, t, r, b});
        ++calls;
    }
    void FilledRectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, Color,
                         Color) override {
        rectangles.push_back({l, t, r, b});
        ++calls;
    }
    void SetPixel(std::int32_t, std::int32_t, Color) override {
        ++pixels;
        ++calls;
    }
    void Line(std::int32_t, std::int32_t, std::int32_t, std::int32_t, Color) override {
        ++lines;
        ++calls;
    }
    void Text(std::int32_t, std::int32_t, std::string_view utf8) override {
        texts.emplace_back(utf8);
        ++calls;
    }
    void SetTransparentText() override { ++calls; }
    void ResetTextMode() override { ++calls; }

    int FieldClears() const {
        int n = 0;
        for (const Box& b : rectangles) n += b == Box{0, 0, 1000, 750} ? 1 : 0;
        return n;
    }
    // A full redraw ends with the black pixel of the particle.
    bool Drew() const { return pixels > 0; }
    void Forget() { *this = RecordingSurface{}; }
};

// One scripted answer of a dialog: OK after applying `edit` to the prefilled data, or cancel.
template <class Data>
struct Answer {
    bool ok = true;
    std::function<void(Data&)> edit;
};

template <class Data>
Answer<Data> Ok(std::function<void(Data&)> edit = {}) {
    return {true, std::move(edit)};
}
template <class Data>
Answer<Data> Cancel() {
    return {false, {}};
}

template <class Data>
struct DialogScript {
    std::vector<Data> shown;  // the prefilled data of every showing
    std::deque<Answer<Data>> answers;

    bool Run(Data& data) {
        shown.push_back(data);
        if (answers.empty()) {
            ADD_FAILURE() << "a dialog was shown that the test did not expect";
            return false;
        }
        Answer<Data> answer = std::move(answers.front());
        answers.pop_front();
        if (!answer.ok) return false;
        if (answer.edit) answer.edit(data);
        return true;
    }
};

// The editor's host with scripted dialogs. A dialog shown with no answer queued fails the test.
class ScriptedHost final : public EditorHost {
  public:
    DialogScript<ChargeDlgData> charge;
    DialogScript<StartDlgData> start;
    DialogScript<GoalDlgData> goal;
    DialogScript<RegionDlgData> region;
    int invalidations = 0;

    bool DoModal(ChargeDlgData& data) override { return charge.Run(data); }
    bool DoModal(StartDlgData& data) override { return start.Run(data); }
    bool DoModal(GoalDlgData& data) override { return goal.Run(data); }
    bool DoModal(RegionDlgData& data) override { return region.Run(data); }
    void InvalidateWithoutErase() override { ++invalidations; }

    std::size_t Showings() const {
        return charge.shown.size() + start.shown.size() + goal.shown.size() + region.shown.size();
    }
    bool AllAnswersUsed() const {
        return charge.answers.empty() && start.answers.empty() && goal.answers.empty() &&
               region.answers.empty();
    }
};

// Field-by-field comparison of what an edit may change (the particle's live state aside).
inline bool SameCharge(const PointCharge& a, const PointCharge& b) {
    return a.x == b.x && a.y == b.y && a.charge == b.charge && a.radius == b.radius;
}
inline bool SameRegion(const MagneticRegion& a, const MagneticRegion& b) {
    return a.x == b.x && a.y == b.y && a.strength == b.strength && a.radius == b.radius &&
           a.color == b.color;
}
inline bool SameLaunch(const Particle& a, const Particle& b) { return a.launch == b.launch; }
inline bool SameScene(const Scene& a, const Scene& b) {
    for (int i = 0; i < MAX_CHARGES; ++i) {
        if (!SameCharge(a.charges[i], b.charges[i])) return false;
    }
    for (int i = 0; i < MAX_REGIONS; ++i) {
        if (!SameRegion(a.regions[i], b.regions[i])) return false;
    }
    return a.goal.x == b.goal.x && a.goal.y == b.goal.y && a.goal.radius == b.goal.radius &&
           SameLaunch(a.particle, b.particle);
}

// A world with editing allowed.
inline std::unique_ptr<World> EditableWorld() {
    auto world = MakeWorld();
    world->edit_lock = 0;
    return world;
}

}  // namespace zeph::test
