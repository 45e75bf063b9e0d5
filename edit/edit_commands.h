#pragma once

#include <optional>

#include "edit/editor_host.h"
#include "model/world.h"
#include "render/surface.h"

namespace zeph {

// A command's state rule. check is set only for items the rule marks (the four modes and the
// lock); it holds the value for SetCheck (1 marked, 0 not).
struct CommandState {
    bool enabled = true;
    std::optional<int> check;
};

// The state rule of ID_EDIT_UNDO, ID_EDIT_CHARGE, ID_EDIT_FIELD, ID_EDIT_START, ID_EDIT_GOAL,
// ID_EDIT_LOCK or ID_TOGGLE_OVERLAY (the last has no rule of its own and is always enabled).
// nullopt for every other id.
std::optional<CommandState> QueryEditCommand(const World& world, int id);

// Carries out one of those commands after asking its state rule; a disabled command does
// nothing. Mode commands set the mode and redraw without clearing; the lock toggles, queues a
// repaint without erase and clears the marker box; the region click mode toggles only in region
// mode outside a run and redraws the marker; undo exchanges the snapshot and redraws.
// Returns whether the scene changed (only an undo that exchanged something); false for ids that
// are not the editor's.
bool RunEditCommand(World& world, Surface& surface, EditorHost& host, int id);

}  // namespace zeph
