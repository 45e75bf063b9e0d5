#pragma once

#include <QObject>
#include <QUndoStack>
#include <optional>
#include <string_view>

#include "edit/design/design_commands.h"
#include "edit/design/design_edits.h"
#include "edit/design/design_object.h"
#include "edit/design/design_properties.h"
#include "model/world.h"

namespace zeph {

// The objects the palette places.
enum class PaletteItem { PositiveCharge, NegativeCharge, Region };

// The values the palette places an object with: the last ones used (placed or set in the
// properties panel).
struct PaletteValues {
    double positive_charge = 1000;
    double negative_charge = -1000;
    double region_strength = 100;
    double region_radius = 50;
};

// The designer's editing state without widgets: the World's scene, the selection and the undo
// stack. Every change of the scene is one command on the stack (a drag one merged command);
// selecting is not a step of its own but each step restores the selection it had. The classic
// UndoRecord in World is neither used nor changed. Positions are field pixels.
class DesignDocument final : public QObject {
    Q_OBJECT

  public:
    explicit DesignDocument(World& world, QObject* parent = nullptr);

    World& GetWorld() { return world_; }
    const Scene& GetScene() const { return world_.scene; }
    QUndoStack* UndoStack() { return &stack_; }
    const Selection& CurrentSelection() const { return selection_; }

    // After the world got a new scene (new or opened level): no selection, an empty and clean
    // stack, the overlap pixels rebuilt.
    void Reset();

    // Selecting; none of these is an undo step.
    void SetSelection(const Selection& selection);
    // The first object at the point (ObjectsAt); with extend (Shift) it is toggled in the
    // selection, else it becomes the selection. Nothing hit: without extend the selection is
    // cleared. Returns what was hit.
    std::optional<ObjectRef> ClickAt(double x, double y, bool extend);
    // Rubber band: the objects whose centres lie in the rectangle, added with extend.
    void SelectRect(double x0, double y0, double x1, double y1, bool extend);
    void SelectAll();
    void ClearSelection();
    // Tab: the next object at the point after the one selected there becomes the selection.
    std::optional<ObjectRef> CycleAt(double x, double y);

    // A drag of the selection: BeginDrag at the press point grabs the object there (selecting
    // it alone first when it is not selected); each DragTo moves the selection by the offset
    // from the press point, the grabbed object's centre snapped when a grid is on, stopped
    // together at the field's edge; EndDrag ends the merge. One undo step for the whole drag;
    // none when the selection ends where it began. Returns false when nothing is grabbed.
    bool BeginDrag(double x, double y);
    void DragTo(double x, double y);
    void EndDrag();
    bool Dragging() const { return dragging_; }

    // 0 for no snapping, else one of SNAP_GRIDS.
    void SetSnapGrid(int grid) { snap_grid_ = grid; }
    int SnapGrid() const { return snap_grid_; }

    // The arrow keys: the selection by (dx, dy) pixels, never snapped.
    EditStatus Nudge(int dx, int dy);
    // New objects, selected alone when placed.
    EditStatus AddCharge(double x, double y, double charge);
    EditStatus AddRegion(double x, double y, double strength, double radius);
    EditStatus AddFromPalette(PaletteItem item, double x, double y);
    const PaletteValues& LastValues() const { return palette_; }
    EditStatus Delete();
    // The copies become the selection.
    EditStatus Duplicate();
    // The charges and regions of `source` placed as one step (PasteObjects); the copies become
    // the selection.
    EditStatus Paste(const Scene& source);
    // A value typed into the panel: checked (CheckValue), then written to the selection as one
    // step when it was accepted and changes something. Returns the check.
    ValueCheck SetProperty(Property property, std::string_view text);
    ValueCheck SetProperty(Property property, double value);

    // Test play: the scene is kept at BeginTestRun and put back, with the selection, by
    // EndTestRun, whatever the run did. The stack is not touched. Edits are refused meanwhile;
    // a step undone or redone meanwhile changes the kept state and shows when the run ends.
    void BeginTestRun();
    void EndTestRun();
    bool TestRunning() const { return test_run_.has_value(); }

  signals:
    // The scene in the world changed (a step done or undone, a run's scene put back).
    void SceneChanged();
    void SelectionChanged();

  private:
    void Push(const QString& text, DesignState before, int drag_serial = 0);
    void Apply(const DesignState& state);
    DesignState Current() const;

    World& world_;
    QUndoStack stack_;
    Selection selection_;
    PaletteValues palette_;
    int snap_grid_ = 0;
    bool dragging_ = false;
    int drag_serial_ = 0;
    ObjectRef drag_anchor_{};
    FieldPoint drag_press_{};
    DesignState drag_before_{};
    std::optional<DesignState> test_run_;
};

}  // namespace zeph
