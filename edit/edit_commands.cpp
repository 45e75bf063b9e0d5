#include "edit/edit_commands.h"

#include <cstdint>

#include "edit/undo.h"
#include "render/hud.h"
#include "render/scene_renderer.h"
#include "resources/command_ids.h"

namespace zeph {

namespace {

struct ModeCommand {
    int id;
    std::int32_t mode;
};

constexpr ModeCommand MODE_COMMANDS[] = {
    {ID_EDIT_CHARGE, MODE_CHARGE},
    {ID_EDIT_FIELD, MODE_REGION},
    {ID_EDIT_START, MODE_START},
    {ID_EDIT_GOAL, MODE_GOAL},
};

const ModeCommand* FindModeCommand(int id) {
    for (const ModeCommand& c : MODE_COMMANDS) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

bool EditingAvailable(const World& world) { return !world.run.flags.running && world.edit_lock == 0; }

void ToggleLock(World& world, Surface& surface, EditorHost& host) {
    world.edit_lock = 1 - world.edit_lock;
    host.InvalidateWithoutErase();
    // The marker disc of modes 1 to 3 is not drawn while locked, so wipe it now.
    ClearRect(surface, 960, 0, 980, 20);
}

void ToggleRegionClickMode(World& world, Surface& surface) {
    if (world.edit_mode != MODE_REGION || world.run.flags.running) return;
    world.region_click_mode = 1 - world.region_click_mode;
    DrawModeMarker(world, surface);
}

}  // namespace

std::optional<CommandState> QueryEditCommand(const World& world, int id) {
    if (const ModeCommand* mode = FindModeCommand(id)) {
        return CommandState{EditingAvailable(world), world.edit_mode == mode->mode ? 1 : 0};
    }
    switch (id) {
        case ID_EDIT_UNDO:
            return CommandState{EditingAvailable(world), std::nullopt};
        case ID_EDIT_LOCK:
            return CommandState{true, world.edit_lock};
        case ID_TOGGLE_OVERLAY:
            return CommandState{true, std::nullopt};
        default:
            return std::nullopt;
    }
}

bool RunEditCommand(World& world, Surface& surface, EditorHost& host, int id) {
    const std::optional<CommandState> state = QueryEditCommand(world, id);
    if (!state || !state->enabled) return false;
    if (const ModeCommand* mode = FindModeCommand(id)) {
        world.edit_mode = mode->mode;
        OnDraw(world, surface);
        return false;
    }
    switch (id) {
        case ID_EDIT_UNDO:
            return OnEditUndo(world, surface);
        case ID_EDIT_LOCK:
            ToggleLock(world, surface, host);
            return false;
        case ID_TOGGLE_OVERLAY:
            ToggleRegionClickMode(world, surface);
            return false;
        default:
            return false;
    }
}

}  // namespace zeph
