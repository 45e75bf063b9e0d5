#pragma once

#include <QUndoCommand>
#include <functional>

#include "edit/design/design_object.h"
#include "model/scene.h"

namespace zeph {

// What an undo step restores: the whole scene (a few KB) and the selection with it.
struct DesignState {
    Scene scene;
    Selection selection;
};

// Whether two scenes hold the same bytes in every field (no padding compared): what undo and
// redo must give back.
bool SameScene(const Scene& a, const Scene& b);

// One undo step of the designer: the state before and after. redo() and undo() hand the state
// to `apply`, which puts it into the World. A command with a non-zero drag serial merges with
// the next one of the same serial, so that a drag is one step; a merge that ends where the drag
// began makes the command obsolete (the stack drops it).
class SceneCommand final : public QUndoCommand {
  public:
    using Apply = std::function<void(const DesignState&)>;

    SceneCommand(const QString& text, DesignState before, DesignState after, Apply apply,
                 int drag_serial = 0);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    const DesignState& Before() const { return before_; }
    const DesignState& After() const { return after_; }
    int DragSerial() const { return drag_serial_; }

  private:
    DesignState before_;
    DesignState after_;
    Apply apply_;
    int drag_serial_;
};

// id() of every drag command; commands without a drag serial have -1 and never merge.
inline constexpr int DRAG_COMMAND_ID = 0x5a44;

}  // namespace zeph
