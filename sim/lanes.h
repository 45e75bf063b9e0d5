#pragma once

#include <array>

#include "model/run_state.h"
#include "model/scene.h"
#include "sim/substep.h"

namespace zeph {

// Runs of one scene stepped side by side: a tick of up to TICK_LANES runs at once, each run one
// lane of the path's registers (two lanes per SSE2 register, four per AVX2 one; on AVX-512 the
// four runs at two consecutive slots per register). Every run gets exactly the doubles, flags and
// outcome that AdvanceTickPhysics gives it alone: each lane forms the same correctly rounded
// operations in the same order, its sums serial in slot order, with no fused multiply-add. The
// same kernel source as the one-run sub-step, laid out for many independent runs, as the search
// steps them; the tests keep it equal to the one-run path. The batch is four runs on every path,
// so that a search steps the same runs in the same order whatever the processor.
inline constexpr int TICK_LANES = 4;

// The runs of a batch, by lane; a lane without a particle (nullptr) is idle and left as it is.
// Each particle's position, velocity, thrust and drag are its own; the charges, regions, goal and
// the particle's charge are those the tables were built from.
struct TickLanes {
    std::array<Particle*, TICK_LANES> particles{};
    std::array<RunState*, TICK_LANES> runs{};
};

// One tick of every busy lane: AdvanceTickPhysics on a scene whose slots built `tables`, holding
// that lane's particle, on the path the tables were built for. A lane that stops early stays as
// its stopping sub-step left it while the others go on. The outcomes of idle lanes are default.
std::array<TickOutcome, TICK_LANES> AdvanceTicksPhysics(const SubstepTables& tables,
                                                        const TickLanes& lanes);

}  // namespace zeph
