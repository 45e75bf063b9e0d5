#include "sim/thrust.h"

#include <array>

namespace zeph {

namespace {

// By ALL_ARROWS' order.
constexpr std::array<std::uint32_t, 4> ARROW_KEYS{VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};

void OnKey(Arrows& held, Particle& particle, std::uint32_t key, bool down) {
    if (const auto arrow = ArrowOfVirtualKey(key)) held.Set(*arrow, down);
    UpdateThrust(held, particle);
}

}  // namespace

std::optional<Arrow> ArrowOfVirtualKey(std::uint32_t key) {
    for (const Arrow a : ALL_ARROWS) {
        if (VirtualKeyOf(a) == key) return a;
    }
    return std::nullopt;
}

std::uint32_t VirtualKeyOf(Arrow arrow) { return ARROW_KEYS[static_cast<std::size_t>(arrow)]; }

void UpdateThrust(Arrows held, Particle& p) {
    const bool left = held.Has(Arrow::Left);
    const bool right = held.Has(Arrow::Right);
    const bool up = held.Has(Arrow::Up);
    const bool down = held.Has(Arrow::Down);
    p.thrust_x = 0;
    if (left && !right) p.thrust_x = -p.launch.thrust_ax;
    if (right && !left) p.thrust_x = p.launch.thrust_ax;
    p.thrust_y = 0;
    if (up && !down) p.thrust_y = -p.launch.thrust_ay;
    if (down && !up) p.thrust_y = p.launch.thrust_ay;
    if (p.thrust_x != 0 && p.thrust_y != 0) {
        p.thrust_x = p.thrust_x * DIAGONAL_THRUST_FACTOR;
        p.thrust_y = p.thrust_y * DIAGONAL_THRUST_FACTOR;
    }
}

void SetArrow(Arrows& held, Particle& particle, Arrow arrow, bool down) {
    held.Set(arrow, down);
    UpdateThrust(held, particle);
}

void OnKeyDown(Arrows& held, Particle& particle, std::uint32_t key) {
    OnKey(held, particle, key, true);
}

void OnKeyUp(Arrows& held, Particle& particle, std::uint32_t key) {
    OnKey(held, particle, key, false);
}

}  // namespace zeph
