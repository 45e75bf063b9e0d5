#pragma once

#include <cstdint>
#include <optional>

#include "model/run_state.h"
#include "model/scene.h"

namespace zeph {

// Virtual-key codes of the arrow keys, as the view's key messages carry them.
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;

// Deliberately 0.71, not 1/sqrt(2): a diagonal is slightly stronger than one axis.
inline constexpr double DIAGONAL_THRUST_FACTOR = 0.71;

// The arrow of a virtual-key code, nullopt for any other key.
std::optional<Arrow> ArrowOfVirtualKey(std::uint32_t key);
std::uint32_t VirtualKeyOf(Arrow arrow);

// thrust_x/thrust_y from the held arrows and the strengths thrust_ax/thrust_ay as they are now.
void UpdateThrust(Arrows held, Particle& particle);

// An arrow pressed (down) or released: its held state, then the thrust recomputed.
void SetArrow(Arrows& held, Particle& particle, Arrow arrow, bool down);

// Key messages of the view, at all times: an arrow key sets its held state, any other key changes
// nothing; the thrust is recomputed in every case.
void OnKeyDown(Arrows& held, Particle& particle, std::uint32_t key);
void OnKeyUp(Arrows& held, Particle& particle, std::uint32_t key);

}  // namespace zeph
