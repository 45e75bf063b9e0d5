#pragma once

#include <compare>
#include <cstddef>
#include <vector>

#include "model/scene.h"

namespace zeph {

// The kinds of object the designer's window edits. The order is the order of refs of equal
// standing (hit testing, Selection).
enum class ObjectKind { Charge, Region, Start, Goal };

// One object of a scene: a charge or region by its slot, the start point or goal by index 0.
struct ObjectRef {
    ObjectKind kind = ObjectKind::Charge;
    int index = 0;

    auto operator<=>(const ObjectRef&) const = default;
};

inline constexpr ObjectRef START_REF{ObjectKind::Start, 0};
inline constexpr ObjectRef GOAL_REF{ObjectKind::Goal, 0};

// Whether the ref names an object of the scene: a used slot, or the start point or goal (which
// always exist). Refs out of the slot range are not used.
bool IsUsed(const Scene& scene, ObjectRef ref);

// The object's centre in field pixels: the launch position for the start point.
struct FieldPoint {
    double x = 0;
    double y = 0;
    bool operator==(const FieldPoint&) const = default;
};
FieldPoint CenterOf(const Scene& scene, ObjectRef ref);

// A set of refs, kept sorted and unique.
class Selection {
  public:
    Selection() = default;
    explicit Selection(std::vector<ObjectRef> refs);

    bool Contains(ObjectRef ref) const;
    void Add(ObjectRef ref);
    void Remove(ObjectRef ref);
    void Toggle(ObjectRef ref);
    void Clear() { refs_.clear(); }

    bool empty() const { return refs_.empty(); }
    std::size_t size() const { return refs_.size(); }
    auto begin() const { return refs_.begin(); }
    auto end() const { return refs_.end(); }
    const std::vector<ObjectRef>& Refs() const { return refs_; }

    bool operator==(const Selection&) const = default;

  private:
    std::vector<ObjectRef> refs_;
};

// The refs of the selection that name used objects of the scene.
Selection UsedPart(const Scene& scene, const Selection& selection);

}  // namespace zeph
