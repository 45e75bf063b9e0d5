/*
 * Answers whether a ref names a live object, finds its centre, and implements the set of refs that
 * edits work on. The set is a sorted vector without duplicates; its lookups are binary searches
 * that rely on this, and its changing methods preserve it. A ref can outlive its object, so IsUsed
 * or UsedPart should come before reading a slot.
 */
#include "edit/design/design_object.h"

#include <algorithm>

namespace zeph {

bool IsUsed(const Scene& scene, ObjectRef ref) {
    switch (ref.kind) {
        case ObjectKind::Charge:
            // The bounds are tested first, so a bad index never reaches the array.
            return ref.index >= 0 && ref.index < MAX_CHARGES && !IsFree(scene.charges[ref.index]);
        case ObjectKind::Region:
            return ref.index >= 0 && ref.index < MAX_REGIONS && !IsFree(scene.regions[ref.index]);
        case ObjectKind::Start:
        case ObjectKind::Goal:
            return ref.index == 0;
    }
    return false;
}

// Does not check the index; call it only for refs that pass IsUsed.
FieldPoint CenterOf(const Scene& scene, ObjectRef ref) {
    switch (ref.kind) {
        case ObjectKind::Charge:
            return {scene.charges[ref.index].x, scene.charges[ref.index].y};
        case ObjectKind::Region:
            return {scene.regions[ref.index].x, scene.regions[ref.index].y};
        case ObjectKind::Start:
            return {scene.particle.launch.start_x, scene.particle.launch.start_y};
        case ObjectKind::Goal:
            return {scene.goal.x, scene.goal.y};
    }
    return {};
}

Selection::Selection(std::vector<ObjectRef> refs) : refs_(std::move(refs)) {
    std::sort(refs_.begin(), refs_.end());
    // std::unique removes only neighbouring duplicates, which is why the sort comes first.
    refs_.erase(std::unique(refs_.begin(), refs_.end()), refs_.end());
}

bool Selection::Contains(ObjectRef ref) const {
    return std::binary_search(refs_.begin(), refs_.end(), ref);
}

void Selection::Add(ObjectRef ref) {
    const auto at = std::lower_bound(refs_.begin(), refs_.end(), ref);
    // Inserting at the lower bound keeps the order; a ref already present is left alone.
    if (at == refs_.end() || *at != ref) refs_.insert(at, ref);
}

void Selection::Remove(ObjectRef ref) {
    const auto at = std::lower_bound(refs_.begin(), refs_.end(), ref);
    if (at != refs_.end() && *at == ref) refs_.erase(at);
}

void Selection::Toggle(ObjectRef ref) {
    if (Contains(ref)) {
        Remove(ref);
    } else {
        Add(ref);
    }
}

Selection UsedPart(const Scene& scene, const Selection& selection) {
    std::vector<ObjectRef> used;
    for (const ObjectRef ref : selection) {
        if (IsUsed(scene, ref)) used.push_back(ref);
    }
    return Selection(std::move(used));
}

}  // namespace zeph
