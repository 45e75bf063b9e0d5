#pragma once

#include <cstdint>
#include <memory>

#include "model/overlap_pixels.h"
#include "model/run_state.h"
#include "model/scene.h"
#include "model/trail_buffers.h"
#include "model/undo_record.h"

namespace zeph {

// The program-wide state. The application owns exactly one (tests build as many as they need);
// operations take what they touch by reference. Large (the trail path): allocate it with
// MakeWorld() rather than on the stack.
struct World {
    Scene scene{};
    NewObjectDefaults defaults{};
    // EditMode, one of MODE_*: the numbers zeph-cli's --mode takes and the undo kinds repeat.
    std::int32_t edit_mode = MODE_CHARGE;
    // EditLock: 1 editing prohibited, 0 allowed. An integer because the settings file may hold
    // any value and the rules test 1 and 0 apart: 5 allows clicks but greys the edit commands.
    std::int32_t edit_lock = 1;
    // The overlay mode, one of REGION_CLICK_*. An integer toggled as 1 - value: only
    // REGION_CLICK_EDITS runs the hit test and only REGION_CLICK_ADDS shows "重ね".
    std::int32_t region_click_mode = REGION_CLICK_EDITS;
    RunState run{};
    TrailBuffers trails{};
    OverlapPixels overlap_pixels{};
    UndoRecord undo{};
};

std::unique_ptr<World> MakeWorld();

// The document's New reset (after the platform's own New handling succeeded): particle to its
// defaults, every charge and region slot freed (positions kept), goal radius 0, overlap pixels
// rebuilt and emptied, undo cleared, region click mode REGION_CLICK_EDITS. Leaves the edit mode
// and lock, the dialog defaults, the run state, the keys and the trails alone.
void NewDocumentReset(World& world);

}  // namespace zeph
