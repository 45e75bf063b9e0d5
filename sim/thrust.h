#pragma once

#include <cstdint>

#include "model/run_state.h"
#include "model/scene.h"

namespace zeph {

// Virtual-key codes of the arrow keys.
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;

// Deliberately 0.71, not 1/sqrt(2): a diagonal is slightly stronger than one axis.
inline constexpr double DIAGONAL_THRUST_FACTOR = 0.71;

// thrust_x/thrust_y from the held keys and the strengths thrust_ax/thrust_ay as they are now.
void UpdateThrust(const ThrustKeys& keys, Particle& particle);

// Key messages of the view, at all times: an arrow key sets its held state, any other key changes
// nothing; the thrust is recomputed in every case.
void OnKeyDown(ThrustKeys& keys, Particle& particle, std::uint32_t key);
void OnKeyUp(ThrustKeys& keys, Particle& particle, std::uint32_t key);

}  // namespace zeph
