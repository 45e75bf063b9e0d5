/*
 * Implements the designer's undo step and the scene comparison behind it. A SceneCommand holds two
 * full states and changes nothing itself: undo and redo pass one of them to the callback. During a
 * drag each new command is folded into the one before, and SameScene then decides whether anything
 * is left to undo.
 */
#include "edit/design/design_commands.h"

#include <cstring>

namespace zeph {

namespace {

// Compares bits, not values: 0.0 and -0.0 differ, while a NaN equals its own copy. With == both
// would come out the other way.
bool SameBytes(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameLaunch(const LaunchSettings& a, const LaunchSettings& b) {
    return SameBytes(a.start_x, b.start_x) && SameBytes(a.start_y, b.start_y) &&
           SameBytes(a.start_vx, b.start_vx) && SameBytes(a.start_vy, b.start_vy) &&
           SameBytes(a.thrust_ax, b.thrust_ax) && SameBytes(a.thrust_ay, b.thrust_ay) &&
           SameBytes(a.charge, b.charge) && SameBytes(a.drag, b.drag);
}

bool SameParticle(const Particle& a, const Particle& b) {
    return SameBytes(a.x, b.x) && SameBytes(a.y, b.y) && SameBytes(a.vx, b.vx) &&
           SameBytes(a.vy, b.vy) && SameBytes(a.ax, b.ax) && SameBytes(a.ay, b.ay) &&
           SameBytes(a.thrust_x, b.thrust_x) && SameBytes(a.thrust_y, b.thrust_y) &&
           SameLaunch(a.launch, b.launch) && SameBytes(a.radius, b.radius);
}

}  // namespace

// Goes through every slot of both arrays, whether or not it holds an object, so leftovers in an
// unused slot count as a difference.
bool SameScene(const Scene& a, const Scene& b) {
    for (int i = 0; i < MAX_REGIONS; ++i) {
        const MagneticRegion& p = a.regions[i];
        const MagneticRegion& q = b.regions[i];
        if (!SameBytes(p.x, q.x) || !SameBytes(p.y, q.y) || !SameBytes(p.strength, q.strength) ||
            !SameBytes(p.radius, q.radius) || p.color != q.color) {
            return false;
        }
    }
    for (int i = 0; i < MAX_CHARGES; ++i) {
        const PointCharge& p = a.charges[i];
        const PointCharge& q = b.charges[i];
        if (!SameBytes(p.x, q.x) || !SameBytes(p.y, q.y) || !SameBytes(p.charge, q.charge) ||
            !SameBytes(p.radius, q.radius)) {
            return false;
        }
    }
    const GoalZone& g = a.goal;
    const GoalZone& h = b.goal;
    return SameBytes(g.x, h.x) && SameBytes(g.y, h.y) && SameBytes(g.unused, h.unused) &&
           SameBytes(g.radius, h.radius) && SameParticle(a.particle, b.particle);
}

SceneCommand::SceneCommand(const QString& text, DesignState before, DesignState after, Apply apply,
                           int drag_serial)
    : QUndoCommand(text),
      before_(std::move(before)),
      after_(std::move(after)),
      apply_(std::move(apply)),
      drag_serial_(drag_serial) {}

void SceneCommand::undo() { apply_(before_); }

// QUndoStack::push calls this at once, so a command's after state is applied as soon as it is
// pushed.
void SceneCommand::redo() { apply_(after_); }

// QUndoStack tries mergeWith only between neighbours with the same id other than -1.
int SceneCommand::id() const { return drag_serial_ != 0 ? DRAG_COMMAND_ID : -1; }

bool SceneCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const SceneCommand*>(other);
    // All drags share one id, so the serial is what keeps two drags in a row from becoming one
    // step.
    if (next == nullptr || next->drag_serial_ != drag_serial_ || drag_serial_ == 0) return false;
    // before_ stays that of the first command. Moving 5 pixels away and then 5 back makes both
    // scenes equal, and the step is dropped.
    after_ = next->after_;
    setObsolete(SameScene(before_.scene, after_.scene));
    return true;
}

}  // namespace zeph
