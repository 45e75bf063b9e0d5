/*
 * Carries out the designer's edits on the World's scene and records them for undo. An edit takes
 * the state before, changes the scene and selection in place, and calls Push, whose command
 * immediately runs Apply; undo, redo and the end of a test run go through Apply too. That makes
 * Apply the one place that rebuilds the overlap pixels after a recorded change. While a test run
 * is on, Apply writes to the kept state instead of the world.
 */
#include "edit/design/design_document.h"

#include <cmath>

#include "edit/design/hit_test.h"

namespace zeph {

DesignDocument::DesignDocument(World& world, QObject* parent) : QObject(parent), world_(world) {}

void DesignDocument::Reset() {
    dragging_ = false;
    // Dropped without being applied: the kept state belongs to the scene that has just been
    // replaced.
    test_run_.reset();
    stack_.clear();
    stack_.setClean();
    selection_.Clear();
    world_.overlap_pixels.Rebuild(world_.scene);
    emit SceneChanged();
    emit SelectionChanged();
}

DesignState DesignDocument::Current() const { return {world_.scene, selection_}; }

void DesignDocument::Apply(const DesignState& state) {
    if (test_run_) {
        *test_run_ = state;
        return;
    }
    world_.scene = state.scene;
    world_.overlap_pixels.Rebuild(world_.scene);
    // Compared before the assignment below, after which the two would be equal.
    const bool selection_changed = selection_ != state.selection;
    selection_ = state.selection;
    // Sent only once scene, pixels and selection are all in place, so a slot sees them in step.
    emit SceneChanged();
    if (selection_changed) emit SelectionChanged();
}

// Expects the scene and selection to be changed already, because Current() is taken as the after
// state. The callback holds `this`, which is sound because the stack is a member and its commands
// go with it.
void DesignDocument::Push(const QString& text, DesignState before, int drag_serial) {
    stack_.push(new SceneCommand(
        text, std::move(before), Current(), [this](const DesignState& s) { Apply(s); },
        drag_serial));
}

void DesignDocument::SetSelection(const Selection& selection) {
    const Selection used = UsedPart(world_.scene, selection);
    // Compared after the reduction, so a request that comes down to the present selection sends no
    // signal.
    if (used == selection_) return;
    selection_ = used;
    emit SelectionChanged();
}

std::optional<ObjectRef> DesignDocument::ClickAt(double x, double y, bool extend) {
    const std::vector<ObjectRef> hits = ObjectsAt(world_.scene, x, y);
    Selection next = extend ? selection_ : Selection();
    if (hits.empty()) {
        SetSelection(next);
        return std::nullopt;
    }
    if (extend) {
        next.Toggle(hits.front());
    } else {
        next = Selection({hits.front()});
    }
    SetSelection(next);
    // Returned even if the toggle has just taken the object out of the selection.
    return hits.front();
}

void DesignDocument::SelectRect(double x0, double y0, double x1, double y1, bool extend) {
    Selection next = extend ? selection_ : Selection();
    // Added, not toggled as in ClickAt, so sweeping over selected objects does not deselect them.
    for (const ObjectRef ref : ObjectsInRect(world_.scene, x0, y0, x1, y1)) next.Add(ref);
    SetSelection(next);
}

void DesignDocument::SelectAll() { SetSelection(Selection(AllObjects(world_.scene))); }

void DesignDocument::ClearSelection() { SetSelection({}); }

std::optional<ObjectRef> DesignDocument::CycleAt(double x, double y) {
    // Stays empty when none of the objects at the point is selected; NextObjectAt then gets no
    // object to continue from.
    std::optional<ObjectRef> current;
    for (const ObjectRef ref : ObjectsAt(world_.scene, x, y)) {
        if (selection_.Contains(ref)) {
            current = ref;
            break;
        }
    }
    const std::optional<ObjectRef> next = NextObjectAt(world_.scene, x, y, current);
    // With no next object the selection is kept, unlike a plain click on an empty spot.
    if (next) SetSelection(Selection({*next}));
    return next;
}

bool DesignDocument::BeginDrag(double x, double y) {
    if (TestRunning()) return false;
    const std::vector<ObjectRef> hits = ObjectsAt(world_.scene, x, y);
    if (hits.empty()) return false;
    // The front object is only the fallback: one already selected under the point wins, so
    // pressing where objects overlap does not lose the selection.
    ObjectRef anchor = hits.front();
    for (const ObjectRef ref : hits) {
        if (selection_.Contains(ref)) {
            anchor = ref;
            break;
        }
    }
    // Done before drag_before_ is taken, so undoing the drag restores the selection made by the
    // press.
    if (!selection_.Contains(anchor)) SetSelection(Selection({anchor}));
    dragging_ = true;
    // A fresh serial for each drag keeps it from merging with the last one. The first drag gets 1,
    // as 0 means no merging.
    ++drag_serial_;
    drag_anchor_ = anchor;
    drag_press_ = {x, y};
    drag_before_ = Current();
    return true;
}

void DesignDocument::DragTo(double x, double y) {
    if (!dragging_) return;
    // Each move is worked out from the state at the press, not from the last move, so rounding and
    // stops at the edge do not add up.
    const FieldPoint anchor = CenterOf(drag_before_.scene, drag_anchor_);
    // Whole pixels, cut toward zero: from 10.6 to 14.2 is 3.6, which moves by 3, and the same way
    // back gives -3.
    double to_x = anchor.x + std::trunc(x - drag_press_.x);
    double to_y = anchor.y + std::trunc(y - drag_press_.y);
    if (snap_grid_ > 1) {
        to_x = SnapToGrid(to_x, snap_grid_);
        to_y = SnapToGrid(to_y, snap_grid_);
    }
    // Only the grabbed object is snapped, and the others take its offset: from 103 to a snapped
    // 110, all are asked to move by 7 and keep their spacing.
    const PixelOffset wanted{static_cast<int>(to_x - anchor.x), static_cast<int>(to_y - anchor.y)};
    Scene moved = drag_before_.scene;
    MoveSelection(moved, selection_, wanted);
    // Compared with the scene now shown, not the one at the press: a pointer move that changes
    // nothing pushes nothing, but a return to the start is pushed so that the merge can cancel the
    // step.
    if (SameScene(moved, world_.scene)) return;
    world_.scene = moved;
    Push(tr("移動"), drag_before_, drag_serial_);
}

void DesignDocument::EndDrag() { dragging_ = false; }

EditStatus DesignDocument::Nudge(int dx, int dy) {
    if (TestRunning() || selection_.empty()) return EditStatus::Unchanged;
    const DesignState before = Current();
    // A zero offset means nothing moved, so no empty step is pushed. Otherwise each key press is
    // its own step, as no drag serial is given.
    if (MoveSelection(world_.scene, selection_, {dx, dy}) == PixelOffset{}) {
        return EditStatus::Unchanged;
    }
    Push(tr("移動"), before);
    return EditStatus::Done;
}

EditStatus DesignDocument::AddCharge(double x, double y, double charge) {
    if (TestRunning()) return EditStatus::Unchanged;
    const DesignState before = Current();
    // The prefix is needed: inside the class the plain name finds the member function first.
    const AddResult result = zeph::AddCharge(world_.scene, selection_, x, y, charge);
    if (result.status != EditStatus::Done) return result.status;
    (charge > 0 ? palette_.positive_charge : palette_.negative_charge) = charge;
    selection_ = result.added;
    Push(tr("電荷の追加"), before);
    return result.status;
}

EditStatus DesignDocument::AddRegion(double x, double y, double strength, double radius) {
    if (TestRunning()) return EditStatus::Unchanged;
    const DesignState before = Current();
    const AddResult result = zeph::AddRegion(world_.scene, selection_, x, y, strength, radius);
    if (result.status != EditStatus::Done) return result.status;
    // Remembered only once the region has been placed. The palette is not part of DesignState, so
    // undo does not bring the old values back.
    palette_.region_strength = strength;
    palette_.region_radius = radius;
    selection_ = result.added;
    Push(tr("磁界の追加"), before);
    return result.status;
}

EditStatus DesignDocument::AddFromPalette(PaletteItem item, double x, double y) {
    switch (item) {
        case PaletteItem::PositiveCharge:
            return AddCharge(x, y, palette_.positive_charge);
        case PaletteItem::NegativeCharge:
            return AddCharge(x, y, palette_.negative_charge);
        case PaletteItem::Region:
            return AddRegion(x, y, palette_.region_strength, palette_.region_radius);
    }
    // Reached only by a value outside the enumerators, each of which returns above.
    return EditStatus::Unchanged;
}

EditStatus DesignDocument::Delete() {
    if (TestRunning()) return EditStatus::Unchanged;
    const DesignState before = Current();
    const EditStatus status = DeleteSelection(world_.scene, selection_);
    if (status != EditStatus::Done) return status;
    // The selection still names the deleted objects, so it is cut down to what the scene holds
    // now.
    selection_ = UsedPart(world_.scene, selection_);
    Push(tr("削除"), before);
    return status;
}

EditStatus DesignDocument::Duplicate() {
    if (TestRunning()) return EditStatus::Unchanged;
    const DesignState before = Current();
    const AddResult result = DuplicateSelection(world_.scene, selection_);
    if (result.status != EditStatus::Done) return result.status;
    selection_ = result.added;
    Push(tr("複製"), before);
    return result.status;
}

EditStatus DesignDocument::Paste(const Scene& source) {
    if (TestRunning()) return EditStatus::Unchanged;
    const DesignState before = Current();
    const AddResult result = PasteObjects(world_.scene, selection_, source);
    if (result.status != EditStatus::Done) return result.status;
    selection_ = result.added;
    Push(tr("貼り付け"), before);
    return result.status;
}

ValueCheck DesignDocument::SetProperty(Property property, std::string_view text) {
    const ValueCheck check = CheckValue(property, text);
    // The other overload checks the number again and refuses during a test run; the caller gets
    // the check of the text either way.
    if (check.value) SetProperty(property, *check.value);
    return check;
}

ValueCheck DesignDocument::SetProperty(Property property, double value) {
    const ValueCheck check = CheckValue(property, value);
    // An accepted check can thus come back without anything having been written.
    if (!check.value || TestRunning()) return check;
    const DesignState before = Current();
    const Selection after = zeph::SetProperty(world_.scene, selection_, property, value);
    // Setting the value already there ends here: no step, and the palette stays as it is.
    if (SameScene(before.scene, world_.scene)) return check;
    selection_ = after;
    // Zero has no sign to choose a palette entry by, so it is not remembered.
    if (property == Property::ChargeValue && value != 0) {
        (value > 0 ? palette_.positive_charge : palette_.negative_charge) = value;
    }
    if (property == Property::RegionStrength && value != 0) palette_.region_strength = value;
    if (property == Property::RegionRadius) palette_.region_radius = value;
    Push(tr("値の変更"), before);
    return check;
}

void DesignDocument::BeginTestRun() {
    // A second call must not replace the kept state with a scene the run has already changed.
    if (TestRunning()) return;
    // Ends a drag in progress, so that a late DragTo cannot move objects during the run.
    dragging_ = false;
    test_run_ = Current();
}

void DesignDocument::EndTestRun() {
    if (!TestRunning()) return;
    const DesignState kept = std::move(*test_run_);
    // Must come before Apply, which would otherwise store the state back into test_run_ and leave
    // the world as the run left it.
    test_run_.reset();
    Apply(kept);
}

}  // namespace zeph
